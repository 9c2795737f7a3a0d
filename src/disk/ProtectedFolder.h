#pragma once

#include "model/DiskCategoryID.h"
#include "platform/Places.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

// Who the views present as reading a protected folder: the app itself, or
// the privileged helper (which only counts sizes). A label only: the survey
// reads every row in the calling process.
enum class ProtectedFolderGrant { app, helper };

// One of the folders the privacy permissions guard, as the disk section's
// permission page lists it: whether its entries could be listed and, where
// it was measured, the allocated size of the regular files below it.
struct ProtectedFolder {
    DiskCategoryID category;
    std::string title;
    std::string path;  // its identity
    ProtectedFolderGrant grant;
    std::string describedAs;
    // Allocated bytes of the regular files found (each hard link counted);
    // absent when the folder could not be measured or holds no regular file.
    std::optional<std::int64_t> bytes;
    bool isReadable = false;
    // Stands for other people's home folders, which are never opened.
    bool isOffLimits = false;

    const std::string& id() const { return path; }
    friend bool operator==(const ProtectedFolder&, const ProtectedFolder&) = default;

    // The catalog's rows whose folder exists, in catalog order: Desktop,
    // Documents, Downloads (each the home's folder of that name, else the
    // desktop's own folder for it), the home's Library/Mail and
    // Library/Messages, the Photos library in Pictures, and other people's
    // home folders ("/Users", else the folder that holds the home). Each row
    // is probed and logged one after another; the walks poll `stop` and an
    // early stop answers nothing. Blocks for as long as the walks take: never
    // on the main thread.
    static std::optional<std::vector<ProtectedFolder>> survey(const Places& places, std::stop_token stop = {});

    // One row. A folder that can be listed and is not off limits is walked:
    // links are never followed, file systems mounted inside are not entered,
    // entries that cannot be examined (or vanish meanwhile) are passed over.
    // The off-limits row is never walked and never has a size; only whether
    // other homes exist is read (entries other than `excluding`, "Shared" and
    // "lost+found"), into `othersExist`. Logs "protected folder <category>:
    // readable=<bool> sized=<bool>".
    static ProtectedFolder probe(DiskCategoryID category, std::string path, std::optional<std::string> title,
                                 std::string describedAs, ProtectedFolderGrant grant, bool isOffLimits,
                                 std::optional<std::string> excluding, std::stop_token stop = {},
                                 bool* othersExist = nullptr);

    // "Can't be measured", or "About " and the disk pages' byte count (a
    // negative count as zero).
    std::string sizeText() const;
    // The folders without a size, in list order.
    static std::vector<ProtectedFolder> unmeasured(const std::vector<ProtectedFolder>& folders);
    // The sum of the sizes present; 0 when none is.
    static std::int64_t measuredBytes(const std::vector<ProtectedFolder>& folders);
};

}  // namespace vantry
