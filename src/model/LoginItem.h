#pragma once

#include <string>

namespace vantry {

// One login item.
struct LoginItem {
    std::string id;
    std::string name;
    std::string path;
    bool enabled = false;
};

}  // namespace vantry
