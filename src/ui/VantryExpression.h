#pragma once

#include "base/RawEnum.h"

namespace vantry {

// The face the brand mark shows.
enum class VantryExpression { calm, concerned, looking, working, pleased };

template <>
struct RawNames<VantryExpression> {
    static constexpr std::array names{"calm", "concerned", "looking", "working", "pleased"};
};

}  // namespace vantry
