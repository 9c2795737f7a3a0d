#pragma once

#include "disk/DiskFileSection.h"
#include "disk/DiskSelection.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantry {

// The numbers under a file list. All zero means there is nothing to tell.
struct DiskBrowserStatus {
    int total = 0;           // rows before the search filter
    int shown = 0;           // rows the search leaves
    int selected = 0;        // selected rows
    std::int64_t bytes = 0;  // their summed size
    bool unmeasured = false; // a selected row's size is not known yet

    friend bool operator==(const DiskBrowserStatus&, const DiskBrowserStatus&) = default;
};

// The rows of a list by path, made once per resolution, so a selection
// change costs a look-up per selected path instead of a walk of every row.
class DiskBrowserStatusIndex {
public:
    DiskBrowserStatusIndex() = default;
    explicit DiskBrowserStatusIndex(const std::vector<DiskFileSection>& sections);

    int total() const { return total_; }

    // A row counts when its path is in either set of the selection (once,
    // also when in both); a path that stands in two rows counts twice.
    DiskBrowserStatus status(int shown, const DiskSelection& selection) const;

private:
    struct Tally {
        int rows = 0;
        std::int64_t bytes = 0;
        bool unmeasured = false;
    };
    std::unordered_map<std::string, Tally> byPath_;
    int total_ = 0;
};

// "12 items", "3 of 12 items", then " · 2 selected · 1.2 MB" (" so far" after
// the size while a selected size is unknown).
std::string statusSummary(const DiskBrowserStatus& status);

}  // namespace vantry
