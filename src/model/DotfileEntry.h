#pragma once

#include "base/Dates.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A dot-file or dot-folder of the home folder (identity: id).
struct DotfileEntry {
    std::string id;
    std::string name;   // with its leading dot
    std::string owner;  // the tool it belongs to
    std::string path;
    double sizeGB = 0;
    std::optional<Date> lastModified;
    std::optional<Date> lastAccessed;
    bool isConfig = false;  // configuration rather than data
    bool isDir = false;
    std::optional<Date> lastActive;

    // Whole days since the latest activity (lastActive, else lastAccessed,
    // else lastModified); 0 when none is known, never below 0.
    long daysSinceActive(Date now = std::chrono::system_clock::now()) const;
    // Data (not config) with a known lastActive a year or more ago.
    bool isDormant(Date now = std::chrono::system_clock::now()) const;

    // What the dot-folder guide allows to clear inside this entry: the
    // existing paths and one label naming them.
    struct ClearPlan {
        std::vector<std::string> paths;
        std::string label;
        friend bool operator==(const ClearPlan&, const ClearPlan&) = default;
    };
    std::optional<ClearPlan> clearPlan() const;
};

// Whole days from `from` to `to`: elapsed seconds / 86,400, truncated toward zero.
long wholeDaysBetween(Date from, Date to);

}  // namespace vantry
