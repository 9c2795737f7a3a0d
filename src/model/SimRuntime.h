#pragma once

#include <string>

namespace vantry {

// A simulator runtime (identity: id).
struct SimRuntime {
    std::string id;
    std::string name;
    std::string version;
    bool available = false;
};

}  // namespace vantry
