#pragma once

#include "base/RawEnum.h"

#include <array>
#include <string>

namespace vantry {

// Whether every rule of a saved scan must hold, or any one.
enum class ScanMatch { all, any };

template <>
struct RawNames<ScanMatch> {
    static constexpr std::array names{"all", "any"};
};

inline std::string label(ScanMatch match) { return match == ScanMatch::all ? "all" : "any"; }

}  // namespace vantry
