#pragma once

#include "model/AgentRole.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Why a process is (or is not) taken for an AI coding agent.
struct AgentEvidence {
    bool isAgent = false;
    std::optional<AgentRole> role;
    std::vector<std::string> reasons;
    // The finding rests on facts about the process (signature, install place,
    // protocol, key variables) rather than on its catalog kind.
    bool behavioral = false;

    // The shared "nothing found" value.
    static const AgentEvidence& none();

    // The judging of a process is AgentClassifier's: a TrackedProcess holds
    // its evidence, so the record cannot know the process.

    // The AI provider key variables ("OPENAI_API_KEY"...): the names the
    // process scanner keeps, never their values.
    static const std::set<std::string, std::less<>>& providerKeyNames();
    // Interpreters and package runners; a key variable alone does not make
    // one of these an agent.
    static const std::set<std::string, std::less<>>& runtimeNames();

    friend bool operator==(const AgentEvidence&, const AgentEvidence&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::AgentEvidence> {
    std::size_t operator()(const vantry::AgentEvidence& evidence) const noexcept;
};
