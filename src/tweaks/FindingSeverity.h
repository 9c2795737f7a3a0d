#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// How much a finding about the system's settings matters, lowest first.
enum class FindingSeverity { info, low, medium, high };

template <>
struct RawNames<FindingSeverity> {
    static constexpr std::array names{"info", "low", "medium", "high"};
};

}  // namespace vantry
