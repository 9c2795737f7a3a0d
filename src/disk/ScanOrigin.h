#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// Where a saved scan came from. Built-in scans are defined by the app and
// never stored; saving a suggested scan makes it the user's.
enum class ScanOrigin { builtIn, suggested, user };

template <>
struct RawNames<ScanOrigin> {
    static constexpr std::array names{"builtIn", "suggested", "user"};
};

}  // namespace vantry
