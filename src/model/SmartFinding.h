#pragma once

#include <string>
#include <vector>

namespace vantry {

// A notable finding of the storage breakdown (identity: id).
struct SmartFinding {
    std::string id;
    std::string title;
    std::string detail;
    double sizeGB = 0;
    std::vector<std::string> paths;
};

}  // namespace vantry
