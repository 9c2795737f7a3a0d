#include "network/QuitTargets.h"

#include "network/AppBandwidth.h"

namespace vantry {

bool offersQuit(std::string_view appID) { return appID != kUnidentifiedAppKey; }

std::vector<ProcessToken> quitTargets(const std::vector<std::int32_t>& pids, const ProcessSnapshot* snapshot,
                                      std::int32_t ownPid, std::uint32_t userID) {
    std::vector<ProcessToken> targets;
    if (!snapshot) return targets;
    std::vector<TrackedProcess> group;
    for (std::int32_t pid : pids) {
        if (pid <= 1 || pid == ownPid) continue;
        const TrackedProcess* process = snapshot->process(pid);
        if (process && process->startTime != 0) group.push_back(*process);
    }
    // Whose process: only what the user may end, nothing of a group holding the session's.
    for (std::int32_t pid : offeredPids(group, userID)) targets.push_back(snapshot->process(pid)->token());
    return targets;
}

}  // namespace vantry
