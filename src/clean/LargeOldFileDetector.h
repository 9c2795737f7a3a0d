#pragma once

#include "base/Dates.h"
#include "clean/CleanDetecting.h"
#include "files/FileFacts.h"
#include "model/LastOpened.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Offers big items in Downloads, Desktop and Documents (and their XDG
// counterparts) that nobody changed or opened for a long time: by default
// over 10,000,000 bytes on disk and 365 days untouched, the later of the last
// modification and the last opening deciding. A folder whose name has an
// extension (a package) is one item of its measured size. Hidden items and
// links are never offered; nothing below a root's third level of folders is
// looked at.
class LargeOldFileDetector final : public CleanTargetDetector {
public:
    using LastOpenedLookup = std::function<std::map<std::string, LastOpened>(const std::vector<std::string>&)>;

    // One big item the walk met.
    struct Entry {
        std::string path;
        std::string name;
        std::int64_t bytes = 0;
        std::optional<Date> modified;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Without a lookup, last openings come from the files' access times.
    LargeOldFileDetector(CleanTarget target, LargeOldFileRule rule, LastOpenedLookup lastOpened = {});

    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;

    // Appends the items over the rule's size below `path`; `depth` is 1 for
    // a root. Only a root that cannot be listed is an error.
    std::expected<void, CleanDetectorError> walk(const std::string& path, int depth, std::vector<Entry>& entries,
                                                 std::stop_token stop) const;

    // The standard lookup: the last opening the file system's times record.
    // A folder's is the latest of the files in it (each read as decision 8
    // reads a file), never the folder's own access time: any listing moves
    // that, this app's own where it may not ask the kernel to leave it.
    static std::map<std::string, LastOpened> recordedLastOpened(const std::vector<std::string>& paths);
    static LastOpened folderLastOpened(const std::string& folder);

private:
    LargeOldFileRule rule_;
    LastOpenedLookup lastOpened_;
};

}  // namespace vantry
