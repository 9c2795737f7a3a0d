#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// One Unix-domain socket and the process that has it open.
struct UnixSocket {
    std::string id;
    std::string path;
    std::string process;
    std::int32_t pid = 0;
};

}  // namespace vantry
