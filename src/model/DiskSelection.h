#pragma once

#include <set>
#include <string>

namespace vantry {

// What the user ticked in the Disk views: file paths and concerns approved
// for removal.
struct DiskSelection {
    std::set<std::string> paths;
    std::set<std::string> approvedConcerns;

    bool empty() const { return paths.empty() && approvedConcerns.empty(); }
    friend bool operator==(const DiskSelection&, const DiskSelection&) = default;
};

}  // namespace vantry
