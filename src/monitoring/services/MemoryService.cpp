/*
 * Takes memory readings on a background lane, publishes them into the shared memory state, and
 * turns requests to free memory into work for the free-up flow. A refresh gathers its inputs on
 * the main thread, samples off it and publishes back on it, where sequence numbers drop results
 * that a newer one overtook. The rescue plan takes the same path: preparing stores the plan
 * together with the start times of its processes, and closing uses those times to address the very
 * processes the plan saw. A plan therefore has to be prepared before its items can be closed.
 */
#include "monitoring/services/MemoryService.h"

#include "base/services/BackgroundLane.h"
#include "model/services/MemoryState.h"
#include "monitoring/MemorySampler.h"
#include "processes/services/ProcessState.h"

#include <chrono>

namespace vantry {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// An unset callback counts as no.
bool ask(const std::function<bool()>& f) { return f && f(); }

// The free memory before a flow acts: the published figure when that reading
// succeeded, else one taken in the flow before it acts. A failed reading's 0
// would report the whole free memory as freed.
std::optional<double> knownFreeGB(const Snapshot& snapshot) {
    if (snapshot.totalGB > 0) return snapshot.freeGB;
    return std::nullopt;
}

// Called inside the flow's background action, so the fallback reading is taken there and not on
// the main thread. A published 3.2 is returned as it is; only an absent figure costs a reading.
double measuredBefore(std::optional<double> published, const FreeUpTools& tools) {
    if (published) return *published;
    return tools.readFreeGB ? tools.readFreeGB() : 0;
}

}  // namespace

// parts_ is declared before the three members built from it, so it is already filled when their
// initialisers read it.
MemoryService::MemoryService(MemoryServiceParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      sources_(parts_.sources ? *parts_.sources : MemorySources::system(parts_.kernelLevel)),
      freeTools_(parts_.freeTools ? *parts_.freeTools : FreeUpTools::system()),
      planTools_(parts_.planTools ? *parts_.planTools : PlanTools::system()) {
    // publish() dereferences the defaults when it saves the trend, so an empty part is replaced
    // before a refresh can run.
    if (!parts_.defaults) parts_.defaults = PreferenceDomain::standard();
    // Linux has no polite quit request for another app: the termination
    // signal, to exactly the process the plan saw, is the nearest thing.
    if (!parts_.askAppToQuit)
        parts_.askAppToQuit = [](const ProcessToken& app) { (void)sendSignal(app, ProcessSignal::terminate); };
}

double MemoryService::now() const { return parts_.clock ? parts_.clock() : steadySeconds(); }

std::vector<TrendPoint> MemoryService::loadTrend(const PreferenceDomain& defaults) { return vantry::loadTrend(defaults); }

void MemoryService::saveTrend(const std::vector<TrendPoint>& trend, PreferenceDomain& defaults) {
    vantry::saveTrend(trend, defaults);
}

void MemoryService::refresh(bool force) {
    bool uiVisible = ask(parts_.uiVisible);
    double t = now();
    MemorySampleRequest request;
    request.plan = planMemoryRefresh(force, uiVisible, ask(parts_.menuBarNudge), ask(parts_.sustainedPressureAlerts), t,
                                     lastLeftoverScanAt_);
    if (uiVisible && parts_.runningApps) request.runningApps = parts_.runningApps();
    if (request.plan.full) request.processes = parts_.process->sharedSnapshot();
    // Stamped when the scan is requested, not when it ends, so an overlapping refresh already
    // counts this one.
    if (request.plan.deep) lastLeftoverScanAt_ = t;
    const Snapshot& current = parts_.memory->snapshot();
    // The leftovers found earlier travel with the request, since the sampler runs off the main
    // thread and must not read the state itself.
    request.carriedReclaimGB = current.safeReclaimGB;
    request.carriedReclaimPids = current.safeReclaimPids;
    request.carriedReclaimStarts = reclaimStarts_;
    request.now = parts_.wallClock ? parts_.wallClock() : std::chrono::system_clock::now();
    // Numbers start at 1. If refresh 4 is published before refresh 3 returns, publish() drops 3.
    request.sequence = ++requestedSequence_;
    runRefresh(QPointer(this), std::move(request));
}

// Static with a guarded pointer: the service may be destroyed while the sample is taken, so self
// is checked after the await before a member is touched.
QCoro::Task<> MemoryService::runRefresh(QPointer<MemoryService> self, MemorySampleRequest request) {
    MemorySources sources = self->sources_;
    auto pending = self->offMain_.run(QualityOfService::utility,
                              [sources, request = std::move(request)] { return sampleMemory(request, sources); });
    MemorySample sample = co_await pending;
    if (!self) co_return;
    self->publish(std::move(sample));
}

void MemoryService::publish(MemorySample sample) {
    MemoryState& memory = *parts_.memory;
    // Refreshes overlap; one that finishes after a newer one is stale.
    if (sample.sequence < publishedSequence_) {
        emit refreshed();
        return;
    }
    publishedSequence_ = sample.sequence;
    // Copied before the sample's snapshot is moved into the state, because the trend and the
    // forecast below still need its figures.
    Snapshot snapshot = sample.snapshot;
    reclaimStarts_ = std::move(sample.reclaimStarts);
    memory.apply(std::move(sample.snapshot));
    // A sample without apps or a quit suggestion leaves the earlier ones standing.
    if (sample.apps) memory.setApps(std::move(*sample.apps));
    if (sample.quitSuggestion) memory.setQuitSuggestion(std::move(*sample.quitSuggestion));
    // A failed reading's zero would look like a plunge in the trend and
    // forecast a crunch from nothing.
    if (snapshot.totalGB > 0)
        memory.setTrend(extendTrend(memory.trend(), TrendPoint{snapshot.timestamp, snapshot.freeGB}));
    double t = now();
    // The last save time starts at -1e18, so the first publish saves at once; later saves are at
    // least kTrendSaveInterval apart.
    if (t - lastTrendSaveAt_ >= kTrendSaveInterval) {
        lastTrendSaveAt_ = t;
        saveTrend(memory.trend(), *parts_.defaults);
    }
    // A reading that failed forecasts nothing.
    memory.setPrediction(snapshot.totalGB > 0 ? predictClog(memory.trend(), snapshot.freeGB, snapshot.totalGB)
                                              : std::nullopt);
    if (parts_.notificationsTick) parts_.notificationsTick();
    pushRescueTargets();
    emit refreshed();
}

// The start times go along because a pid alone can be reused by another process. Targets are
// handed over even with autopilot off; the flag carries that answer.
void MemoryService::pushRescueTargets() {
    if (!parts_.setRescueTargets) return;
    auto targets = memoryRescueTargets(parts_.process->orphans(), parts_.process->snapshot(),
                                       parts_.memory->snapshot().safeReclaimPids, reclaimStarts_);
    parts_.setRescueTargets(std::move(targets), ask(parts_.autopilotEnabled));
}

// The free figure and whether leftovers were known are read first, since withdrawing the offer
// empties the pid list that picks the status line.
void MemoryService::freeUpMemory() {
    Snapshot snapshot = parts_.memory->snapshot();
    std::optional<double> freeBefore = knownFreeGB(snapshot);
    bool hadPids = !snapshot.safeReclaimPids.empty();
    // The offer is taken up: the press looks for the leftovers itself, so one
    // started since the last deep look is found and one gone since is not.
    snapshot.safeReclaimGB = 0;
    snapshot.safeReclaimPids.clear();
    parts_.memory->setSnapshot(std::move(snapshot));
    if (!parts_.freeFlow) return;
    FreeUpTools tools = freeTools_;
    parts_.freeFlow->run(FreeKind::cache, hadPids ? QStringLiteral("Releasing idle leftovers\u2026") : QStringLiteral("Checking memory\u2026"),
                         [freeBefore, tools] {
                             // The search comes before the fallback reading, so that reading is
                             // taken right ahead of the release.
                             const std::vector<EndedProcess> leftovers =
                                 tools.findLeftovers ? tools.findLeftovers() : std::vector<EndedProcess>{};
                             return releaseIdleLeftovers(leftovers, measuredBefore(freeBefore, tools), tools);
                         });
}

// Copies the apps and the scan, so the plan is built from one fixed state while later scans go on.
// Without a scan the process list is simply empty.
void MemoryService::preparePlan() {
    std::vector<AppEntry> apps = parts_.memory->apps();
    std::optional<ProcessSnapshot> snapshot = parts_.process->snapshot();
    std::vector<TrackedProcess> processes = snapshot ? snapshot->processes() : std::vector<TrackedProcess>{};
    runPlan(QPointer(this), std::move(processes), std::move(snapshot), std::move(apps));
}

QCoro::Task<> MemoryService::runPlan(QPointer<MemoryService> self, std::vector<TrackedProcess> processes,
                                     std::optional<ProcessSnapshot> snapshot, std::vector<AppEntry> apps) {
    PlanTools tools = self->planTools_;
    // The desktop lookup is the main thread's: what it found goes along.
    if (self->parts_.runningApps) tools.appOf = self->parts_.runningApps().appOf;
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [=] { return buildMemoryPlan(processes, snapshot, apps, tools); });
    BuiltMemoryPlan built = co_await pending;
    if (!self) co_return;
    // Replaced together with the plan: closeSelected() looks its pids up here, so the times have
    // to belong to the plan on show.
    self->planStarts_ = std::move(built.startTimes);
    self->parts_.memory->setConfirm(std::move(built.plan));
    emit self->planReady();
}

// planStarts_ is kept, which is why closeSelected() can clear the plan first and still prove its
// pids.
void MemoryService::discardPlan() { parts_.memory->setConfirm(std::nullopt); }

void MemoryService::closeSelected(std::vector<MemoryPlanItem> items, std::set<int> selected) {
    parts_.memory->setConfirm(std::nullopt);
    MemoryPlan chosenPlan;
    chosenPlan.items = std::move(items);
    chosenPlan.selected = std::move(selected);
    auto chosen = chosenPlan.selectedItems();
    if (chosen.empty()) return;
    // Taken before an app is asked to quit, so memory the apps give back counts as freed.
    std::optional<double> freeBefore = knownFreeGB(parts_.memory->snapshot());

    std::vector<ProcessToken> processTokens, appTokens;
    std::vector<std::string> appNames;
    std::set<std::string> editors;
    for (const auto& item : chosen) {
        // Item 4120 recorded with start 88231 yields a token; a missing entry or a start of 0
        // yields none.
        auto start = planStarts_.find(item.id);
        // Without the start time the plan saw, the pid proves nothing: leave it.
        bool proven = start != planStarts_.end() && start->second != 0;
        if (item.isApp) {
            appNames.push_back(item.title);
            if (proven) appTokens.push_back(ProcessToken{item.id, start->second});
        } else if (proven) {
            processTokens.push_back(ProcessToken{item.id, start->second});
        }
        if (item.managedBy) editors.insert(*item.managedBy);
    }
    std::string names = joinedNames(appNames);
    if (parts_.askAppToQuit)
        for (const auto& token : appTokens) parts_.askAppToQuit(token);
    if (!parts_.freeFlow) return;
    FreeUpTools tools = freeTools_;
    parts_.freeFlow->run(FreeKind::cache, QStringLiteral("Closing idle apps & servers\u2026"),
                         [processTokens, editors, appTokens, freeBefore, names, tools] {
                             return closeIdleProcesses(processTokens, editors, appTokens,
                                                       measuredBefore(freeBefore, tools), names, tools);
                         });
}

}  // namespace vantry
