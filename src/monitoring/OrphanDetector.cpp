#include "monitoring/OrphanDetector.h"

#include <algorithm>

namespace vantry {

std::vector<OrphanedProcess> OrphanDetector::detect(const ProcessSnapshot& snapshot,
                                                    std::vector<OrphanedProcess>& orphans) {
    std::map<std::int32_t, AgentLink> fresh;
    for (const auto& process : snapshot.processes()) {
        if (process.spawner.kind == SpawnerKind::agent) continue;
        for (std::int32_t ancestor : process.spawnerChain) {
            const TrackedProcess* above = snapshot.process(ancestor);
            if (above && above->spawner.kind == SpawnerKind::agent) {
                fresh[process.pid] = AgentLink{ancestor, above->spawner.name, process.startTime};
                break;
            }
        }
    }

    const bool indexEmpty = snapshot.indexedCount() == 0;
    std::vector<OrphanedProcess> found;
    for (const auto& [child, link] : childToAgent_) {
        if (indexEmpty) break;
        const TrackedProcess* current = snapshot.process(child);
        if (!current || !sameProcess(*current, link.childStartTime)) continue;
        if (snapshot.contains(link.agentPid)) continue;
        // A unit's process is the unit's, whoever started it (decision 31).
        if (current->unitManaged) continue;
        if (announced_.contains(child)) continue;
        announced_.insert(child);
        orphanStarts_[child] = current->startTime;
        found.push_back(OrphanedProcess{current->pid, current->displayName(), current->footprintGB, current->cwd,
                                        link.agentName, link.agentPid, snapshot.at});
    }

    std::vector<OrphanedProcess> stored = found;
    for (const auto& orphan : orphans) {
        const TrackedProcess* current = snapshot.process(orphan.pid);
        if (!current) continue;
        if (auto start = orphanStarts_.find(orphan.pid); start != orphanStarts_.end() && !sameProcess(*current, start->second))
            continue;
        if (std::find_if(found.begin(), found.end(), [&](auto& f) { return f.pid == orphan.pid; }) != found.end())
            continue;
        stored.push_back(orphan);
    }
    orphans = std::move(stored);

    std::set<std::int32_t> listed;
    for (const auto& orphan : orphans) listed.insert(orphan.pid);
    std::erase_if(announced_, [&](std::int32_t pid) { return !listed.contains(pid); });
    std::erase_if(orphanStarts_, [&](const auto& entry) { return !listed.contains(entry.first); });

    std::erase_if(fresh, [&](const auto& entry) { return !snapshot.contains(entry.first); });
    childToAgent_ = std::move(fresh);
    return found;
}

}  // namespace vantry
