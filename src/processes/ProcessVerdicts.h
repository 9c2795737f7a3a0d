#pragma once

#include "platform/ProcessTable.h"
#include "processes/ProcessSnapshot.h"
#include "processes/TrackedProcess.h"
#include "processes/Verdict.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vantry {

// The verdict pass of a process round: every process of `current` judged
// against its reading in `previous` (when it had one), then its agent
// evidence refreshed. `user` is the app's own user id unless a test names
// another; `table` is where control groups are read (isAdoptedOrphan).
// `sameRound`, when given, is an earlier pass of this round (before signers
// were added): its evidence is kept wherever the facts still match, ahead
// of `previous`'s.
ProcessSnapshot applyVerdicts(const ProcessSnapshot& current, const std::optional<ProcessSnapshot>& previous,
                              std::optional<uid_t> user = std::nullopt,
                              const ProcessTable& table = ProcessTable::system(),
                              const ProcessSnapshot* sameRound = nullptr);
// The same, with the earlier snapshot shared by its holder (nullptr: none).
ProcessSnapshot applyVerdicts(const ProcessSnapshot& current, const ProcessSnapshot* previous,
                              std::optional<uid_t> user = std::nullopt,
                              const ProcessTable& table = ProcessTable::system(),
                              const ProcessSnapshot* sameRound = nullptr);

// One process, first rule that holds: likely left behind (adopted after its
// parent ended, or a launcher in its chain has gone, while it idles), frozen,
// an anomaly (busy without a project and climbing), idle as expected, else
// active. `processes` is the scan it belongs to (its parent is looked up
// there); `livePids` the pids of that scan.
Verdict judgeProcess(const TrackedProcess& process, const TrackedProcess* previous,
                     const std::unordered_set<std::int32_t>& livePids, const std::vector<TrackedProcess>& processes,
                     uid_t user, const ProcessTable& table = ProcessTable::system());

}  // namespace vantry
