#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// How the all-files list is cut into bands, in the picker's order.
enum class DiskAllGrouping { nothing, recovery, age, kind, place };

template <>
struct RawNames<DiskAllGrouping> {
    static constexpr std::array names{"nothing", "recovery", "age", "kind", "place"};
};

}  // namespace vantry
