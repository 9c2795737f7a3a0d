#pragma once

#include <string>
#include <string_view>

namespace vantry::test {

// The recorded /proc and /sys trees of tests/data/system: "laptop" (battery,
// fans, Wi-Fi, hybrid processor), "desktop" (no battery, no fans, wired) and
// "broken" (every file present, none readable as it should be).
inline std::string systemTree(std::string_view name) {
    return std::string(VANTRY_TEST_DATA_DIR) + "/system/" + std::string(name);
}

}  // namespace vantry::test
