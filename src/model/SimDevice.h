#pragma once

#include <string>

namespace vantry {

// A simulator device (identity: id).
struct SimDevice {
    std::string id;
    std::string name;
    std::string runtime;
    std::string state;  // as the simulator tool reports it
    bool available = false;
};

}  // namespace vantry
