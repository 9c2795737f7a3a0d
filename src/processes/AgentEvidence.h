#pragma once

#include "model/AgentRole.h"

#include <functional>
#include <optional>
#include <string>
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

    friend bool operator==(const AgentEvidence&, const AgentEvidence&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::AgentEvidence> {
    std::size_t operator()(const vantry::AgentEvidence& evidence) const noexcept;
};
