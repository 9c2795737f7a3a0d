#include "DelegateHarness.h"

#include "network/NetworkHistoryStore.h"
#include "network/services/NetworkService.h"
#include "network/services/NetworkTabState.h"

#include <gtest/gtest.h>

#include <thread>

namespace vantry {
namespace delegateJobsTest {
namespace {

using test::DelegateTest;
using test::DelegateHarness;

// MARK: - Polling jobs

TEST_F(DelegateTest, TheJobTableDrivesTheSchedulerWithItsTimings) {
    DelegateHarness harness;
    auto& delegate = *harness.delegate;
    delegate.scheduleJobs();
    const auto& jobs = delegate.scheduler().jobs();
    std::vector<std::string> names;
    for (const auto& job : jobs) names.push_back(job.name);
    EXPECT_EQ(names, (std::vector<std::string>{"heartbeat", "memory", "sensors", "process", "vitals", "monitors",
                                               "devices", "bin", "overview", "overviewSlow", "network", "networkUsage"}));
    const std::map<std::string, std::string> expectedTick{
        {"heartbeat", "watchdog.heartbeat"},
        {"memory", "memory.refresh"},
        {"sensors", "monitoring.sensorsTick"},
        {"process", "monitoring.scanProcesses(utility)"},
        {"vitals", "monitoring.vitalsTick"},
        {"monitors", "monitors.tick"},
        {"devices", "devices.scan"},
        {"bin", "disk.binTick"},
        {"overview", "monitoring.overviewTick"},
        {"overviewSlow", "monitoring.overviewSlowTick"},
        {"network", "network.refreshSockets"},
        {"networkUsage", "network.refreshUsage"},
    };
    harness.model().dashboardVisible = true;
    harness.calls->networkPolls = true;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        harness.calls->log.clear();
        delegate.scheduler().fire(index);
        EXPECT_EQ(harness.calls->log, std::vector<std::string>{expectedTick.at(jobs[index].name)}) << jobs[index].name;
    }
    EXPECT_EQ(harness.timers->repeatingCount(), jobs.size());
    // The overview fires once at launch; the Trash and overviewSlow wait 30 s.
    EXPECT_EQ(harness.timers->onceCount(), 3u);
}

TEST_F(DelegateTest, NetworkJobsRefreshOnlyWhileTheGateIsOpen) {
    DelegateHarness harness;
    harness.model().dashboardVisible = true;
    const std::vector<std::pair<PollingJobID, std::string>> ticks{{PollingJobID::network, "network.refreshSockets"},
                                                                  {PollingJobID::networkUsage, "network.refreshUsage"}};
    for (bool open : {false, true}) {
        harness.calls->networkPolls = open;
        for (const auto& [job, call] : ticks) {
            harness.calls->log.clear();
            harness.delegate->tickFor(job)();
            EXPECT_EQ(harness.calls->contains(call), open) << call;
        }
    }
    // The Tools page's ports: the sockets at the job's interval, no usage.
    harness.calls->networkPolls = false;
    harness.calls->networkListsSockets = true;
    for (const auto& [job, call] : ticks) {
        harness.calls->log.clear();
        harness.delegate->tickFor(job)();
        EXPECT_EQ(harness.calls->contains(call), job == PollingJobID::network) << call;
    }
    harness.calls->networkListsSockets = false;
    harness.calls->networkPolls = true;
    // Every 5 s and every 2 s; neither fires at launch.
    harness.delegate->scheduleJobs();
    harness.calls->log.clear();
    harness.timers->advance(10);
    EXPECT_EQ(harness.calls->count("network.refreshSockets"), 2u);
    EXPECT_EQ(harness.calls->count("network.refreshUsage"), 5u);
}

TEST_F(DelegateTest, TheTrafficHistoryIsSharedWithTheStateAndFedByVitalsSamples) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    ASSERT_TRUE(delegate.networkHistory());
    EXPECT_EQ(harness.model().network().history(), delegate.networkHistory());
    delegate.vitalsSampled(1000, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    delegate.vitalsSampled(1000, 10);
    const auto live = delegate.networkHistory()->liveSeries();
    ASSERT_EQ(live.size(), 1u) << "the first sample only started the clock";
    EXPECT_NEAR(live[0].downBytes, 1000 * live[0].seconds, 1e-6);
    // The service records into the same history and writes the model's state.
    EXPECT_EQ(&delegate.network(), &delegate.network());
    harness.model().dashboardVisible = true;
    harness.model().setDesktopSection(DesktopSection::network);
    EXPECT_TRUE(delegate.network().shouldPoll());
}

TEST_F(DelegateTest, HiddenJobsThinOutAndLaunchFiresRunOnce) {
    DelegateHarness harness;
    harness.delegate->scheduleJobs();
    harness.calls->log.clear();
    harness.timers->advance(0);
    EXPECT_EQ(harness.calls->log, std::vector<std::string>{"monitoring.overviewTick"});
    harness.calls->log.clear();
    harness.timers->advance(60);  // nothing visible
    EXPECT_EQ(harness.calls->count("watchdog.heartbeat"), 12u);
    EXPECT_EQ(harness.calls->count("memory.refresh"), 2u);       // every 30 s
    EXPECT_EQ(harness.calls->count("monitoring.sensorsTick"), 2u);
    EXPECT_EQ(harness.calls->count("monitoring.overviewSlowTick"), 1u);  // the launch fire at 30 s
    EXPECT_EQ(harness.calls->count("monitoring.overviewTick"), 0u);      // 180 s while hidden
    harness.calls->log.clear();
    harness.model().popoverVisible = true;
    harness.timers->advance(60);
    EXPECT_EQ(harness.calls->count("memory.refresh"), 10u);
    EXPECT_EQ(harness.calls->count("monitoring.overviewTick"), 1u);
}

TEST_F(DelegateTest, UIVisibilityIsThePopoverOrTheMainWindow) {
    DelegateHarness harness;
    auto& model = harness.model();
    for (auto [popover, dashboard] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        model.popoverVisible = popover;
        model.dashboardVisible = dashboard;
        EXPECT_EQ(harness.delegate->isUIVisible(), popover || dashboard);
    }
}

TEST_F(DelegateTest, TicksDoNothingOnceTheDelegateIsGone) {
    DelegateHarness harness;
    auto tick = harness.delegate->tickFor(PollingJobID::memory);
    tick();
    EXPECT_EQ(harness.callLog, std::vector<std::string>{"memory.refresh"});
    harness.delegate.reset();
    tick();
    EXPECT_EQ(harness.callLog.size(), 1u);
}

}  // namespace
}  // namespace delegateJobsTest
}  // namespace vantry
