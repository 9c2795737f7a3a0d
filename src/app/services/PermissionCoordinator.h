#pragma once

#include "helper/services/OnceResume.h"
#include "base/SchedulerTimers.h"
#include "platform/Log.h"
#include "model/PermissionID.h"
#include "app/services/TCCProbeGating.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Keeps permission prompts from stacking and privacy probes from running
// before onboarding is over.
//
// Asks: one at a time, first in first out; an ask for a permission already in
// flight or in line joins it. Each ask carries a ticket; one that has not
// answered within the ask time-out (60 s) settles as notDetermined and the
// queue moves on, and its late answer is dropped. Every waiter is resumed
// exactly once.
//
// Probes: parked until onboarding completes (or `isOnboarded` already says
// so), then run one at a time in submission order on one lane, each allowed
// three ask time-outs before the lane moves on (the work itself is not
// stopped; its late finish is ignored).
//
// Time-outs run on the given timers (the event loop's one-shots, on the
// monotonic clock); every task holds the coordinator weakly. Main thread
// only; logs under "permissions".
class PermissionCoordinator final : public QObject, public TCCProbeGating {
    Q_OBJECT
public:
    using Waiter = std::shared_ptr<OnceResume<PermissionStatus>>;
    using Perform = std::function<QCoro::Task<PermissionStatus>(PermissionID)>;

    struct Parts {
        // Read only while the gate is closed.
        std::function<bool()> isOnboarded;
        // Carries out one ask and answers the status it ends with.
        Perform perform;
        std::shared_ptr<SchedulerTimers> timers;  // required
        std::chrono::milliseconds askTimeout{60'000};
    };

    explicit PermissionCoordinator(Parts parts, QObject* parent = nullptr);
    // Waiters still waiting are answered notDetermined (the lane: false).
    ~PermissionCoordinator() override;

    // Asks and suspends until the ask settles: what `perform` answered, or
    // notDetermined after the time-out.
    QCoro::Task<PermissionStatus> requestAndWait(PermissionID id);
    // Asks; a waiter, when given, is resumed with the answer.
    void enqueue(PermissionID id, Waiter waiter = nullptr);
    void runProbe(std::string label, Work work) override;
    // Opens the gate for good and releases the parked probes.
    void onboardingCompleted();

    // Read-outs.
    std::optional<PermissionID> inFlight() const { return inFlight_; }
    std::int64_t inFlightTicket() const { return inFlightTicket_; }
    std::int64_t lastTicket() const { return lastTicket_; }
    std::vector<PermissionID> queued() const;
    std::vector<std::string> parkedLabels() const;
    bool laneRunning() const { return laneRunning_; }
    bool gateWasOpened() const { return gateWasOpened_; }

private:
    struct Ask {
        PermissionID id;
        std::vector<Waiter> waiters;
    };
    struct ParkedProbe {
        std::string label;
        Work work;
    };

    double seconds(std::chrono::milliseconds duration) const;
    void startNextAsk();
    void settle(std::int64_t ticket, PermissionID id, PermissionStatus status);
    void startLane();
    void releaseLane(std::int64_t ticket, bool finished);
    static QCoro::Task<> runAsk(QPointer<PermissionCoordinator> self, PermissionID id, std::int64_t ticket);
    static QCoro::Task<> runLane(QPointer<PermissionCoordinator> self);
    static QCoro::Task<> runParked(QPointer<PermissionCoordinator> self, ParkedProbe probe);
    static QCoro::Task<> runWork(QPointer<PermissionCoordinator> self, Work work, std::int64_t ticket);

    Parts parts_;
    Log log_{"permissions"};

    std::deque<Ask> queue_;
    std::optional<PermissionID> inFlight_;
    std::vector<Waiter> inFlightWaiters_;
    std::int64_t inFlightTicket_ = 0;
    std::int64_t lastTicket_ = 0;
    std::optional<SchedulerTimers::Handle> timeoutTimer_;

    std::deque<ParkedProbe> parked_;
    bool laneRunning_ = false;
    std::shared_ptr<OnceResume<bool>> laneWaiter_;
    std::int64_t laneTicket_ = 0;
    std::optional<SchedulerTimers::Handle> laneLimitTimer_;
    bool gateWasOpened_ = false;
};

}  // namespace vantry
