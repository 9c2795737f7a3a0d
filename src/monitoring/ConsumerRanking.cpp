#include "monitoring/ConsumerRanking.h"

#include <unordered_map>

namespace vantry::ConsumerRanking {

std::optional<std::string> Item::subtitle() const {
    if (app.pids.size() >= 2) return std::to_string(app.pids.size()) + " processes";
    if (idleSeconds < 60) return std::nullopt;
    if (idleSeconds >= 3600) return "Idle " + std::to_string(idleSeconds / 3600) + " h";
    return "Idle " + std::to_string(idleSeconds / 60) + " m";
}

std::vector<Item> items(const ProcessRankings& rankings, const std::set<std::int32_t>& suspended,
                        const std::optional<ProcessSnapshot>& snapshot, uid_t ownUid) {
    const auto& consumers = rankings.topConsumers;
    if (consumers.empty()) return {};

    std::unordered_map<std::int32_t, const TrackedProcess*> index;
    if (snapshot)
        for (const auto& process : snapshot->processes()) index[process.pid] = &process;

    std::vector<Item> out;
    out.reserve(consumers.size());
    for (const auto& ranked : consumers) {
        Item item{AppUsage{ranked.bundlePath, ranked.name, ranked.pid, ranked.pids},
                  ranked.value,
                  ranked.footprintGB,
                  ranked.residentGB,
                  ranked.cpuPct,
                  ranked.cpuSampled,
                  ranked.idleSeconds,
                  {},
                  {}};
        // The start times the scan read, so later actions reach these processes only.
        for (std::int32_t pid : ranked.pids) {
            auto found = index.find(pid);
            item.app.startTimes.push_back(found == index.end() ? 0 : found->second->startTime);
            if (pid == ranked.pid) item.app.startTime = item.app.startTimes.back();
        }
        for (std::int32_t pid : ranked.pids) {
            auto found = index.find(pid);
            if (found == index.end()) continue;
            const TrackedProcess& process = *found->second;
            if (suspended.contains(process.pid)) {
                item.pausedPids.push_back(process.pid);
                continue;
            }
            if (isUserPausable(process, ownUid)) item.pausablePids.push_back(process.pid);
        }
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace vantry::ConsumerRanking
