#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// The groups of system settings the System page lists, each with a page of
// its own. The raw value is the case name.
enum class SystemGroup { screenshots, finder, dock, keyboard, dialogs };

template <>
struct RawNames<SystemGroup> {
    static constexpr std::array names{"screenshots", "finder", "dock", "keyboard", "dialogs"};
};

}  // namespace vantry
