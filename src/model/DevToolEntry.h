#pragma once

#include "base/Dates.h"

#include <optional>
#include <string>

namespace vantry {

// A developer tool with its footprint (identity: id).
struct DevToolEntry {
    std::string id;
    std::string name;
    std::string symbol;
    std::string detail;
    double sizeGB = 0;
    std::optional<Date> lastUsed;
    std::string revealPath;
    std::optional<std::string> command;  // command line offered for it
};

}  // namespace vantry
