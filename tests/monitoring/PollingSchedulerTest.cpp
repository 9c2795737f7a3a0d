/*
 * Drives a polling scheduler first with a hand-moved clock and finally with real event loop
 * timers. The fixture shares one fake clock and one visibility flag with its scheduler, so a test
 * starts a job list, advances the clock and reads which fires became ticks. A fire is a timer
 * going off; a tick is the job's work, which a stride may hold back while the UI is hidden.
 * Starting again replaces the earlier list with its timers, counts and waiting launch fires.
 */
#include "FakeSchedulerTimers.h"
#include "monitoring/PollingScheduler.h"
#include "base/services/EventLoopTimers.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vantry {
namespace pollingSchedulerTest {
namespace {

using test::FakeSchedulerTimers;

// Builds a job whose tick records the job's fire count, or 0 when no counts are given. The vectors
// are held by pointer and read when the tick runs, so both must outlive the scheduler's use of the
// job.
PollingScheduler::Job job(std::string name, double interval, int stride, std::vector<long>* ticks,
                          const std::vector<long>* counts = nullptr, std::size_t index = 0) {
    PollingScheduler::Job j;
    j.name = std::move(name);
    j.interval = interval;
    j.tolerance = interval / 10;
    j.hiddenStride = stride;
    // The size is checked at each tick because the counts vector may still be empty when its
    // address is taken, before start fills it.
    j.tick = [ticks, counts, index] { ticks->push_back(counts && index < counts->size() ? (*counts)[index] : 0); };
    return j;
}

struct SchedulerFixture : ::testing::Test {
    std::shared_ptr<FakeSchedulerTimers> clock = std::make_shared<FakeSchedulerTimers>();
    bool visible = false;
    // The closure reads the flag on each call, so a test can show or hide the UI between two
    // advances without a restart.
    PollingScheduler scheduler{clock, [this] { return visible; }};
};

TEST_F(SchedulerFixture, ANewSchedulerIsIdle) {
    PollingScheduler fresh(clock);
    EXPECT_FALSE(fresh.isRunning());
    EXPECT_FALSE(fresh.startedAt().has_value());
    EXPECT_TRUE(fresh.jobs().empty());
    EXPECT_TRUE(fresh.isUIVisible());
}

TEST_F(SchedulerFixture, StrideThinsHiddenFiresAndCountsEveryFire) {
    std::vector<long> ticks;
    scheduler.start({job("sensors", 1, 5, &ticks, &scheduler.fireCounts(), 0)});
    ASSERT_TRUE(scheduler.isRunning());
    EXPECT_EQ(clock->repeatingCount(), 1u);
    EXPECT_NEAR(clock->timers().begin()->second.tolerance, 0.1, 1e-12);

    clock->advance(15);
    // The count goes up before the tick runs, so the recorded values are the multiples of 5
    // themselves and not 4, 9 and 14.
    EXPECT_EQ(ticks, (std::vector<long>{5, 10, 15}));

    // Visible: every fire ticks; the count is not reset by the change.
    ticks.clear();
    visible = true;
    clock->advance(3);
    EXPECT_EQ(ticks, (std::vector<long>{16, 17, 18}));
    visible = false;
    ticks.clear();
    clock->advance(2);
    // The two hidden fires are numbers 19 and 20, and only 20 is a multiple of 5.
    EXPECT_EQ(ticks, (std::vector<long>{20}));
}

TEST_F(SchedulerFixture, StridesBelowTwoTickOnEveryFireWithoutAskingVisibility) {
    int asked = 0;
    scheduler.isUIVisible = [&] { ++asked; return false; };
    for (int stride : {-3, 0, 1}) {
        std::vector<long> ticks;
        scheduler.start({job("vitals", 2, stride, &ticks)});
        clock->advance(6);
        // Six seconds at an interval of two give three fires, and each of them ticks.
        EXPECT_EQ(ticks.size(), 3u) << stride;
    }
    EXPECT_EQ(asked, 0);
}

TEST_F(SchedulerFixture, StrideSixWithUIShownFromFireEightToTen) {
    std::vector<long> ticks;
    scheduler.start({job("bin", 1, 6, &ticks, &scheduler.fireCounts(), 0)});
    clock->advance(7);
    visible = true;
    clock->advance(3);
    visible = false;
    clock->advance(8);
    // Hidden fires 1 to 7 tick at 6, the shown fires 8, 9 and 10 all tick, and hidden fires 11 to
    // 18 tick at 12 and 18.
    EXPECT_EQ(ticks, (std::vector<long>{6, 8, 9, 10, 12, 18}));
}

TEST_F(SchedulerFixture, LaunchFireRunsAfterStartReturnsAndDoesNotCount) {
    std::vector<long> ticks;
    auto j = job("memory", 10, 3, &ticks, &scheduler.fireCounts(), 0);
    j.firesAtLaunch = true;
    j.launchDelay = 0;
    scheduler.start({j});
    EXPECT_TRUE(ticks.empty());  // not inside start
    EXPECT_EQ(scheduler.launchFireCount(), 1u);
    clock->advance(0);
    ASSERT_EQ(ticks.size(), 1u);  // even with no UI
    EXPECT_EQ(scheduler.fireCounts()[0], 0);
    clock->advance(30);
    // The leading 0 is the launch fire. Thirty seconds then bring fires 1, 2 and 3, and stride 3
    // lets only the last through.
    EXPECT_EQ(ticks, (std::vector<long>{0, 3}));
}

TEST_F(SchedulerFixture, NegativeLaunchDelayMeansNoWaitAndLaunchFireCanDoubleUp) {
    std::vector<long> ticks;
    auto j = job("overview", 1, 1, &ticks);
    j.firesAtLaunch = true;
    j.launchDelay = -5;
    scheduler.start({j});
    clock->advance(1);
    EXPECT_EQ(ticks.size(), 2u);  // launch fire and the first timer fire
}

TEST_F(SchedulerFixture, RestartCancelsPendingLaunchFiresAndOldTimers) {
    std::vector<long> first, second;
    auto a = job("overviewSlow", 3600, 1, &first);
    a.firesAtLaunch = true;
    a.launchDelay = 30;
    scheduler.start({a, job("process", 10, 1, &first)});
    EXPECT_EQ(clock->repeatingCount(), 2u);
    clock->advance(10);
    // Only the ten-second job has ticked; the other one's launch fire is still waiting for second
    // 30.
    EXPECT_EQ(first.size(), 1u);

    scheduler.start({job("vitals", 2, 1, &second)});
    EXPECT_EQ(clock->repeatingCount(), 1u);
    EXPECT_EQ(clock->onceCount(), 0u);
    EXPECT_EQ(scheduler.fireCounts(), (std::vector<long>{0}));
    clock->advance(40);
    EXPECT_EQ(first.size(), 1u);  // the launch fire never ran
    // Forty seconds at an interval of two make 20 ticks, and the span also passes the moment the
    // cancelled launch fire was set for.
    EXPECT_EQ(second.size(), 20u);
}

TEST_F(SchedulerFixture, StartWithAnEmptyListStopsEverything) {
    std::vector<long> ticks;
    auto a = job("heartbeat", 1, 1, &ticks);
    a.firesAtLaunch = true;
    a.launchDelay = 5;
    scheduler.start({a});
    scheduler.start({});
    EXPECT_FALSE(scheduler.isRunning());
    EXPECT_EQ(scheduler.timerCount(), 0u);
    EXPECT_EQ(scheduler.launchFireCount(), 0u);
    // The start time stays set even though nothing runs, so it cannot stand in for isRunning.
    EXPECT_TRUE(scheduler.startedAt().has_value());
    clock->advance(10);
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(clock->timers().empty());
}

TEST_F(SchedulerFixture, FireBeyondTheListOrAfterTheSchedulerIsGoneDoesNothing) {
    std::vector<long> ticks;
    scheduler.start({job("a", 1, 1, &ticks)});
    scheduler.fire(7);
    EXPECT_TRUE(ticks.empty());

    auto other = std::make_shared<FakeSchedulerTimers>();
    std::vector<long> orphanTicks;
    {
        PollingScheduler shortLived(other);
        auto j = job("b", 1, 1, &orphanTicks);
        j.firesAtLaunch = true;
        shortLived.start({j});
    }
    // The timers object outlives the scheduler here, so a callback left behind in it would still
    // run and show up as a tick.
    other->advance(5);
    EXPECT_TRUE(orphanTicks.empty());
}

TEST(EventLoopTimersTest, RepeatingAndOneShotTimersRunOnTheEventLoop) {
    test::ensureApp();
    auto timers = std::make_shared<EventLoopTimers>();
    PollingScheduler scheduler(timers, [] { return false; });
    int fast = 0, launch = 0;
    PollingScheduler::Job a;
    a.name = "fast";
    a.interval = 0.01;
    a.tolerance = 0.001;
    a.tick = [&] { ++fast; };
    PollingScheduler::Job b;
    b.name = "late";
    b.interval = 3600;
    b.firesAtLaunch = true;
    b.launchDelay = 0.02;
    b.tick = [&] { ++launch; };
    scheduler.start({a, b});
    // Even on the real event loop nothing ticks inside start; the loop has to turn first.
    EXPECT_EQ(launch, 0);
    QElapsedTimer elapsed;
    elapsed.start();
    while ((fast < 3 || launch < 1) && elapsed.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(fast, 3);
    EXPECT_EQ(launch, 1);
    scheduler.start({});
    // Processing events for another 60 milliseconds, six intervals of the fast job, would reveal a
    // timer that survived the empty start.
    int before = fast;
    elapsed.restart();
    while (elapsed.elapsed() < 60) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(fast, before);
    EXPECT_EQ(timers->activeCount(), 0u);
}

}  // namespace
}  // namespace pollingSchedulerTest
}  // namespace vantry
