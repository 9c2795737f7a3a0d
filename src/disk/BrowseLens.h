#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// A cross-category way of looking at files.
enum class BrowseLens { neverOpened, overAYearAgo, duplicates };

template <>
struct RawNames<BrowseLens> {
    static constexpr std::array names{"neverOpened", "overAYearAgo", "duplicates"};
};

}  // namespace vantry
