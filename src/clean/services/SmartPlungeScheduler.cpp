/*
 * Runs a handler on a coarse repeating or single-shot timer and signals when it has finished.
 * start() stores the handler and arms the timer, each timeout goes through fire() to run(), and
 * stop(), which the destructor also calls, disarms the timer and drops the handler.
 */
#include "clean/services/SmartPlungeScheduler.h"

#include "clean/CleanLog.h"
#include "platform/Log.h"

#include <QPointer>

#include <cmath>
#include <limits>

namespace vantry {

SmartPlungeScheduler::SmartPlungeScheduler(SmartPlungeActivityPlan plan, QObject* parent)
    : QObject(parent), plan_(std::move(plan)) {
    // The activity may move by its tolerance; a very coarse timer lets the
    // system batch the wake with others.
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

SmartPlungeScheduler::~SmartPlungeScheduler() { stop(); }

void SmartPlungeScheduler::start(Handler handler) {
    if (registered_) return;
    registered_ = true;
    handler_ = std::move(handler);
    // Clamped to what QTimer's int takes: 1800 s gives 1800000 ms, and zero gives 1 ms.
    const double milliseconds = std::clamp(plan_.intervalSeconds * 1000.0, 1.0,
                                           double(std::numeric_limits<int>::max()));
    timer_.setSingleShot(!plan_.repeats);
    timer_.start(static_cast<int>(milliseconds));
    cleanLog().info("verid evoruv activity registered: {}, every {}s \u00B1{}s", pub(plan_.identifier),
                    pub(std::llround(plan_.intervalSeconds)), pub(std::llround(plan_.toleranceSeconds)));
}

void SmartPlungeScheduler::stop() {
    if (!registered_) return;
    registered_ = false;
    timer_.stop();
    handler_ = nullptr;
    cleanLog().info("verid evoruv activity invalidated");
}

QCoro::Task<> SmartPlungeScheduler::fire() { return run(QPointer(this), handler_); }

// Static, with the handler held by value, so a wake in flight outlives stop() or the scheduler
// itself; the QPointer then skips the signal.
QCoro::Task<> SmartPlungeScheduler::run(QPointer<SmartPlungeScheduler> self, Handler handler) {
    if (handler) {
        auto work = handler();
        co_await work;
    }
    if (self) emit self->activityFinished();
}

}  // namespace vantry
