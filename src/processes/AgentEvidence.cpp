#include "processes/AgentEvidence.h"

#include "model/Hashing.h"

namespace vantry {

const AgentEvidence& AgentEvidence::none() {
    static const AgentEvidence value{};
    return value;
}

}  // namespace vantry

std::size_t std::hash<vantry::AgentEvidence>::operator()(const vantry::AgentEvidence& evidence) const noexcept {
    std::size_t seed = 0;
    vantry::hashCombine(seed, evidence.isAgent);
    vantry::hashCombine(seed, evidence.role);
    vantry::hashCombine(seed, evidence.reasons.size());
    for (const auto& item : evidence.reasons) vantry::hashCombine(seed, item);
    vantry::hashCombine(seed, evidence.behavioral);
    return seed;
}
