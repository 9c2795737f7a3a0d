#pragma once

#include "base/RawEnum.h"

namespace vantry {

// The answer of a check whether something is live; the third case means the
// check could not tell, which is never taken as "not running".
enum class ProcessProbeResult { running, notRunning, couldNotDetermine };

template <>
struct RawNames<ProcessProbeResult> {
    static constexpr std::array names{"running", "notRunning", "couldNotDetermine"};
};

}  // namespace vantry
