#pragma once

#include <string>
#include <vector>

namespace vantry {

enum class ClearCategory { appCache, buildArtifact, packageCache };

// A category of the older cleanup page, from one disk rule (identity: ruleId).
struct DiskCategory {
    std::string ruleId;
    std::string name;
    std::string why;
    std::string symbol;
    bool reversible = false;
    ClearCategory group = ClearCategory::appCache;
    double sizeGB = 0;
    bool scanning = false;
    bool isProtected = false;  // protected by the user: not counted as cleanable
    std::vector<std::string> couldNotLook;  // places that could not be read
};

}  // namespace vantry
