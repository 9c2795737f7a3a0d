#pragma once

#include "files/FileCandidate.h"
#include "model/FileKind.h"
#include "platform/FileTypes.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantry {

// Kinds by lower-cased filename extension, as one registry described them:
// a caller keeps one beside the registry it was filled from, since another
// registry may know other types. Thread-safe.
class FileKindCache {
public:
    std::optional<FileKind> find(const std::string& extension) const;
    void store(const std::string& extension, const FileKind& kind);
    std::size_t count() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, FileKind> kinds_;
};

// The kind of files with this extension: the registry's type and its
// description (or "<Ext> file" when it has none); "public.item" and "Other"
// for no extension or a type the registry does not know.
FileKind describeFileKind(std::string_view extension, const FileTypes& types);

// The kind of every candidate by path, from the extension of its name; each
// extension is described at most once per call, and once per `cache` when
// one filled from `types` is given.
std::unordered_map<std::string, FileKind> fileKindsByPath(const std::vector<FileCandidate>& candidates,
                                                          const FileTypes& types, FileKindCache* cache = nullptr);

}  // namespace vantry
