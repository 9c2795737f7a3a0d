#include "monitoring/MemorySampling.h"

#include "monitoring/MemorySampler.h"
#include "model/AppBundlePaths.h"
#include "platform/Log.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace vantry {

MemoryRefreshPlan planMemoryRefresh(bool force, bool uiVisible, bool menuBarNudge, bool sustainedPressureAlerts,
                                    double now, double lastLeftoverScanAt) {
    MemoryRefreshPlan plan;
    plan.uiVisible = uiVisible;
    plan.full = force || uiVisible || menuBarNudge || sustainedPressureAlerts;
    bool scanDue = plan.full && now - lastLeftoverScanAt >= kLeftoverScanInterval;
    plan.deep = force || (plan.full && scanDue);
    return plan;
}

MemorySources MemorySources::system(std::function<MemoryPressureLevel()> kernelLevel) {
    MemorySources sources;
    sources.counters = [] { return readMemorySnapshotCounters(); };
    sources.kernelLevel = std::move(kernelLevel);
    sources.idleLeftovers = [](const std::vector<TrackedProcess>& processes) { return findIdleLeftovers(processes); };
    return sources;
}

MemorySample sampleMemory(const MemorySampleRequest& request, const MemorySources& sources) {
    static const Log log("memory");
    auto began = std::chrono::steady_clock::now();

    MemorySample sample;
    sample.sequence = request.sequence;
    Snapshot& s = sample.snapshot;
    if (sources.counters) s = sources.counters();
    s.pressureLevel = MemoryPressureLevel::unknown;
    s.hogs.clear();
    s.timestamp = request.now;
    s.safeReclaimGB = 0;
    s.safeReclaimPids.clear();

    MemoryPressureLevel kernel = sources.kernelLevel ? sources.kernelLevel() : MemoryPressureLevel::unknown;
    s.health = memoryHealth(s, kernel);
    s.pressureLevel = snapshotPressureLevel(s.health, kernel);

    if (request.plan.full) {
        static const std::vector<TrackedProcess> none;
        const std::vector<TrackedProcess>& processes = request.processes ? request.processes->processes() : none;
        s.hogs = findHogs(processes);
        if (request.plan.deep) {
            std::vector<Leftover> leftovers;
            if (sources.idleLeftovers) leftovers = sources.idleLeftovers(processes);
            for (const auto& leftover : leftovers) {
                s.safeReclaimGB += leftover.footprintGB;
                s.safeReclaimPids.push_back(static_cast<int>(leftover.pid));
                sample.reclaimStarts[static_cast<int>(leftover.pid)] = leftover.startTime;
            }
        } else if (!request.processes) {
            s.safeReclaimGB = request.carriedReclaimGB;
            s.safeReclaimPids = request.carriedReclaimPids;
            sample.reclaimStarts = request.carriedReclaimStarts;
        } else {
            // The offer carries only what the processes still hold: a
            // leftover that ended (freed, or on its own) is offered no more.
            for (int pid : request.carriedReclaimPids) {
                const auto start = request.carriedReclaimStarts.find(pid);
                const TrackedProcess* seen = request.processes->process(pid);
                if (start == request.carriedReclaimStarts.end() || !seen || seen->startTime != start->second) continue;
                s.safeReclaimGB += seen->footprintGB;
                s.safeReclaimPids.push_back(pid);
                sample.reclaimStarts[pid] = start->second;
            }
        }
        if (request.plan.uiVisible) {
            sample.apps = appEntries(request.runningApps.apps, processes, request.runningApps.appOf);
            sample.quitSuggestion = restartableHog(s.hogs);
        }
    }
    log.debug("memoryRefresh {} ms",
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
    return sample;
}

std::vector<TrendPoint> extendTrend(std::vector<TrendPoint> trend, TrendPoint point) {
    trend.push_back(point);
    if (trend.size() > kTrendCapacity) trend.erase(trend.begin(), trend.end() - kTrendCapacity);
    return trend;
}

std::vector<RescueCandidate> memoryRescueTargets(const std::vector<OrphanedProcess>& orphans,
                                                 const std::optional<ProcessSnapshot>& processes,
                                                 const std::vector<int>& safeReclaimPids,
                                                 const std::map<int, std::uint64_t>& reclaimStarts) {
    std::vector<RescueCandidate> out;
    for (const auto& orphan : orphans) {
        const TrackedProcess* p = processes ? processes->process(orphan.pid) : nullptr;
        if (!p || p->startTime == 0) continue;
        out.push_back({ProcessToken{orphan.pid, p->startTime}, orphan.footprintGB});
    }
    for (int pid : safeReclaimPids) {
        auto start = reclaimStarts.find(pid);
        if (start == reclaimStarts.end() || start->second == 0) continue;
        if (std::any_of(out.begin(), out.end(), [&](const auto& c) { return c.token.pid == pid; })) continue;
        const TrackedProcess* p = processes ? processes->process(pid) : nullptr;
        out.push_back({ProcessToken{pid, start->second}, p ? p->footprintGB : 0});
    }
    return out;
}

RunningAppsNow runningAppsNow(const std::vector<RunningApp>& apps, const ProcessSnapshot* scan) {
    RunningAppsNow now;
    for (const auto& app : apps) {
        if (app.pids.empty()) continue;
        const std::set<std::int32_t> members(app.pids.begin(), app.pids.end());
        std::int32_t main = app.pids.front();
        for (std::int32_t pid : app.pids) {
            const TrackedProcess* process = scan ? scan->process(pid) : nullptr;
            if (process && !members.contains(process->ppid)) {
                main = pid;
                break;
            }
        }
        now.apps.push_back(RunningAppInfo{main, app.name, app.bundlePath, false});
        for (std::int32_t pid : app.pids) {
            const TrackedProcess* process = scan ? scan->process(pid) : nullptr;
            if (!process || !owningAppBundlePath(process->executablePath, {})) now.appOf.emplace(pid, app.bundlePath);
        }
    }
    return now;
}

}  // namespace vantry
