#pragma once

#include "base/Dates.h"
#include "model/Hashing.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantry {

// A process that a coding agent or parent left behind (identity: pid;
// equality and hashing over every field).
struct OrphanedProcess {
    std::int32_t pid = 0;
    std::string displayName;
    double footprintGB = 0;
    std::optional<std::string> cwd;
    std::string orphanedBy;
    std::int32_t agentPid = 0;
    Date orphanedAt{};

    friend bool operator==(const OrphanedProcess&, const OrphanedProcess&) = default;
};

}  // namespace vantry

template <>
struct std::hash<vantry::OrphanedProcess> {
    std::size_t operator()(const vantry::OrphanedProcess& p) const noexcept {
        return vantry::hashAll(p.pid, p.displayName, p.footprintGB, p.cwd, p.orphanedBy, p.agentPid,
                               p.orphanedAt.time_since_epoch().count());
    }
};
