/*
 * Drives a PermissionCoordinator through its queue of permission asks and its lane of probes, with
 * gates resolved by hand in place of the real work and a fake clock in place of real time-outs.
 * The fixture wires gates and clock into the coordinator; a test submits work, pumps the event
 * loop so that what was queued runs, then resolves a gate or advances the clock and pumps again.
 * Outcomes are read from the coordinator's state, the vectors its waiters fill, and the log. The
 * log is shared by the whole process, so it is emptied before each test.
 */
#include "base/RawEnum.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "platform/Log.h"
#include "app/services/PermissionCoordinator.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace vantry {
namespace permissionCoordinatorTest {
namespace {

using Status = PermissionStatus;

// Runs what the coordinator and its waiters queued on the event loop.
using test::pump;

// Repeated lines are kept, which lets a test count how often something was logged as well as
// whether it was.
std::vector<std::string> permissionLines() {
    std::vector<std::string> lines;
    for (const auto& record : Log::recent())
        if (record.category == "permissions") lines.push_back(record.message);
    return lines;
}

bool logged(const std::string& line) {
    // Held in a local because both iterators must come from one vector; two calls would give
    // iterators into two different temporaries.
    auto lines = permissionLines();
    return std::ranges::find(lines, line) != lines.end();
}

// Asks the test answers by hand: each perform waits until `answer`.
struct Asks {
    std::vector<PermissionID> performed;
    // Every perform of each permission, oldest first.
    std::map<PermissionID, std::vector<std::shared_ptr<OnceResume<Status>>>> open;

    // The gate is stored before the coroutine suspends, so `answer` can find it as soon as the
    // perform has started. Older gates stay in the list, which is what makes a late answer to a
    // timed-out ask possible.
    static QCoro::Task<Status> perform(Asks* asks, PermissionID id) {
        asks->performed.push_back(id);
        auto gate = std::make_shared<OnceResume<Status>>();
        asks->open[id].push_back(gate);
        auto answer = OnceResume<Status>::wait(gate);
        co_return co_await answer;
    }
    // Answers the latest perform of the permission, or the one at `index`.
    void answer(PermissionID id, Status status, std::optional<std::size_t> index = std::nullopt) {
        // `at` throws if the permission was never performed, so answering before the ask has
        // started fails the test. With two performs open the default index is 2 - 1 = 1, the newer
        // one; index 0 reaches the older.
        const auto& gates = open.at(id);
        gates.at(index.value_or(gates.size() - 1))->resume(status);
        pump();
    }
};

// Probe work the test finishes by hand; records when each one started.
struct Probes {
    std::vector<std::string> started;
    std::map<std::string, std::shared_ptr<OnceResume<bool>>> running;

    // `name` is taken by value so that the suspended coroutine owns its copy.
    static QCoro::Task<> run(Probes* probes, std::string name) {
        probes->started.push_back(name);
        auto gate = std::make_shared<OnceResume<bool>>();
        // A second start under the same name replaces the first gate, which could then no longer
        // be finished. Give work that is submitted again a name of its own, as "apps.startup-items
        // again" does.
        probes->running[name] = gate;
        auto done = OnceResume<bool>::wait(gate);
        co_await done;
    }
    // Builds a callable and starts nothing: `started` grows only once the coordinator calls it, so
    // it shows the real order of execution.
    TCCProbeGating::Work work(std::string name) {
        return [this, name] { return run(this, name); };
    }
    // Throws if the probe has not started. The pump lets the lane move on, so the next probe can
    // be finished straight after.
    void finish(const std::string& name) {
        running.at(name)->resume(true);
        pump();
    }
};

QCoro::Task<> count(int* runs) {
    ++*runs;
    co_return;
}

// `ask` discards the returned task, and a QCoro coroutine runs on without it. `into` must
// therefore outlive the wait; the coordinator is not touched after the suspension, so it may be
// destroyed meanwhile.
QCoro::Task<> collect(PermissionCoordinator* coordinator, PermissionID id, std::vector<Status>* into) {
    auto asking = coordinator->requestAndWait(id);
    into->push_back(co_await asking);
}

struct CoordinatorTest : ::testing::Test {
    void SetUp() override {
        test::ensureApp();
        // Lines left by an earlier test could otherwise satisfy `logged`.
        Log::clearRecent();
    }

    // Whatever still waits is let go, so no suspended work outlives the test.
    void TearDown() override {
        for (auto& [id, gates] : asks.open)
            for (auto& gate : gates) gate->resume(Status::notDetermined);
        // Gates a test has already resolved are resumed again here and above, so this relies on a
        // second resume having no effect.
        for (auto& [name, gate] : probes.running) gate->resume(false);
        coordinator.reset();
        pump();
    }

    // What each named waiter heard; it outlives every waiter.
    std::vector<Status>& heard(const std::string& waiter) { return answers[waiter]; }
    void ask(PermissionID id, const std::string& waiter) { collect(coordinator.get(), id, &heard(waiter)); }

    // `onboarded` is fixed for the coordinator's life, so after `make(false)` only
    // `onboardingCompleted` can open the gate. Each read is counted, to show when the coordinator
    // stops asking.
    PermissionCoordinator& make(bool onboarded = false) {
        PermissionCoordinator::Parts parts;
        parts.isOnboarded = [this, onboarded] {
            ++onboardedReads;
            return onboarded;
        };
        parts.perform = [this](PermissionID id) { return Asks::perform(&asks, id); };
        parts.timers = timers;
        coordinator = std::make_unique<PermissionCoordinator>(std::move(parts));
        return *coordinator;
    }

    // Shared with the coordinator, so a test can still advance the clock after the coordinator is
    // gone.
    std::shared_ptr<test::FakeSchedulerTimers> timers = std::make_shared<test::FakeSchedulerTimers>();
    Asks asks;
    Probes probes;
    int onboardedReads = 0;
    // A map keeps its elements in place when others are added, so references from `heard` and the
    // pointers held by waiters stay valid.
    std::map<std::string, std::vector<Status>> answers;
    // Declared last and so destroyed first: its callbacks use the members above.
    std::unique_ptr<PermissionCoordinator> coordinator;
};

TEST_F(CoordinatorTest, AsksRunOneAtATimeAndAsksForOnePermissionMerge) {
    make();
    auto& a1 = heard("a1");
    auto& a2 = heard("a2");
    auto& b1 = heard("b1");
    auto& b2 = heard("b2");
    auto& c1 = heard("c1");
    ask(PermissionID::fullDiskAccess, "a1");
    pump();
    ASSERT_EQ(asks.performed, std::vector{PermissionID::fullDiskAccess});
    EXPECT_EQ(coordinator->inFlightTicket(), 1);

    // "a2" joins the ask in flight and "b2" joins the queued "b1", so these four asks leave two
    // entries in the queue. In all, five waiters are served by three performs, with tickets 1 to
    // 3.
    ask(PermissionID::notifications, "b1");
    ask(PermissionID::inputMonitoring, "c1");
    ask(PermissionID::fullDiskAccess, "a2");
    ask(PermissionID::notifications, "b2");
    coordinator->enqueue(PermissionID::fullDiskAccess);  // no waiter, in flight: dropped
    pump();
    EXPECT_EQ(coordinator->queued(), (std::vector{PermissionID::notifications, PermissionID::inputMonitoring}));
    EXPECT_EQ(asks.performed.size(), 1u);

    asks.answer(PermissionID::fullDiskAccess, Status::granted);
    EXPECT_EQ(a1, std::vector{Status::granted});
    EXPECT_EQ(a2, std::vector{Status::granted});
    EXPECT_EQ(coordinator->inFlight(), PermissionID::notifications);
    EXPECT_EQ(coordinator->inFlightTicket(), 2);

    asks.answer(PermissionID::notifications, Status::denied);
    EXPECT_EQ(b1, std::vector{Status::denied});
    EXPECT_EQ(b2, std::vector{Status::denied});
    asks.answer(PermissionID::inputMonitoring, Status::notDetermined);
    EXPECT_EQ(c1, std::vector{Status::notDetermined});

    EXPECT_EQ(asks.performed, (std::vector{PermissionID::fullDiskAccess, PermissionID::notifications,
                                           PermissionID::inputMonitoring}));
    EXPECT_EQ(coordinator->inFlight(), std::nullopt);
    // Ticket 0 means no ask is in flight; `lastTicket` keeps the highest number given out.
    EXPECT_EQ(coordinator->inFlightTicket(), 0);
    EXPECT_EQ(coordinator->lastTicket(), 3);
    EXPECT_TRUE(logged("asking for notifications"));
    EXPECT_TRUE(logged("notifications settled denied"));
    // Nothing waits on a time-out any more.
    EXPECT_EQ(timers->onceCount(), 0u);
}

TEST_F(CoordinatorTest, AnUnansweredAskTimesOutOnceAndItsLateAnswerIsDropped) {
    make();
    auto& first = heard("first");
    auto& again = heard("again");
    auto& other = heard("other");
    ask(PermissionID::appManagement, "first");
    pump();

    // The two steps bracket the limit: still waiting at 59.9 seconds, released at 60.
    timers->advance(59.9);
    pump();
    EXPECT_TRUE(first.empty());
    timers->advance(0.1);
    pump();
    EXPECT_EQ(first, std::vector{Status::notDetermined});
    EXPECT_TRUE(logged("appManagement was never answered; releasing the ask queue"));
    EXPECT_EQ(coordinator->inFlight(), std::nullopt);

    // Asked again: the same permission in flight under a new ticket.
    ask(PermissionID::appManagement, "again");
    // Queued behind the second ask, so that settling that ask shows as a change of `inFlight`.
    ask(PermissionID::automation, "other");
    pump();
    EXPECT_EQ(coordinator->inFlightTicket(), 2);
    ASSERT_EQ(asks.open.at(PermissionID::appManagement).size(), 2u);

    // The first perform answers late: no waiter hears it, the ask in flight stays.
    asks.answer(PermissionID::appManagement, Status::granted, 0);
    EXPECT_EQ(first, std::vector{Status::notDetermined});
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(coordinator->inFlight(), PermissionID::appManagement);
    EXPECT_EQ(coordinator->inFlightTicket(), 2);

    // An answer just before the time-out settles it; the time-out then does nothing.
    timers->advance(59);
    asks.answer(PermissionID::appManagement, Status::denied);
    EXPECT_EQ(again, std::vector{Status::denied});
    EXPECT_EQ(coordinator->inFlight(), PermissionID::automation);
    // The clock is now 64 seconds past the start of the second ask, beyond its limit, but only 5
    // seconds into the automation ask, so "other" must still be waiting.
    timers->advance(5);
    pump();
    EXPECT_EQ(again, std::vector{Status::denied});
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(std::ranges::count(permissionLines(), "appManagement was never answered; releasing the ask queue"), 1);
}

TEST_F(CoordinatorTest, ProbesWaitForOnboardingThenRunOneAfterAnotherInOrder) {
    make(/*onboarded=*/false);
    int replacedRuns = 0;
    // This work counts its runs and needs no gate, so `replacedRuns` would show it if it ran
    // despite being replaced.
    coordinator->runProbe("apps.startup-items", [&replacedRuns] { return count(&replacedRuns); });
    coordinator->runProbe("overview.slow-readings", probes.work("overview.slow-readings"));
    // Same label: the newer work takes the older one's place in line.
    coordinator->runProbe("apps.startup-items", probes.work("apps.startup-items"));
    pump();
    EXPECT_TRUE(probes.started.empty());
    EXPECT_EQ(coordinator->parkedLabels(), (std::vector<std::string>{"apps.startup-items", "overview.slow-readings"}));
    EXPECT_TRUE(logged("parked until onboarding completes: overview.slow-readings"));

    coordinator->onboardingCompleted();
    pump();
    EXPECT_TRUE(logged("onboarding complete; releasing 2 parked probes"));
    // Both probes were released, but the second may not start until the first finishes.
    EXPECT_EQ(probes.started, std::vector<std::string>{"apps.startup-items"});
    EXPECT_EQ(replacedRuns, 0);

    // Submitted while the lane is busy: after those already parked, on the same lane.
    coordinator->runProbe("notifications.first-ask", probes.work("notifications.first-ask"));
    // The label now running is parked anew and runs again later.
    coordinator->runProbe("apps.startup-items", probes.work("apps.startup-items again"));
    pump();
    EXPECT_EQ(probes.started.size(), 1u);

    probes.finish("apps.startup-items");
    EXPECT_TRUE(logged("parked probe done: apps.startup-items"));
    probes.finish("overview.slow-readings");
    probes.finish("notifications.first-ask");
    probes.finish("apps.startup-items again");
    EXPECT_EQ(probes.started, (std::vector<std::string>{"apps.startup-items", "overview.slow-readings",
                                                        "notifications.first-ask", "apps.startup-items again"}));
    EXPECT_FALSE(coordinator->laneRunning());
    // Once the gate is open it is never asked again.
    const int reads = onboardedReads;
    coordinator->runProbe("later", probes.work("later"));
    pump();
    EXPECT_EQ(probes.started.back(), "later");
    EXPECT_EQ(onboardedReads, reads);
}

TEST_F(CoordinatorTest, AProbeThatNeverReturnsHoldsTheLaneForThreeAskTimeOuts) {
    make(/*onboarded=*/true);  // a returning user: no gate to open
    coordinator->runProbe("stuck", probes.work("stuck"));
    coordinator->runProbe("next", probes.work("next"));
    pump();
    EXPECT_EQ(probes.started, std::vector<std::string>{"stuck"});
    // Three time-outs of 60 seconds make 180: at 179 the lane is still held, and one second more
    // releases it.
    timers->advance(179);
    pump();
    EXPECT_EQ(probes.started.size(), 1u);
    timers->advance(1);
    pump();
    EXPECT_TRUE(logged("stuck has not returned; releasing the parked-probe lane"));
    EXPECT_EQ(probes.started, (std::vector<std::string>{"stuck", "next"}));

    // The stalled work finishing now releases nothing: "next" still holds the lane.
    probes.finish("stuck");
    EXPECT_TRUE(coordinator->laneRunning());
    // A probe that was given up on is not logged as done, even when it finishes later.
    EXPECT_FALSE(logged("parked probe done: stuck"));
    probes.finish("next");
    EXPECT_FALSE(coordinator->laneRunning());
    EXPECT_TRUE(logged("parked probe done: next"));
}

// The gate opens even with no probe to release, and the lane must not be left marked as running.
TEST_F(CoordinatorTest, OpeningTheGateWithNothingParkedStartsNoLane) {
    make();
    coordinator->onboardingCompleted();
    pump();
    EXPECT_TRUE(coordinator->gateWasOpened());
    EXPECT_FALSE(coordinator->laneRunning());
    EXPECT_TRUE(logged("onboarding complete; releasing 0 parked probes"));
}

TEST_F(CoordinatorTest, WaitersOfACoordinatorThatIsGoneHearNotDetermined) {
    make();
    auto& inFlight = heard("in flight");
    auto& queued = heard("queued");
    ask(PermissionID::notifications, "in flight");
    ask(PermissionID::privilegedHelper, "queued");
    pump();
    // Neither ask has been answered, so destroying the coordinator is what must settle both
    // waiters, the one in flight and the one still queued.
    coordinator.reset();
    pump();
    EXPECT_EQ(inFlight, std::vector{Status::notDetermined});
    EXPECT_EQ(queued, std::vector{Status::notDetermined});
    // Its time-out went with it.
    timers->advance(120);
    pump();
    // 120 seconds is twice the ask's limit; a time-out that survived would have added a second
    // answer.
    EXPECT_EQ(inFlight.size(), 1u);
}

}  // namespace
}  // namespace permissionCoordinatorTest
}  // namespace vantry
