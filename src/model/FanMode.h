#pragma once

#include "base/RawEnum.h"
#include "model/DomainMode.h"

namespace vantry {

// How the fans are driven.
enum class FanMode { automatic, cool, max };

template <>
struct RawNames<FanMode> {
    static constexpr std::array names{"auto", "cool", "max"};
};

constexpr std::string_view shortLabel(FanMode mode) {
    switch (mode) {
    case FanMode::automatic: return "Auto";
    case FanMode::cool: return "Cool";
    case FanMode::max: return "Max";
    }
    return "";
}

static_assert(DomainMode<FanMode>);

}  // namespace vantry
