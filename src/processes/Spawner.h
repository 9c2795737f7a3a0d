#pragma once

#include "base/RawEnum.h"
#include "model/AgentRole.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace vantry {

// What sort of program a process is.
enum class SpawnerKind { editor, agent, shell, container, daemon, tool, user };

template <>
struct RawNames<SpawnerKind> {
    static constexpr std::array names{"editor", "agent", "shell", "container", "daemon", "tool", "user"};
};

// A process's classification: its kind, the name it is shown under, and the
// agent role when the catalog gives one.
struct Spawner {
    SpawnerKind kind = SpawnerKind::user;
    std::string name;
    std::optional<AgentRole> role;

    friend bool operator==(const Spawner&, const Spawner&) = default;
};

// {"kind": ..., "name": ..., "role"?: ...}; a missing required key or an
// unknown text throws from from_json (callers catch and fall back).
void to_json(nlohmann::json& json, const Spawner& spawner);
void from_json(const nlohmann::json& json, Spawner& spawner);

}  // namespace vantry

template <>
struct std::hash<vantry::Spawner> {
    std::size_t operator()(const vantry::Spawner& spawner) const noexcept;
};
