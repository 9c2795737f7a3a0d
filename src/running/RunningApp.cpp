#include "running/RunningApp.h"

#include "processes/ProcessRanking.h"

#include "model/AppBundlePaths.h"

#include <unordered_map>

namespace vantry {

PauseState PauseState::of(const std::vector<TrackedProcess>& processes, const std::set<std::int32_t>& suspended,
                          std::uint32_t userID) {
    PauseState state;
    for (const auto& process : processes) {
        const bool paused = suspended.contains(process.pid);
        if (paused) state.paused.push_back(process.pid);
        if (!paused && isUserPausable(process, userID)) state.pausable.push_back(process.pid);
    }
    return state;
}

std::vector<ProcessToken> RunningApp::tokens(const std::vector<std::int32_t>& subset) const {
    std::vector<ProcessToken> out;
    for (std::int32_t pid : subset) {
        for (std::size_t i = 0; i < pids.size(); ++i) {
            if (pids[i] != pid) continue;
            out.push_back({pid, i < startTimes.size() ? startTimes[i] : 0});
            break;
        }
    }
    return out;
}

std::string runningAppName(const std::string& bundlePath) {
    std::string path = bundlePath;
    if (path.ends_with(".app.bundle")) path.resize(path.size() - 7);
    const auto slash = path.rfind('/');
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.ends_with(".app")) last.resize(last.size() - 4);
    return last;
}

RunningApp makeRunningApp(const std::string& bundlePath, const std::vector<TrackedProcess>& processes,
                          const std::set<std::int32_t>& suspended, const std::map<std::string, Date>& lastInFront,
                          const std::optional<std::string>& frontmost, Date now, std::uint32_t userID) {
    RunningApp app;
    app.bundlePath = bundlePath;
    app.name = runningAppName(bundlePath);
    bool anyWakeups = false;
    for (const auto& process : processes) {
        app.pids.push_back(process.pid);
        app.startTimes.push_back(process.startTime);
        if (isUserPausable(process, userID)) app.quittable.push_back(process.pid);
        app.residentGB += process.residentGB;
        app.footprintGB += process.footprintGB;
        app.cpuPct += process.cpuPct;
        app.cpuSampled = app.cpuSampled || process.cpuSampled;
        app.energyImpact += process.cpuPct + (process.wakeupsPerSec ? 0.04 * *process.wakeupsPerSec : 0);
        anyWakeups = anyWakeups || process.wakeupsPerSec.has_value();
    }
    app.energySampled = anyWakeups && app.cpuSampled;
    app.pause = PauseState::of(processes, suspended, userID);

    std::optional<Date> remembered;
    if (frontmost && *frontmost == bundlePath) {
        remembered = now;
    } else if (auto found = lastInFront.find(bundlePath); found != lastInFront.end()) {
        remembered = found->second;
    }
    app.lastInFront = remembered;
    if (remembered && now - *remembered >= std::chrono::seconds(7200)) app.lastUsed = remembered;
    return app;
}

bool countsTowardApps(const TrackedProcess& process, std::int32_t ownPid) {
    return process.pid != ownPid && !process.sessionPart;
}

std::vector<RunningApp> groupRunningApps(const std::optional<ProcessSnapshot>& snapshot,
                                         const std::set<std::int32_t>& suspended,
                                         const std::map<std::string, Date>& lastInFront,
                                         const std::optional<std::string>& frontmost,
                                         const std::set<std::string>& regularApps, Date now, std::int32_t ownPid,
                                         const ProcessAppLookup& desktopApp, std::uint32_t userID) {
    if (!snapshot) return {};
    struct Group {
        std::string bundlePath;
        std::optional<std::string> entryName;
        std::vector<TrackedProcess> processes;
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> byBundle;
    for (const auto& process : snapshot->processes()) {
        // The session's own processes (the terminal this app runs in, a panel) are no app to offer.
        if (!countsTowardApps(process, ownPid)) continue;
        std::optional<std::string> bundle = owningAppBundlePath(process.executablePath, regularApps);
        std::optional<std::string> entryName;
        if (!bundle && desktopApp) {
            if (auto app = desktopApp(process)) {
                bundle = app->bundlePath;
                entryName = app->name;
            }
        }
        // A program no app owns counts under its own name while it keeps a core busy.
        if (!bundle && regularApps.empty()) {
            bundle = ProcessRanking::ownProgramGroup(process, userID);
            if (bundle) entryName = process.displayName();
        }
        if (!bundle) continue;
        if (!regularApps.empty() && !regularApps.contains(*bundle)) continue;
        auto [at, inserted] = byBundle.try_emplace(*bundle, groups.size());
        if (inserted) groups.push_back({*bundle, entryName, {}});
        groups[at->second].processes.push_back(process);
    }
    std::vector<RunningApp> apps;
    apps.reserve(groups.size());
    for (const auto& group : groups) {
        apps.push_back(makeRunningApp(group.bundlePath, group.processes, suspended, lastInFront, frontmost, now, userID));
        if (group.entryName && !group.entryName->empty()) apps.back().name = *group.entryName;
    }
    return apps;
}

}  // namespace vantry
