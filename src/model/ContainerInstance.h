#pragma once

#include <string>

namespace vantry {

// A container as its runtime reports it (identity: id).
struct ContainerInstance {
    std::string id;
    std::string name;
    std::string image;
    std::string status;
    bool running = false;
    std::string runtime;  // which container runtime reported it
};

}  // namespace vantry
