#include "CoordinatorFixture.h"

#include "ProcessFixtures.h"
#include "monitoring/services/MonitoringCoordinator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vantry {
namespace coordinatorMemoryTest {
namespace {

using namespace coordinatortest;

TEST_F(CoordinatorFixture, APressureSweepRecordsEndsAndAudits) {
    popover = true;
    Snapshot tight = memory.snapshot();
    tight.totalGB = 16;
    tight.freeGB = 2;
    tight.health = Health::backingUp;
    memory.setSnapshot(tight);
    idleServers = {{300, "Vite dev server", 900, 1.5}};
    autopilot.sweeps = {AutopilotSweep{UUID::random(), std::chrono::system_clock::now() - 48h, "old", 4}};
    auto coordinator = make();
    // Codex left node and another process behind two minutes ago.
    scanOrphansFromCodex(*coordinator, {400, 401});
    clock += 120;
    process.setSnapshot(snap({proc(300, "vite"), proc(400, "node")}));

    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] {
        coordinator->evaluateAutopilot(false, 0);
        coordinator->evaluateAutopilot(false, 0);  // running, or within the cooldown: nothing more
    });
    EXPECT_FALSE(coordinator->autopilotRunning());
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0], (std::vector<ProcessToken>{{300, 1300}, {400, 1400}}));
    ASSERT_EQ(autopilot.sweeps.size(), 1u);
    EXPECT_EQ(autopilot.sweeps[0].label, "Idle sweep \u00b7 orphans + leftovers");
    EXPECT_DOUBLE_EQ(autopilot.freed, 2.0);
    ASSERT_EQ(process.orphans().size(), 1u);  // 401 was never signalled
    EXPECT_EQ(process.orphans()[0].pid, 401);
    auto lines = auditLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["action"], "autopilot-sweep");
    EXPECT_EQ(lines[0]["label"], "Idle sweep \u00b7 orphans + leftovers");
    EXPECT_DOUBLE_EQ(lines[0]["sizeGB"].get<double>(), 2.0);
    EXPECT_EQ(lines[0]["restorable"], false);
    // Each process the sweep ended is named, in the sweep and in the record.
    const std::vector<EndedProcess> ended{{"Vite dev server", 300, 1300, 1.5}, {"node", 400, 1400, 0.5}};
    EXPECT_EQ(autopilot.sweeps[0].ended, ended);
    EXPECT_EQ(lines[0]["detail"], "Vite dev server (pid 300, start 1300, 1.50 GB); node (pid 400, start 1400, 0.50 GB)");

    // 59 s later the cooldown holds; at 60 s it runs again (and finds nothing).
    clock += 59;
    coordinator->evaluateAutopilot(false, 0);
    EXPECT_FALSE(coordinator->autopilotRunning());
    clock += 1;
    idleServers.clear();
    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] { coordinator->evaluateAutopilot(false, 0); });
    EXPECT_FALSE(coordinator->autopilotRunning());
    EXPECT_EQ(terminated.size(), 1u);
    EXPECT_EQ(autopilot.sweeps.size(), 1u);  // nothing qualified: nothing recorded
    EXPECT_EQ(auditLines().size(), 1u);
}

TEST_F(CoordinatorFixture, SettingTheWallClockNeitherEndsAnOrphanEarlyNorHoldsItBack) {
    Snapshot tight = memory.snapshot();
    tight.totalGB = 16;
    tight.health = Health::backingUp;
    memory.setSnapshot(tight);
    popover = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    auto scanOnce = [&](std::vector<TrackedProcess> table, std::chrono::system_clock::duration wallShift) {
        scanner->tables = {std::move(table)};
        scanner->wallShift = wallShift;
        coordinator->scanProcesses(QualityOfService::userInitiated);
        while (coordinator->processScanRunning()) published.wait(50);
        clock += MonitoringCoordinator::kFreshScanSeconds;  // each scan a tick of its own
    };
    auto codex = proc(9, "codex", SpawnerKind::agent, "Codex");
    auto claude = proc(19, "claude", SpawnerKind::agent, "Claude Code");
    auto node = proc(400, "node", SpawnerKind::user, "", {9});
    auto vite = proc(401, "vite", SpawnerKind::user, "", {19});

    // Both are found two seconds apart on the monotonic clock. node's date
    // reads an hour old (the wall clock was set forward since), vite's an
    // hour ahead (set back since).
    scanOnce({codex, claude, node, vite}, {});
    scanOnce({claude, node, vite}, -1h);
    scanOnce({node, vite}, 1h);
    ASSERT_EQ(process.orphans().size(), 2u);

    // Half a minute later a sweep runs, and neither is old enough to end.
    clock += 30;
    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] { coordinator->evaluateAutopilot(false, 0); });
    EXPECT_TRUE(terminated.empty());

    // The next sweep, a minute and a half after they were found, ends both.
    clock += 60;
    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] { coordinator->evaluateAutopilot(false, 0); });
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0], (std::vector<ProcessToken>{{401, 1401}, {400, 1400}}));  // the latest found first
    EXPECT_TRUE(process.orphans().empty());
}

TEST_F(CoordinatorFixture, UnknownMemoryHealthNeverStartsASweep) {
    Snapshot failed;
    failed.health = Health::unknown;
    memory.setSnapshot(failed);
    idleServers = {{300, "Vite dev server", 900, 1.5}};
    process.setSnapshot(snap({proc(300, "vite")}));
    auto coordinator = make();
    coordinator->evaluateAutopilot(false, 0);
    EXPECT_FALSE(coordinator->autopilotRunning());
    EXPECT_TRUE(terminated.empty());
}

TEST_F(CoordinatorFixture, TheRestartReceiptIsDecidedOnceAfterTheFirstMemoryReading) {
    int loads = 0;
    std::vector<ActReceipt> stored;
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.loadRestartReadings = [&] {
            ++loads;
            Date now = std::chrono::system_clock::now();
            return std::optional<RestartReadings>(RestartReadings{1.0, 6.0, MemoryPressureLevel::critical, now - 2h, now - 1min});
        };
        parts.storeRestartReceipt = [&](ActReceipt r, Date) { stored.push_back(r); };
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    Date boot = std::chrono::system_clock::now() - 5min;
    coordinator->settleRestartReceipt(boot);  // no memory reading yet
    EXPECT_FALSE(coordinator->restartReceiptSettled());
    EXPECT_EQ(loads, 0);
    Snapshot reading;
    reading.totalGB = 16;
    reading.freeGB = 9;
    reading.pressureLevel = MemoryPressureLevel::normal;
    memory.setSnapshot(reading);
    coordinator->settleRestartReceipt(boot);
    coordinator->settleRestartReceipt(boot);
    EXPECT_TRUE(coordinator->restartReceiptSettled());
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].act, "Restarted");
}

}  // namespace
}  // namespace coordinatorMemoryTest
}  // namespace vantry
