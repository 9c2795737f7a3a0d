#include "app/services/FreeFlowController.h"

#include "app/services/VantryModel.h"
#include "base/services/BackgroundLane.h"
#include "base/services/EventLoopTimers.h"
#include "model/AuditLog.h"
#include "monitoring/HealthScore.h"
#include "monitoring/services/FreeingState.h"
#include "system/services/VitalsState.h"
#include "ui/ValueFormatting.h"

#include <QCoro/QCoroTask>

#include <chrono>

namespace vantry {

namespace {

double monotonicNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QCoro::Task<> runInBackground(OwnedWork& offMain, std::function<FreeOutcome()> work,
                              std::function<void(FreeOutcome)> done) {
    auto pending = offMain.run(QualityOfService::userInitiated, std::move(work));
    FreeOutcome outcome = co_await pending;
    done(std::move(outcome));
}

}  // namespace

FreeFlowController::FreeFlowController(VantryModel& model, FreeFlowControllerParts parts, QObject* parent)
    : QObject(parent), model_(model), parts_(std::move(parts)) {
    if (!parts_.timers) parts_.timers = std::make_shared<EventLoopTimers>();
    if (!parts_.clock) parts_.clock = monotonicNow;
    if (!parts_.runWork) {
        parts_.runWork = [this](std::function<FreeOutcome()> work, std::function<void(FreeOutcome)> done) {
            runInBackground(offMain_, std::move(work), std::move(done));
        };
    }
    if (!parts_.healthNow) {
        QPointer<VantryModel> owner(&model);
        parts_.healthNow = [owner]() -> std::optional<int> {
            if (!owner || owner->vitals().history().health.empty()) return std::nullopt;
            return HealthScore::compute(owner->vitals().now()).value;
        };
    }
}

FreeFlowController::~FreeFlowController() {
    cancel(ringTimer_);
    cancel(outcomeWait_);
    cancel(giveUpWait_);
}

double FreeFlowController::ringProgress(double t) {
    if (t <= 0) return 0;
    if (t < 0.5) return 2 * t * t;
    if (t < 1) return 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
    return 1;
}

void FreeFlowController::cancel(std::optional<SchedulerTimers::Handle>& handle) {
    if (handle) parts_.timers->cancel(*handle);
    handle.reset();
}

void FreeFlowController::animate(MotionKind kind, const std::function<void()>& body) {
    if (parts_.motion) {
        parts_.motion->animate(kind, body);
    } else {
        body();
    }
}

void FreeFlowController::run(FreeKind kind, const QString& status, std::function<FreeOutcome()> work) {
    if (model_.phase() == Phase::freeing) return;
    model_.setKind(kind);
    model_.freeing().setProgress(0);
    model_.freeing().setSub(status);
    animate(MotionKind::quick, [this] { model_.setPhase(Phase::freeing); });
    if (parts_.freeingStarted) parts_.freeingStarted();

    const std::uint64_t run = ++run_;
    shown_ = false;
    runKind_ = kind;
    start_ = parts_.clock();
    cancel(ringTimer_);
    cancel(outcomeWait_);
    cancel(giveUpWait_);
    QPointer<FreeFlowController> self(this);
    ringTimer_ = parts_.timers->startRepeating(kTickSeconds, 0, [self] {
        if (self) self->tick();
    });
    giveUpWait_ = parts_.timers->startOnce(kGiveUpSeconds, [self, run] {
        if (self) self->giveUp(run);
    });
    parts_.runWork(std::move(work), [self, run](FreeOutcome outcome) {
        if (self) self->arrived(run, std::move(outcome));
    });
}

void FreeFlowController::tick() {
    const double t = (parts_.clock() - start_) / kRingSeconds;
    model_.freeing().setProgress(ringProgress(t));
    if (t >= 1) cancel(ringTimer_);
}

void FreeFlowController::arrived(std::uint64_t run, FreeOutcome outcome) {
    if (run != run_ || shown_) {
        log_.notice("a free-up's work returned after its screen had moved on; its outcome is dropped");
        return;
    }
    const double wait = kOutcomeSeconds - (parts_.clock() - start_);
    if (wait <= 0) {
        show(run, outcome);
        return;
    }
    QPointer<FreeFlowController> self(this);
    outcomeWait_ = parts_.timers->startOnce(wait, [self, run, outcome] {
        if (self) self->show(run, outcome);
    });
}

void FreeFlowController::giveUp(std::uint64_t run) {
    giveUpWait_.reset();
    if (run != run_ || shown_) return;
    log_.error("a free-up's work had not returned {} s after it started; its screen shows that nothing was measured",
               static_cast<int>(kGiveUpSeconds));
    FreeOutcome outcome;
    outcome.title = "Still working on it";
    outcome.hold = "The memory check is taking longer than it should, so nothing was measured this time.";
    outcome.freeNow = parts_.freeNowText ? parts_.freeNowText() : std::string();
    outcome.auditLabel = "timed-out";
    outcome.gb = 0;
    show(run, outcome);
}

void FreeFlowController::show(std::uint64_t run, const FreeOutcome& outcome) {
    if (run != run_ || shown_) return;
    shown_ = true;
    outcomeWait_.reset();
    cancel(giveUpWait_);
    FreeingState& freeing = model_.freeing();
    freeing.setFreedTitle(QString::fromStdString(outcome.title));
    freeing.setFreedMeasuredGB(outcome.gb);
    freeing.setFreedFreeNow(QString::fromStdString(outcome.freeNow));
    freeing.setFreedHold(QString::fromStdString(outcome.hold));
    QStringList ended;
    for (const EndedProcess& process : outcome.ended) {
        ended << QString::fromStdString(process.name + " \u00b7 " + formatSizeGB(process.memoryGB));
    }
    freeing.setFreedEnded(std::move(ended));
    // What was ended is recorded even when the memory did not move yet.
    if ((outcome.gb > 0 || !outcome.ended.empty()) && runKind_ == FreeKind::cache && parts_.audit) {
        parts_.audit->record("free-memory", outcome.auditLabel, outcome.recordedGB(), false,
                             endedProcessesDetail(outcome.ended));
    }
    animate(MotionKind::relaxed, [this] { model_.setPhase(Phase::freed); });
    if (parts_.freeCompleted) parts_.freeCompleted();
    if (model_.kind() == FreeKind::disk && parts_.refreshDiskSizes) parts_.refreshDiskSizes();
}

void FreeFlowController::reportHealthAfterAction(int scoreBefore) {
    QPointer<FreeFlowController> self(this);
    parts_.timers->startOnce(kHealthSettleSeconds, [self, scoreBefore] {
        if (!self) return;
        const std::optional<int> now = self->parts_.healthNow();
        if (now && *now != scoreBefore) self->model_.freeing().setHealthDelta(*now - scoreBefore);
    });
}

}  // namespace vantry
