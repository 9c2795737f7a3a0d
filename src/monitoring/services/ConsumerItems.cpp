#include "monitoring/services/ConsumerItems.h"

#include "processes/services/ProcessState.h"

#include <unistd.h>

namespace vantry {

std::vector<ConsumerRanking::Item> consumerItems(const ProcessState& state) {
    return ConsumerRanking::items(state.rankings(), state.suspendedPids(), state.snapshot(), ::getuid());
}

}  // namespace vantry
