#include "processes/AgentEvidence.h"

#include "processes/HashMix.h"

namespace vantry {

const AgentEvidence& AgentEvidence::none() {
    static const AgentEvidence value{};
    return value;
}

}  // namespace vantry

std::size_t std::hash<vantry::AgentEvidence>::operator()(const vantry::AgentEvidence& evidence) const noexcept {
    std::size_t seed = 0;
    vantry::detail::hashMix(seed, evidence.isAgent);
    vantry::detail::hashMix(seed, evidence.role);
    vantry::detail::hashMix(seed, evidence.reasons);
    vantry::detail::hashMix(seed, evidence.behavioral);
    return seed;
}
