#pragma once

#include "base/RawEnum.h"

#include <array>

namespace vantry {

// Why only the user can decide about a file.
enum class NeedsYouReason { onlyCopyOnThisMac };

template <>
struct RawNames<NeedsYouReason> {
    static constexpr std::array names{"onlyCopyOnThisMac"};
};

}  // namespace vantry
