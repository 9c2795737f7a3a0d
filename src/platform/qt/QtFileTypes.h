#pragma once

#include "platform/FileTypes.h"

#include <QMimeType>

#include <mutex>
#include <string>
#include <unordered_map>

namespace vantry {

// The type registry over shared-mime-info (QMimeDatabase) and image headers
// through QImageReader. Type identifiers are MIME names ("application/pdf").
// Thread-safe: every call makes its own database handle and reader; the type
// of an extension is asked of the database once per registry.
class QtFileTypes final : public FileTypes {
public:
    std::optional<ContentType> typeForExtension(std::string_view extension) const override;
    std::optional<ContentType> typeOfFile(const std::string& path) const override;
    bool conforms(std::string_view identifier, Family family) const override;
    std::optional<ImageHeader> imageHeader(const std::string& path) const override;

    static const QtFileTypes& shared();

    // What QMimeDatabase::mimeTypeForFile answers, the file's first bytes read
    // through a quiet open (platform/QuietFile.h), so a type sniff leaves the
    // access time as it was. Every sniff of a file's content comes here.
    static QMimeType mimeTypeOfFile(const std::string& path);

private:
    mutable std::mutex extensionsMutex_;
    mutable std::unordered_map<std::string, std::optional<ContentType>> extensions_;
};

}  // namespace vantry
