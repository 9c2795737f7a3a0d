#include "network/QuitTargets.h"

#include "network/AppBandwidth.h"

namespace vantry {

bool offersQuit(std::string_view appID) { return appID != kUnidentifiedAppKey; }

std::vector<ProcessToken> quitTargets(const std::vector<std::int32_t>& pids, const ProcessSnapshot* snapshot,
                                      std::int32_t ownPid) {
    std::vector<ProcessToken> targets;
    if (!snapshot) return targets;
    for (std::int32_t pid : pids) {
        if (pid <= 1 || pid == ownPid) continue;
        const TrackedProcess* process = snapshot->process(pid);
        if (process && process->startTime != 0) targets.push_back(process->token());
    }
    return targets;
}

}  // namespace vantry
