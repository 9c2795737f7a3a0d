#pragma once

#include "disk/DiskFileRow.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A section of a disk file list.
struct DiskFileSection {
    std::string id;                    // stable within its list ("thisYear")
    std::optional<std::string> title;  // "Over a year ago"
    std::optional<std::string> stat;   // count and size; the search summary while searching
    bool isAged = false;
    std::optional<std::string> note;  // absent while searching
    std::vector<DiskFileRow> rows;    // display order
    // The reason every row shares, set by the list preparation.
    std::optional<std::string> sharedReason;
    std::optional<std::string> sharedExplanation;

    friend bool operator==(const DiskFileSection&, const DiskFileSection&) = default;
};

}  // namespace vantry
