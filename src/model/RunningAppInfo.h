#pragma once

#include <cstdint>
#include <string>

namespace vantry {

// A running app as the workspace lists it.
struct RunningAppInfo {
    std::int64_t pid = 0;
    std::string name;
    std::string path;  // the app's bundle path
    bool hidden = false;

    friend bool operator==(const RunningAppInfo&, const RunningAppInfo&) = default;
};

}  // namespace vantry
