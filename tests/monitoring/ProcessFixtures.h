/*
 * Builds process records and snapshots for table tests, filling in believable values around the
 * few that a test names.
 */
#pragma once

#include "processes/ProcessSnapshot.h"

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantry::test {

// A tracked process of the user's for table tests.
inline TrackedProcess proc(std::int32_t pid, std::string comm, SpawnerKind kind = SpawnerKind::user,
                           std::string spawnerName = {}, std::vector<std::int32_t> chain = {}, double gb = 0.1) {
    TrackedProcess p;
    p.pid = pid;
    // The parent is the first pid of the chain, or 1 when the chain is empty.
    p.ppid = chain.empty() ? 1 : chain.front();
    p.uid = static_cast<std::uint32_t>(::getuid());
    p.comm = comm;
    p.executablePath = "/usr/bin/" + comm;
    p.spawner = Spawner{kind, spawnerName.empty() ? comm : spawnerName, std::nullopt};
    p.spawnerChain = std::move(chain);
    p.footprintGB = gb;
    // Start times follow from the pid, so pid 42 gets 1042 and two different pids never share one.
    p.startTime = 1000 + static_cast<std::uint64_t>(pid);
    return p;
}

inline ProcessSnapshot snap(std::vector<TrackedProcess> processes, Date at = std::chrono::system_clock::now()) {
    return ProcessSnapshot(at, std::move(processes));
}

}  // namespace vantry::test
