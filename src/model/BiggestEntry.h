#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// One of the largest items found (identity: id).
struct BiggestEntry {
    std::string id;
    std::string name;
    std::string path;
    std::int64_t bytes = 0;
    bool isDir = false;
};

}  // namespace vantry
