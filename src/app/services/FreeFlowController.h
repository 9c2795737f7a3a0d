#pragma once

#include "base/SchedulerTimers.h"
#include "base/services/OwnedWork.h"
#include "disk/services/DiskService.h"
#include "monitoring/services/FreeFlowRunning.h"
#include "platform/Log.h"
#include "ui/MotionAnimating.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

class AuditLog;
class VantryModel;

// What the controller is built from. Everything but the model has the
// app's behaviour when left empty; tests hand a fake clock, fake timers and
// a work runner they complete by hand.
struct FreeFlowControllerParts {
    std::shared_ptr<AuditLog> audit;        // none: nothing is recorded
    MotionAnimating* motion = nullptr;      // none: phase changes at once
    std::shared_ptr<SchedulerTimers> timers;  // the event loop's when empty
    std::function<double()> clock;            // monotonic seconds
    // Runs the work off the main thread and hands its outcome back on it;
    // a user-initiated background job when empty.
    std::function<void(std::function<FreeOutcome()> work, std::function<void(FreeOutcome)> done)> runWork;
    // The free memory now, as the freed screen writes it (for a run that
    // timed out).
    std::function<std::string()> freeNowText;
    // The health score of the newest vitals sample, if any.
    std::function<std::optional<int>()> healthNow;
    std::function<void()> freeingStarted;
    std::function<void()> freeCompleted;
    std::function<void()> refreshDiskSizes;
};

// The one-shot free-up flow: the model enters its freeing phase, a ring
// fills over 2.2 s (30 ticks a second on an ease-in-out curve), the work
// runs off the main thread, and its outcome shows no sooner than 2.35 s
// after the start (slow work shows the moment it returns). The outcome goes
// into the freeing state, a gain above 0 GB of a cache run is audited, and
// the phase becomes freed. Work that has not returned 30 s after the start
// is given up: the screen says so with 0 GB and a late outcome is dropped,
// so the popover never stays on its freeing screen. One run at a time; a
// request during a run is ignored. Also keeps the health score taken before
// an emptying of the Trash and reports the change after it. Main thread.
class FreeFlowController : public QObject, public FreeFlowRunning, public FreeFlowHandoff {
    Q_OBJECT
public:
    FreeFlowController(VantryModel& model, FreeFlowControllerParts parts, QObject* parent = nullptr);
    ~FreeFlowController() override;

    void run(FreeKind kind, const QString& status, std::function<FreeOutcome()> work) override;

    void setPreActionHealth(std::optional<int> score) override { preActionHealth_ = score; }
    std::optional<int> takePreActionHealth() override { return std::exchange(preActionHealth_, std::nullopt); }
    // After 2 s, the score of the newest sample; a change is published.
    void reportHealthAfterAction(int scoreBefore) override;

    void setMotion(MotionAnimating* motion) { parts_.motion = motion; }
    bool ringRunning() const { return ringTimer_.has_value(); }

    // The ring's share at `t` = elapsed / 2.2 s.
    static double ringProgress(double t);

    static constexpr double kRingSeconds = 2.2;
    static constexpr double kOutcomeSeconds = 2.35;
    static constexpr double kTickSeconds = 1.0 / 30;
    static constexpr double kGiveUpSeconds = 30;
    static constexpr double kHealthSettleSeconds = 2;

private:
    void tick();
    void arrived(std::uint64_t run, FreeOutcome outcome);
    void show(std::uint64_t run, const FreeOutcome& outcome);
    void giveUp(std::uint64_t run);
    void animate(MotionKind kind, const std::function<void()>& body);
    void cancel(std::optional<SchedulerTimers::Handle>& handle);

    VantryModel& model_;
    FreeFlowControllerParts parts_;
    // Which run is current: an outcome or a wait of an earlier one does nothing.
    std::uint64_t run_ = 0;
    bool shown_ = true;
    FreeKind runKind_ = FreeKind::cache;
    double start_ = 0;
    std::optional<SchedulerTimers::Handle> ringTimer_;
    std::optional<SchedulerTimers::Handle> outcomeWait_;
    std::optional<SchedulerTimers::Handle> giveUpWait_;
    std::optional<int> preActionHealth_;
    Log log_{"memory"};
    // Last: the free-up's tools run on a pool and may read what made them.
    OwnedWork offMain_;
};

}  // namespace vantry
