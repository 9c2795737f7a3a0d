#pragma once

#include "base/Dates.h"
#include "files/FileDetails.h"
#include "files/FileGeneralRow.h"
#include "files/FinderDateForms.h"
#include "model/LastOpened.h"
#include "platform/FileTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the file system knows about one file, and the labelled rows of the
// file info panel built from it. On Linux the date a file was added to its
// folder is not kept (no "Added" row); kind and type come from the shared
// MIME database, tags from the "user.xdg.tags" attribute.
struct FileGeneral {
    std::string path;
    std::optional<std::int64_t> allocatedBytes;
    std::optional<std::int64_t> logicalBytes;
    std::optional<Date> modified;
    std::optional<Date> created;
    std::optional<Date> added;
    std::optional<std::string> kind;            // the type's description
    std::optional<std::string> typeIdentifier;  // the content type (a MIME name)
    std::vector<std::string> tags;

    friend bool operator==(const FileGeneral&, const FileGeneral&) = default;

    // Never fails: a file that cannot be examined gives a record with only its path.
    static FileGeneral read(const std::string& path, const FileTypes& types);

    // Path, Size, Modified, Created, Last opened, then the detail rows.
    static std::vector<FileGeneralRow> rows(const FileGeneral& general, const LastOpened& lastOpened,
                                            const FileDetails& details, const FinderDateForms& forms);
    // Added, the further detail rows, Extension.
    static std::vector<FileGeneralRow> moreRows(const FileGeneral& general, const FileDetails& details,
                                                const FinderDateForms& forms);

    static std::optional<FileGeneralRow> sizeRow(const FileGeneral& general);
    static FileGeneralRow lastOpenedRow(const LastOpened& lastOpened, const FinderDateForms& forms);

    // The path's extension lower-cased; nothing without one.
    static std::optional<std::string> extensionText(const std::string& path);
};

}  // namespace vantry

template <>
struct std::hash<vantry::FileGeneral> {
    std::size_t operator()(const vantry::FileGeneral& general) const {
        std::size_t seed = 0;
        auto optional = [&](const auto& value) {
            vantry::hashInto(seed, value.has_value());
            if (value) vantry::hashInto(seed, *value);
        };
        vantry::hashInto(seed, general.path);
        optional(general.allocatedBytes);
        optional(general.logicalBytes);
        optional(general.modified);
        optional(general.created);
        optional(general.added);
        optional(general.kind);
        optional(general.typeIdentifier);
        for (const auto& tag : general.tags) vantry::hashInto(seed, tag);
        return seed;
    }
};
