#pragma once

#include "platform/ProcessControl.h"

#include <cstdint>
#include <vector>

namespace vantry {

// Which of the processes a termination was asked to end are gone and which
// still run, by pid.
struct TerminationResult {
    std::vector<std::int32_t> ended;
    std::vector<std::int32_t> stillRunning;
    friend bool operator==(const TerminationResult&, const TerminationResult&) = default;
};

// Ends processes without ever signalling a stranger. Each token is the pid
// and the start time the caller recorded when it took the pid from its
// snapshot; before every signal the process is pinned and its start time
// compared, so a pid that now names another process is left alone and counts
// as ended. SIGTERM first (unless `force`), the grace interval once for the
// whole batch, SIGKILL to those that are still the same processes, 0.2 s to
// settle, then the final check. pid <= 1, the app's own processes and other
// users' processes are never signalled (they end up in stillRunning while
// they run). A token without a start time cannot be proven to be anyone: it
// is never signalled and is reported in stillRunning, never as ended.
// Duplicate pids count once. Blocks for about grace + 0.2 s.
TerminationResult terminatePids(const std::vector<ProcessToken>& processes, bool force, double graceSeconds);

// Ends a process together with the group it leads, signalling the group only
// while the leader still has the recorded start time; a process that leads no
// group goes through terminatePids alone. Only the leader is reported.
TerminationResult terminateProcessGroup(const ProcessToken& leader, double graceSeconds);

}  // namespace vantry
