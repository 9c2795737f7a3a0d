#pragma once

#include "base/RawEnum.h"

#include <string_view>

namespace vantry {

// The checkup's nine groups of checks, in the order they are run and listed
// (`allCases<CheckCategory>()`); the raw value is the case name.
enum class CheckCategory { driveHealth, battery, thermal, memory, startup, security, stability, storage, network };

template <>
struct RawNames<CheckCategory> {
    static constexpr std::array names{"driveHealth", "battery",   "thermal", "memory", "startup",
                                      "security",    "stability", "storage", "network"};
};

// The category's title as the pages show it ("Heat & cooling").
std::string_view checkCategoryTitle(CheckCategory category);

}  // namespace vantry
