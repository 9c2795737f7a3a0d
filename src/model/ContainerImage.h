#pragma once

#include <string>

namespace vantry {

// A container image as its runtime reports it (identity: id).
struct ContainerImage {
    std::string id;
    std::string repoTag;
    std::string size;     // as reported
    std::string created;  // as reported
    std::string runtime;
};

}  // namespace vantry
