#include "processes/AgentEvidence.h"

#include "model/Hashing.h"
#include "platform/ProcessTable.h"

namespace vantry {

const AgentEvidence& AgentEvidence::none() {
    static const AgentEvidence value{};
    return value;
}

const std::set<std::string, std::less<>>& AgentEvidence::providerKeyNames() {
    // The scanner's own list, so the names it keeps and the names judged here never differ.
    static const std::set<std::string, std::less<>> names(ProcessTable::apiKeyEnvNames().begin(),
                                                          ProcessTable::apiKeyEnvNames().end());
    return names;
}

const std::set<std::string, std::less<>>& AgentEvidence::runtimeNames() {
    static const std::set<std::string, std::less<>> names{"node", "deno",    "bun",     "python", "python3", "ruby",
                                                          "php",  "java",    "tsx",     "ts-node", "nodemon", "uv",
                                                          "uvx",  "npm",     "npx",     "pnpm",   "yarn"};
    return names;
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
