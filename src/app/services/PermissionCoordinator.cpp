/*
 * Runs two separate lines of work from the event loop: permission asks and parked probes. An ask
 * goes from enqueue through startNextAsk and runAsk to settle, which answers its waiters and
 * starts the next one. A probe goes from runProbe onto the lane, where runLane awaits one
 * runParked after another. Both lines drop late answers the same way: a rising ticket is handed to
 * the work and to its time-out, and whichever returns first while that ticket is current decides
 * the outcome.
 */
#include "app/services/PermissionCoordinator.h"

#include "base/RawEnum.h"

#include <QMetaObject>

#include <utility>

namespace vantry {

PermissionCoordinator::PermissionCoordinator(Parts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    Q_ASSERT(parts_.timers);
}

PermissionCoordinator::~PermissionCoordinator() {
    // The timers are shared and may outlive this object, so pending time-outs are cancelled here.
    // The waiters are then resumed, since a caller suspended on one would otherwise never carry
    // on.
    if (timeoutTimer_) parts_.timers->cancel(*timeoutTimer_);
    if (laneLimitTimer_) parts_.timers->cancel(*laneLimitTimer_);
    for (auto& waiter : inFlightWaiters_)
        if (waiter) waiter->resume(PermissionStatus::notDetermined);
    for (auto& ask : queue_)
        for (auto& waiter : ask.waiters)
            if (waiter) waiter->resume(PermissionStatus::notDetermined);
    if (laneWaiter_) laneWaiter_->resume(false);
}

// The timers take fractional seconds: the default ask time-out of 60000 ms becomes 60.0, and the
// lane's limit of three becomes 180.0.
double PermissionCoordinator::seconds(std::chrono::milliseconds duration) const {
    return std::chrono::duration<double>(duration).count();
}

std::vector<PermissionID> PermissionCoordinator::queued() const {
    std::vector<PermissionID> ids;
    for (const auto& ask : queue_) ids.push_back(ask.id);
    return ids;
}

std::vector<std::string> PermissionCoordinator::parkedLabels() const {
    std::vector<std::string> labels;
    for (const auto& probe : parked_) labels.push_back(probe.label);
    return labels;
}

// MARK: - Asks

QCoro::Task<PermissionStatus> PermissionCoordinator::requestAndWait(PermissionID id) {
    auto waiter = std::make_shared<OnceResume<PermissionStatus>>();
    enqueue(id, waiter);
    auto answer = OnceResume<PermissionStatus>::wait(waiter);
    co_return co_await answer;
}

// A permission is held at most once across the flight and the queue. A repeated ask adds only its
// waiter, or nothing when it has none, so the user is not asked twice for one answer.
void PermissionCoordinator::enqueue(PermissionID id, Waiter waiter) {
    if (inFlight_ == id) {
        if (waiter) inFlightWaiters_.push_back(std::move(waiter));
        return;
    }
    for (auto& ask : queue_) {
        if (ask.id != id) continue;
        if (waiter) ask.waiters.push_back(std::move(waiter));
        return;
    }
    Ask ask{id, {}};
    if (waiter) ask.waiters.push_back(std::move(waiter));
    queue_.push_back(std::move(ask));
    startNextAsk();
}

void PermissionCoordinator::startNextAsk() {
    if (inFlight_ || queue_.empty()) return;
    Ask ask = std::move(queue_.front());
    queue_.pop_front();
    // Tickets start at 1, which leaves 0 free to mean that nothing is in flight.
    const std::int64_t ticket = ++lastTicket_;
    inFlight_ = ask.id;
    inFlightTicket_ = ticket;
    inFlightWaiters_ = std::move(ask.waiters);
    const PermissionID id = ask.id;
    log_.info("asking for {}", pub(rawValue(id)));

    QPointer self(this);
    // Both start once this call has returned, the way a new task would.
    QMetaObject::invokeMethod(
        this, [self, id, ticket] { runAsk(self, id, ticket); }, Qt::QueuedConnection);
    timeoutTimer_ = parts_.timers->startOnce(seconds(parts_.askTimeout), [self, id, ticket] {
        if (!self) return;
        self->log_.error("{} was never answered; releasing the ask queue", pub(rawValue(id)));
        self->settle(ticket, id, PermissionStatus::notDetermined);
    });
}

QCoro::Task<> PermissionCoordinator::runAsk(QPointer<PermissionCoordinator> self, PermissionID id,
                                            std::int64_t ticket) {
    if (!self) co_return;
    // Copied into the coroutine's frame, so the callback outlives the coordinator should that go
    // while the ask is suspended. With no callback the ask settles as notDetermined.
    Perform perform = self->parts_.perform;
    PermissionStatus status = PermissionStatus::notDetermined;
    if (perform) {
        auto asking = perform(id);
        status = co_await asking;
    }
    if (self) self->settle(ticket, id, status);
}

void PermissionCoordinator::settle(std::int64_t ticket, PermissionID id, PermissionStatus status) {
    // A late answer after its time-out, or a time-out after the answer.
    if (ticket != inFlightTicket_ || inFlight_ != id) return;
    if (timeoutTimer_) parts_.timers->cancel(*std::exchange(timeoutTimer_, std::nullopt));
    log_.info("{} settled {}", pub(rawValue(id)), pub(rawValue(status)));
    // The flight is cleared before the waiters are resumed and the next ask starts; startNextAsk
    // would return at once while inFlight_ is still set.
    auto waiters = std::exchange(inFlightWaiters_, {});
    inFlight_.reset();
    inFlightTicket_ = 0;
    // Each carries on from the event loop, in the order it joined.
    for (auto& waiter : waiters) waiter->resume(status);
    startNextAsk();
}

// MARK: - Parked probes

void PermissionCoordinator::runProbe(std::string label, Work work) {
    bool merged = false;
    // A label still parked keeps its place in line and takes the newer work: A, B, then A again
    // runs the second A first, then B. A probe the lane has already taken is no longer in this
    // list, so the same label is parked anew.
    for (auto& probe : parked_) {
        if (probe.label != label) continue;
        probe.work = std::move(work);
        merged = true;
        break;
    }
    if (!merged) parked_.push_back({label, std::move(work)});
    // A missing isOnboarded counts as not onboarded, so then only onboardingCompleted lets probes
    // run.
    if (!gateWasOpened_ && !(parts_.isOnboarded && parts_.isOnboarded())) {
        log_.notice("parked until onboarding completes: {}", pub(label));
        return;
    }
    startLane();
}

void PermissionCoordinator::onboardingCompleted() {
    gateWasOpened_ = true;
    log_.notice("onboarding complete; releasing {} parked probes", parked_.size());
    startLane();
}

void PermissionCoordinator::startLane() {
    if (laneRunning_ || parked_.empty()) return;
    // Set before the queued call rather than inside it, so a second probe submitted in the same
    // turn does not start a second lane.
    laneRunning_ = true;
    QPointer self(this);
    QMetaObject::invokeMethod(
        this, [self] { runLane(self); }, Qt::QueuedConnection);
}

QCoro::Task<> PermissionCoordinator::runLane(QPointer<PermissionCoordinator> self) {
    for (;;) {
        if (!self) co_return;
        // Asked again before each probe, because isOnboarded may have changed during the last one.
        // Probes left when the gate reads closed stay parked for a later startLane.
        if (!self->gateWasOpened_ && !(self->parts_.isOnboarded && self->parts_.isOnboarded())) break;
        if (self->parked_.empty()) break;
        ParkedProbe probe = std::move(self->parked_.front());
        self->parked_.pop_front();
        auto step = runParked(self, std::move(probe));
        co_await step;
    }
    if (self) self->laneRunning_ = false;
}

QCoro::Task<> PermissionCoordinator::runParked(QPointer<PermissionCoordinator> self, ParkedProbe probe) {
    if (!self) co_return;
    // The ticket and the waiter are in place before the work is queued, so even work that finishes
    // at once finds something to release.
    const std::int64_t ticket = ++self->laneTicket_;
    auto waiter = std::make_shared<OnceResume<bool>>();
    self->laneWaiter_ = waiter;
    const std::string label = probe.label;
    QMetaObject::invokeMethod(
        self.data(), [self, work = std::move(probe.work), ticket] { runWork(self, work, ticket); },
        Qt::QueuedConnection);
    self->laneLimitTimer_ =
        self->parts_.timers->startOnce(self->seconds(self->parts_.askTimeout * 3), [self, ticket, label] {
            if (!self) return;
            self->log_.error("{} has not returned; releasing the parked-probe lane", pub(label));
            self->releaseLane(ticket, false);
        });
    auto released = OnceResume<bool>::wait(waiter);
    const bool finished = co_await released;
    if (!self) co_return;
    // Reached after a finish and after the time-out alike; a limit left running would later log an
    // error for a probe that did return.
    if (self->laneLimitTimer_) self->parts_.timers->cancel(*std::exchange(self->laneLimitTimer_, std::nullopt));
    if (finished) self->log_.info("parked probe done: {}", pub(label));
}

QCoro::Task<> PermissionCoordinator::runWork(QPointer<PermissionCoordinator> self, Work work, std::int64_t ticket) {
    // Empty work counts as finished, so it does not hold the lane until its limit.
    if (work) {
        auto running = work();
        co_await running;
    }
    if (self) self->releaseLane(ticket, true);
}

void PermissionCoordinator::releaseLane(std::int64_t ticket, bool finished) {
    // With probe 1 timed out and probe 2 running, the late finish of 1 carries ticket 1 against a
    // current 2 and is dropped. Without this it would end the wait for probe 2.
    if (ticket != laneTicket_) return;
    // Taking the waiter out leaves null behind, so a finish and a time-out with the same ticket
    // resume it once.
    if (auto waiter = std::exchange(laneWaiter_, nullptr)) waiter->resume(finished);
}

}  // namespace vantry
