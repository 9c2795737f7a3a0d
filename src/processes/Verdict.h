#pragma once

#include "base/RawEnum.h"

namespace vantry {

// What the app thinks of a process.
enum class Verdict { active, idleExpected, likelyLeftover, anomaly, frozen };

template <>
struct RawNames<Verdict> {
    static constexpr std::array names{"active", "idleExpected", "likelyLeftover", "anomaly", "frozen"};
};

}  // namespace vantry
