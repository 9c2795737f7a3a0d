#pragma once

#include "base/services/OwnedWork.h"

#include "monitoring/FreeUpMemory.h"
#include "monitoring/MemorySampling.h"
#include "monitoring/services/FreeFlowRunning.h"
#include "platform/PreferenceDomain.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vantry {

class MemoryState;
class ProcessState;

// The operations views and other services reach the memory service through.
class MemoryServicing {
public:
    virtual ~MemoryServicing() = default;
    virtual void refresh(bool force) = 0;
    virtual void freeUpMemory() = 0;
    virtual void preparePlan() = 0;
    virtual void closeSelected(std::vector<MemoryPlanItem> items, std::set<int> selected) = 0;
    virtual void discardPlan() = 0;
};

// What the memory service is built from; the app delegate fills it.
struct MemoryServiceParts {
    MemoryState* memory = nullptr;    // required
    ProcessState* process = nullptr;  // required
    std::function<bool()> uiVisible;  // the popover or the main window shows
    std::function<bool()> menuBarNudge;
    std::function<bool()> sustainedPressureAlerts;
    std::function<bool()> autopilotEnabled;
    std::function<RunningAppsNow()> runningApps;  // main thread
    // The watchdog: its last kernel level (any thread) and the rescue targets.
    std::function<MemoryPressureLevel()> kernelLevel;
    std::function<void(std::vector<RescueCandidate>, bool allowed)> setRescueTargets;
    std::function<void()> notificationsTick;
    FreeFlowRunning* freeFlow = nullptr;
    std::shared_ptr<PreferenceDomain> defaults;  // where the trend is saved
    // The polite quit request to an app (its main process as the plan saw
    // it); the termination signal through a pidfd when left empty.
    std::function<void(const ProcessToken&)> askAppToQuit;
    // Seconds on a clock that only moves forward.
    std::function<double()> clock;
    // The wall clock that dates readings (the system clock when empty); it
    // may be set back, so it never orders them.
    std::function<Date()> wallClock;
    // Left empty: the machine's.
    std::optional<MemorySources> sources;
    std::optional<FreeUpTools> freeTools;
    std::optional<PlanTools> planTools;
};

// Takes memory readings and publishes them with the trend and the forecast,
// frees memory on request and prepares the rescue plan. Main thread; the
// readings and every blocking step run off it.
class MemoryService : public QObject, public MemoryServicing {
    Q_OBJECT
public:
    explicit MemoryService(MemoryServiceParts parts, QObject* parent = nullptr);

    void refresh(bool force) override;
    void freeUpMemory() override;
    void preparePlan() override;
    void closeSelected(std::vector<MemoryPlanItem> items, std::set<int> selected) override;
    void discardPlan() override;

    // Hands the current rescue targets to the watchdog.
    void pushRescueTargets();

    static std::vector<TrendPoint> loadTrend(const PreferenceDomain& defaults);
    static void saveTrend(const std::vector<TrendPoint>& trend, PreferenceDomain& defaults);

    double lastLeftoverScanAt() const { return lastLeftoverScanAt_; }
    double lastTrendSaveAt() const { return lastTrendSaveAt_; }

signals:
    // A refresh's sample has been published (or dropped as stale).
    void refreshed();
    // A plan has been stored in the memory state.
    void planReady();

private:
    static QCoro::Task<> runRefresh(QPointer<MemoryService> self, MemorySampleRequest request);
    static QCoro::Task<> runPlan(QPointer<MemoryService> self, std::vector<TrackedProcess> processes,
                                 std::optional<ProcessSnapshot> snapshot, std::vector<AppEntry> apps);
    void publish(MemorySample sample);
    double now() const;

    MemoryServiceParts parts_;
    MemorySources sources_;
    FreeUpTools freeTools_;
    PlanTools planTools_;
    double lastLeftoverScanAt_ = -1e18;
    double lastTrendSaveAt_ = -1e18;
    // Refreshes overlap: each takes the next number, and a sample older than
    // the one last published is dropped.
    std::uint64_t requestedSequence_ = 0;
    std::uint64_t publishedSequence_ = 0;
    // The start time each reclaimable pid had when it was found.
    std::map<int, std::uint64_t> reclaimStarts_;
    // The start times of the processes of the pending plan.
    std::map<int, std::uint64_t> planStarts_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
