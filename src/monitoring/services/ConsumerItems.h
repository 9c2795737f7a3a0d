#pragma once

#include "monitoring/ConsumerRanking.h"

#include <vector>

namespace vantry {

class ProcessState;

// The consumer items of the process state's latest rankings, paused and
// pausable processes judged for this app's user. Main thread.
std::vector<ConsumerRanking::Item> consumerItems(const ProcessState& state);

}  // namespace vantry
