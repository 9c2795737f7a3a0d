#include "monitoring/MonitoringTicks.h"

#include "model/AppBundlePaths.h"
#include "processes/ProcessRanking.h"
#include "running/RunningApp.h"

#include <unistd.h>

#include <algorithm>
#include <map>

namespace vantry {

bool processScanDue(long tick, bool popoverVisible, bool mainWindowVisible, DesktopSection section) {
    if (popoverVisible) return true;
    if (mainWindowVisible) {
        switch (section) {
            case DesktopSection::dashboard:
            case DesktopSection::ask:
            case DesktopSection::appsRunning:
            case DesktopSection::fleet:
            case DesktopSection::developer: return true;
            default: break;
        }
    }
    return tick % 3 == 0;
}

bool vitalsSampleDue(long tick, bool uiVisible) { return uiVisible || tick % 5 == 0; }

ProcessRankings buildRankings(const ProcessSnapshot& snapshot, std::int32_t ownPid,
                              const ProcessAppLookup& desktopApp) {
    const auto& processes = snapshot.processes();
    std::vector<std::optional<std::string>> bundles;
    bundles.reserve(processes.size());
    // A desktop app's entry stands for its bundle; its name is the entry's.
    std::map<std::string, std::string> desktopNames;
    const auto ownUser = static_cast<std::uint32_t>(::getuid());
    bool anyDrain = false;
    for (const auto& p : processes) {
        auto bundle = owningAppBundlePath(p.executablePath, {});
        if (!bundle && p.executablePath.ends_with(".app")) bundle = p.executablePath;
        if (!bundle && desktopApp && p.pid != ownPid) {
            if (auto app = desktopApp(p)) {
                desktopNames.emplace(app->bundlePath, app->name);
                bundle = app->bundlePath;
            }
        }
        // A program no app owns is ranked under its own name while it keeps a
        // core busy; the session's own processes are never offered as one.
        if (!bundle && countsTowardApps(p, ownPid)) {
            if (auto own = ProcessRanking::ownProgramGroup(p, ownUser)) {
                desktopNames.emplace(*own, p.displayName());
                bundle = std::move(own);
            }
        }
        bundles.push_back(std::move(bundle));
        if (ProcessRanking::energyScore(p) > 0) anyDrain = true;
    }
    ProcessRankings rankings;
    rankings.topAppsByCPU = ProcessRanking::rankByCPU(processes, bundles, ownPid, 4);
    rankings.topAppsByMemory = ProcessRanking::rankByMemory(processes, bundles, ownPid, 4);
    rankings.batteryDrainers = ProcessRanking::rankByEnergy(processes, bundles, ownPid, 4);
    rankings.topConsumers = anyDrain ? ProcessRanking::rankByEnergy(processes, bundles, ownPid, 24)
                                     : ProcessRanking::rankByMemory(processes, bundles, ownPid, 24);
    for (auto* list : {&rankings.topAppsByCPU, &rankings.topAppsByMemory, &rankings.batteryDrainers,
                       &rankings.topConsumers}) {
        for (auto& app : *list) {
            if (auto found = desktopNames.find(app.bundlePath); found != desktopNames.end()) app.name = found->second;
        }
    }
    std::vector<const TrackedProcess*> byCPU;
    byCPU.reserve(processes.size());
    for (const auto& p : processes) byCPU.push_back(&p);
    std::size_t k = std::min<std::size_t>(5, byCPU.size());
    std::partial_sort(byCPU.begin(), byCPU.begin() + static_cast<std::ptrdiff_t>(k), byCPU.end(),
                      [](auto* a, auto* b) { return a->cpuPct > b->cpuPct; });
    for (std::size_t i = 0; i < k; ++i) rankings.topProcessesByCPU.push_back(*byCPU[i]);
    return rankings;
}

std::string orphanToastText(const std::vector<OrphanedProcess>& appeared) {
    std::map<std::string, int> groups;
    for (const auto& o : appeared) ++groups[o.orphanedBy];
    std::string text = "Orphans appeared \u00b7 ";
    bool first = true;
    for (const auto& [name, count] : groups) {
        if (!first) text += ", ";
        text += std::to_string(count) + " from " + name;
        first = false;
    }
    return text;
}

std::vector<OrphanedProcess> sweepableOrphans(const std::vector<OrphanedProcess>& orphans,
                                              const std::map<std::int32_t, double>& foundAt, double now) {
    std::vector<OrphanedProcess> out;
    for (const auto& o : orphans) {
        auto found = foundAt.find(o.pid);
        if (found != foundAt.end() && now - found->second >= 60) out.push_back(o);
    }
    return out;
}

}  // namespace vantry
