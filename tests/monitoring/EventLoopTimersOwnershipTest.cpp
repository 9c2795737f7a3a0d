// The event-loop timers free what they made without waiting for an event
// loop: the app's last owner goes after its loop has ended, when nothing
// handed to the loop would ever be freed.
#include "base/services/EventLoopTimers.h"
#include "monitoring/PollingScheduler.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantry {
namespace eventLoopTimersOwnershipTest {
namespace {

// The timers made and not freed since the test began.
struct InMemory {
    std::size_t before = EventLoopTimers::timersInMemory();
    long now() const { return static_cast<long>(EventLoopTimers::timersInMemory()) - static_cast<long>(before); }
};

void turnLoopUntil(const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(EventLoopTimersOwnership, ACancelledTimerIsFreedAtOnceWithNoLoopTurning) {
    test::ensureApp();
    InMemory made;
    EventLoopTimers timers;
    auto repeating = timers.startRepeating(3600, 60, [] {});
    auto once = timers.startOnce(3600, [] {});
    auto precise = timers.startRepeating(3600, 0, [] {});
    EXPECT_EQ(made.now(), 3);
    timers.cancel(repeating);
    EXPECT_EQ(made.now(), 2);
    timers.cancel(once);
    timers.cancel(precise);
    EXPECT_EQ(made.now(), 0);
    EXPECT_EQ(timers.activeCount(), 0u);
    // A handle cancelled twice, or never made, changes nothing.
    timers.cancel(repeating);
    timers.cancel(9999);
    EXPECT_EQ(made.now(), 0);
}

TEST(EventLoopTimersOwnership, WhatTheOwnersEndFindsIsFreedAndNeverFires) {
    test::ensureApp();
    InMemory made;
    int fires = 0;
    {
        EventLoopTimers timers;
        timers.startRepeating(0.001, 0, [&] { ++fires; });
        timers.startOnce(0.001, [&] { ++fires; });
        EXPECT_EQ(made.now(), 2);
    }
    EXPECT_EQ(made.now(), 0);
    const int atEnd = fires;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(fires, atEnd);
}

TEST(EventLoopTimersOwnership, ATimerEndedFromItsOwnCallbackStopsAndGoesWithItsOwner) {
    test::ensureApp();
    struct Case {
        const char* name;
        bool repeating;
    } cases[] = {{"a repeating timer that cancels itself", true}, {"a one-shot that fires", false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        InMemory made;
        int fires = 0;
        {
            auto timers = std::make_unique<EventLoopTimers>();
            std::optional<SchedulerTimers::Handle> handle;
            auto action = [&] {
                ++fires;
                if (entry.repeating) timers->cancel(*handle);
            };
            handle = entry.repeating ? timers->startRepeating(0.001, 0, action) : timers->startOnce(0.001, action);
            turnLoopUntil([&] { return fires > 0; });
            ASSERT_EQ(fires, 1);
            // Freed once its callback has returned; without a loop turn, by its owner.
            timers.reset();
            EXPECT_EQ(made.now(), 0);
        }
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(fires, 1);
    }
}

// The quit's step: every job and launch fire ends, and what they ran on is freed.
TEST(EventLoopTimersOwnership, AStoppedSchedulerLeavesNoTimerAndTicksNoMore) {
    test::ensureApp();
    InMemory made;
    auto timers = std::make_shared<EventLoopTimers>();
    PollingScheduler scheduler(timers, [] { return true; });
    int ticks = 0;
    std::vector<PollingScheduler::Job> jobs;
    for (double interval : {0.005, 0.01}) {
        PollingScheduler::Job job;
        job.name = "job";
        job.interval = interval;
        job.tolerance = interval / 5;
        job.firesAtLaunch = true;
        job.launchDelay = 3600;
        job.tick = [&] { ++ticks; };
        jobs.push_back(std::move(job));
    }
    scheduler.start(std::move(jobs));
    EXPECT_EQ(made.now(), 4);
    turnLoopUntil([&] { return ticks >= 2; });
    ASSERT_GE(ticks, 2);

    scheduler.stop();
    EXPECT_FALSE(scheduler.isRunning());
    EXPECT_EQ(scheduler.timerCount(), 0u);
    EXPECT_EQ(scheduler.launchFireCount(), 0u);
    EXPECT_EQ(made.now(), 0);
    const int atStop = ticks;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 40) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(ticks, atStop);
    EXPECT_EQ(scheduler.jobs().size(), 2u);
}

}  // namespace
}  // namespace eventLoopTimersOwnershipTest
}  // namespace vantry
