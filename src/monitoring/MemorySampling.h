#pragma once

#include "model/AppEntry.h"
#include "model/OrphanedProcess.h"
#include "model/RunningAppInfo.h"
#include "model/Snapshot.h"
#include "model/TrendPoint.h"
#include "platform/ProcessControl.h"
#include "processes/MemoryHogFinders.h"
#include "processes/ProcessSnapshot.h"
#include "running/RunningApp.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Which path one memory refresh takes.
struct MemoryRefreshPlan {
    bool uiVisible = false;
    bool full = false;  // hogs (and apps while visible) from the processes
    bool deep = false;  // a fresh leftover scan
};

inline constexpr double kLeftoverScanInterval = 30;  // seconds
inline constexpr double kTrendSaveInterval = 60;     // seconds

// `now` and `lastLeftoverScanAt` are seconds on one clock.
MemoryRefreshPlan planMemoryRefresh(bool force, bool uiVisible, bool menuBarNudge, bool sustainedPressureAlerts,
                                    double now, double lastLeftoverScanAt);

// The running apps, and the app each of their processes that lies in no
// bundle belongs to (a desktop entry's path), read together.
struct RunningAppsNow {
    std::vector<RunningAppInfo> apps;
    std::map<std::int32_t, std::string> appOf;
};

// The running apps as the board groups them, for the memory figures: each
// app stands for its main process (the first whose parent is not the app's)
// and every process of it that lies in no bundle is given to it.
RunningAppsNow runningAppsNow(const std::vector<RunningApp>& apps, const ProcessSnapshot* scan);

// What one sampling is given (copies taken on the main thread; the
// process scan is shared, never copied).
struct MemorySampleRequest {
    MemoryRefreshPlan plan;
    std::shared_ptr<const ProcessSnapshot> processes;
    // The reclaim offer of the snapshot being replaced, carried when not deep.
    double carriedReclaimGB = 0;
    std::vector<int> carriedReclaimPids;
    std::map<int, std::uint64_t> carriedReclaimStarts;
    RunningAppsNow runningApps;
    Date now{};
    // Which refresh this is: later refreshes carry larger numbers. Samples
    // are ordered by it, never by `now`, which moves with the wall clock.
    std::uint64_t sequence = 0;
};

// What one sampling produces. `apps` and `quitSuggestion` are absent when
// not computed; a computed suggestion may hold nothing.
struct MemorySample {
    Snapshot snapshot;
    std::optional<std::vector<AppEntry>> apps;
    std::optional<std::optional<Hog>> quitSuggestion;
    // The start time each reclaimable pid had in the scan that found it: an
    // ending action signals only that very process.
    std::map<int, std::uint64_t> reclaimStarts;
    std::uint64_t sequence = 0;  // the request's
};

struct MemorySources {
    std::function<Snapshot()> counters;                  // the seven figures
    std::function<MemoryPressureLevel()> kernelLevel;    // the watchdog's last level
    std::function<std::vector<Leftover>(const std::vector<TrackedProcess>&)> idleLeftovers;
    // The machine's readings and the process engine's finders.
    static MemorySources system(std::function<MemoryPressureLevel()> kernelLevel);
};

MemorySample sampleMemory(const MemorySampleRequest& request, const MemorySources& sources);

// The trend with one more point, the oldest dropped beyond 240.
std::vector<TrendPoint> extendTrend(std::vector<TrendPoint> trend, TrendPoint point);

// What the watchdog may reap in an emergency: the orphans, then the
// reclaimable pids, each with the start time the app recorded for it. A pid
// without a recorded start time is left out.
struct RescueCandidate {
    ProcessToken token;
    double footprintGB = 0;
    friend bool operator==(const RescueCandidate&, const RescueCandidate&) = default;
};
std::vector<RescueCandidate> memoryRescueTargets(const std::vector<OrphanedProcess>& orphans,
                                                 const std::optional<ProcessSnapshot>& processes,
                                                 const std::vector<int>& safeReclaimPids,
                                                 const std::map<int, std::uint64_t>& reclaimStarts);

}  // namespace vantry
