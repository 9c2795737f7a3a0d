#include "CoordinatorFixture.h"

#include "ProcessFixtures.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "processes/services/ProcessState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include <nlohmann/json.hpp>

namespace vantry {
namespace coordinatorScanTest {
namespace {

using namespace coordinatortest;

TEST_F(CoordinatorFixture, HiddenScansRunOnEveryThirdCallAndDroppedCallsStillCount) {
    scanner->tables = {{proc(10, "a")}};
    auto coordinator = make();
    QSignalSpy enriched(coordinator.get(), &MonitoringCoordinator::scanPublished);
    coordinator->scanProcesses(QualityOfService::utility);
    coordinator->scanProcesses(QualityOfService::utility);
    EXPECT_FALSE(coordinator->processScanRunning());
    EXPECT_EQ(scanner->scans, 0);
    scanner->hold = true;
    const test::LetGo failed([this] { scanner->hold = false; });
    coordinator->scanProcesses(QualityOfService::utility);
    EXPECT_TRUE(coordinator->processScanRunning());
    popover = true;
    coordinator->scanProcesses(QualityOfService::userInitiated);  // dropped while running
    EXPECT_EQ(coordinator->processScanTick(), 4);
    scanner->hold = false;
    while (coordinator->processScanRunning()) enriched.wait(50);
    EXPECT_EQ(scanner->scans, 1);
    EXPECT_EQ(scanner->enrichments, 1);
    ASSERT_TRUE(process.snapshot());
    EXPECT_TRUE(process.snapshot()->signersResolved);
    ASSERT_NE(history->latest, nullptr);
    // The signer pass read the scan the history keeps, not a copy of it.
    EXPECT_EQ(scanner->enriched.load(), history->latest.get());
}

// The Overview, the popover and a page coming on screen together each ask
// for a scan: the one just published answers them all, and the next tick
// scans again.
TEST_F(CoordinatorFixture, SurfacesShownTogetherShareOneScanATick) {
    popover = true;
    scanner->tables = {{proc(10, "a")}};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    const auto ask = [&](QualityOfService qos) {
        coordinator->scanProcesses(qos);
        while (coordinator->processScanRunning()) published.wait(50);
    };
    ask(QualityOfService::userInitiated);  // the Overview
    ask(QualityOfService::userInitiated);  // the popover
    ask(QualityOfService::utility);        // the Updates page's window on screen
    EXPECT_EQ(scanner->scans, 1);
    ask(QualityOfService::userInteractive);  // the person's own refresh reads anew
    EXPECT_EQ(scanner->scans, 2);
    clock += MonitoringCoordinator::kFreshScanSeconds;
    ask(QualityOfService::utility);
    EXPECT_EQ(scanner->scans, 3);
}

TEST_F(CoordinatorFixture, AUtilityScanPublishesOnlyAfterEnrichmentOnceASnapshotExists) {
    popover = true;
    scanner->tables = {{proc(10, "a")}, {proc(10, "a"), proc(11, "b")}};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    coordinator->scanProcesses(QualityOfService::utility);  // the first scan publishes twice
    while (coordinator->processScanRunning()) published.wait(50);
    ASSERT_EQ(published.count(), 2);
    EXPECT_FALSE(published[0][0].toBool());

    clock += MonitoringCoordinator::kFreshScanSeconds;  // a later tick
    published.clear();
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    ASSERT_EQ(published.count(), 1);
    EXPECT_TRUE(published[0][0].toBool());
    EXPECT_EQ(process.snapshot()->processes().size(), 2u);

    clock += MonitoringCoordinator::kFreshScanSeconds;
    published.clear();
    coordinator->scanProcesses(QualityOfService::userInitiated);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_EQ(published.count(), 2);
}

// A desktop app's processes rank as that app in both publications of a
// round, and the lookup is asked on the main thread only.
TEST_F(CoordinatorFixture, TheRankingsCountDesktopAppsAskedOnTheMainThread) {
    popover = true;
    auto browser = proc(10, "firefox-esr");
    browser.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    browser.footprintGB = 1.5;
    auto content = proc(11, "Isolated Web Co");
    content.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    content.footprintGB = 0.5;
    scanner->tables = {{browser, content, proc(12, "make")}};
    std::atomic<bool> offMain{false};
    desktopApp = [&offMain](const TrackedProcess& p) -> std::optional<ProcessApp> {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) offMain = true;
        if (p.executablePath != "/usr/lib/firefox-esr/firefox-esr") return std::nullopt;
        return ProcessApp{"/usr/share/applications/firefox-esr.desktop", "Firefox ESR"};
    };
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    std::vector<std::vector<std::string>> seen;
    QObject::connect(&process, &ProcessState::rankingsChanged, [&] {
        std::vector<std::string> names;
        for (const auto& app : process.rankings().topAppsByMemory) names.push_back(app.name);
        seen.push_back(names);
    });
    coordinator->scanProcesses(QualityOfService::userInitiated);
    while (coordinator->processScanRunning()) published.wait(50);
    ASSERT_EQ(published.count(), 2);
    ASSERT_FALSE(seen.empty());
    for (const auto& names : seen) EXPECT_EQ(names, std::vector<std::string>{"Firefox ESR"});
    ASSERT_EQ(process.rankings().topAppsByMemory.size(), 1u);
    EXPECT_EQ(process.rankings().topAppsByMemory[0].pids, (std::vector<std::int32_t>{10, 11}));
    EXPECT_FALSE(offMain);
}

// A round's tables go back to the system once, after its last publication
// (the round before is freed by then); a call a fresh round answers reads
// nothing and gives nothing back.
TEST_F(CoordinatorFixture, EachScanRoundGivesBackWhatItFreedOnceAfterItsLastPublication) {
    popover = true;
    scanner->tables = {{proc(10, "a")}, {proc(10, "a"), proc(11, "b")}};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    std::vector<int> givenBackAtPublication;
    QObject::connect(coordinator.get(), &MonitoringCoordinator::scanPublished,
                     [&] { givenBackAtPublication.push_back(scanRoundsEnded); });
    const auto scan = [&](QualityOfService qos) {
        coordinator->scanProcesses(qos);
        while (coordinator->processScanRunning()) published.wait(50);
    };
    scan(QualityOfService::utility);  // the first round publishes twice
    EXPECT_EQ(givenBackAtPublication, (std::vector<int>{0, 0}));
    EXPECT_EQ(scanRoundsEnded, 1);
    scan(QualityOfService::userInitiated);
    EXPECT_EQ(scanner->scans, 1);
    EXPECT_EQ(scanRoundsEnded, 1);
    clock += MonitoringCoordinator::kFreshScanSeconds;
    scan(QualityOfService::utility);
    EXPECT_EQ(givenBackAtPublication, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(scanRoundsEnded, 2);
}

// A signer pass that adds nothing publishes nothing new, so every reader of
// the scan refreshes once per reading; the snapshot still ends resolved. A
// pass that adds a signer publishes the judged snapshot again; a signer the
// last round found for the same process is no new one.
TEST_F(CoordinatorFixture, TheSignerPassPublishesAgainOnlyWhenItAddedASigner) {
    scanner->tables = {{proc(10, "a")}};
    popover = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    QSignalSpy changed(&process, &ProcessState::snapshotChanged);
    auto scanOnce = [&] {
        coordinator->scanProcesses(QualityOfService::userInitiated);
        while (coordinator->processScanRunning()) published.wait(50);
        clock += MonitoringCoordinator::kFreshScanSeconds;  // each call a tick of its own
    };
    scanOnce();
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(process.snapshot());
    EXPECT_TRUE(process.snapshot()->signersResolved);
    EXPECT_FALSE(process.snapshot()->process(10)->signer.has_value());

    changed.clear();
    scanner->addSigner = SignerIdentity{"Ada Tools", "ADA1", std::nullopt, SignerIdentity::Trust::developerID};
    scanOnce();
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(process.snapshot());
    EXPECT_TRUE(process.snapshot()->signersResolved);
    EXPECT_EQ(process.snapshot()->process(10)->signer, scanner->addSigner);

    // The same program still running: its signer is known from the round
    // before, so the round is judged and published once.
    changed.clear();
    scanOnce();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(process.snapshot()->process(10)->signer, scanner->addSigner);
    EXPECT_TRUE(process.snapshot()->signersResolved);
}

TEST_F(CoordinatorFixture, EachScanNotesTheAppOwningTheActiveWindow) {
    auto app = proc(10, "Foo");
    app.executablePath = "/opt/Foo.app/Contents/MacOS/Foo";
    scanner->tables = {{app, proc(11, "bash")}};
    trackFront = true;
    popover = true;  // every tick scans
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    // No active window, then a pid without an app, then the app's pid, then
    // a window that is no app's: each scan says which app, if any, is in front.
    for (std::optional<std::int32_t> pid : {std::optional<std::int32_t>(), std::optional<std::int32_t>(11),
                                            std::optional<std::int32_t>(10), std::optional<std::int32_t>(11)}) {
        frontPid = pid;
        coordinator->scanProcesses(QualityOfService::userInitiated);
        while (coordinator->processScanRunning()) published.wait(50);
        clock += MonitoringCoordinator::kFreshScanSeconds;  // each call a tick of its own
    }
    const std::optional<std::string> none;
    EXPECT_EQ(fronts, (std::vector<std::optional<std::string>>{none, none, "/opt/Foo.app", none}));
}

TEST_F(CoordinatorFixture, EachScanIsJudgedAgainstThePreviousRound) {
    auto busy = proc(10, "render", SpawnerKind::user, {}, {812});
    busy.cpuPct = 90;
    auto agent = proc(11, "claude", SpawnerKind::user, {}, {812});
    agent.executablePath = "/home/ada/.claude/local/claude";
    agent.cpuPct = 5;
    scanner->tables = {{busy, agent}};
    popover = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    auto scanOnce = [&] {
        coordinator->scanProcesses(QualityOfService::userInitiated);
        while (coordinator->processScanRunning()) published.wait(50);
        clock += MonitoringCoordinator::kFreshScanSeconds;  // each call a tick of its own
    };
    // Nothing to compare with: busy without a project is an anomaly, in both phases.
    scanOnce();
    ASSERT_TRUE(process.snapshot());
    EXPECT_EQ(process.snapshot()->process(10)->verdict, Verdict::anomaly);
    EXPECT_TRUE(process.snapshot()->signersResolved);
    EXPECT_EQ(process.snapshot()->process(11)->agent.reasons, std::vector<std::string>{"installed under /.claude/"});
    // As busy as the round before: no longer climbing.
    scanOnce();
    EXPECT_EQ(process.snapshot()->process(10)->verdict, Verdict::active);
}

TEST_F(CoordinatorFixture, AnEmptyTableNeverPrunesThePauseRegistryOrTheOrphans) {
    popover = true;
    process.setSuspendedPids({10});
    std::vector<OrphanedProcess> orphans = {{10, "a", 1, {}, "Codex", 5, {}}};
    process.setOrphans(orphans);
    scanner->tables = {{}};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_EQ(process.suspendedPids(), (std::set<std::int32_t>{10}));
    EXPECT_EQ(process.orphans().size(), 1u);
    EXPECT_EQ(overlaySyncs, 0);

    // A real table without pid 10, a tick later, prunes it.
    clock += MonitoringCoordinator::kFreshScanSeconds;
    scanner->tables = {{proc(11, "b")}};
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_TRUE(process.suspendedPids().empty());
    EXPECT_EQ(overlaySyncs, 1);
    EXPECT_GE(rescueStagings, 2);
}

TEST_F(CoordinatorFixture, OrphansThatAppearAreAnnouncedInOneToast) {
    popover = true;
    auto agentA = proc(100, "claude", SpawnerKind::agent, "Claude Code");
    auto agentB = proc(200, "codex", SpawnerKind::agent, "Codex");
    std::vector<TrackedProcess> before = {agentA, agentB, proc(101, "node", SpawnerKind::tool, "", {100}),
                                          proc(102, "vite", SpawnerKind::tool, "", {100}),
                                          proc(201, "make", SpawnerKind::tool, "", {200})};
    std::vector<TrackedProcess> after(before.begin() + 2, before.end());
    scanner->tables = {before, after};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    for (int i = 0; i < 2; ++i) {
        coordinator->scanProcesses(QualityOfService::utility);
        while (coordinator->processScanRunning()) published.wait(50);
        clock += MonitoringCoordinator::kFreshScanSeconds;  // each call a tick of its own
    }
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Orphans appeared \u00b7 2 from Claude Code, 1 from Codex");
    EXPECT_EQ(process.orphans().size(), 3u);
}

TEST_F(CoordinatorFixture, AScanThatNeverReturnsIsAbandonedAndLaterScansRun) {
    popover = true;
    scanner->tables = {{proc(10, "a")}};
    scanner->hold = true;
    auto coordinator = make(0.05);
    // The coordinator waits for its scan as it goes: a failed step lets the scan end first.
    const test::LetGo failed([this] { scanner->hold = false; });
    QSignalSpy abandoned(coordinator.get(), &MonitoringCoordinator::scanAbandoned);
    coordinator->scanProcesses(QualityOfService::utility);
    ASSERT_TRUE(abandoned.wait(5000));
    EXPECT_FALSE(coordinator->processScanRunning());
    scanner->hold = false;
    // The late result is dropped; the next scan runs and publishes.
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    QElapsedTimer t;
    t.start();
    while (scanner->scans < 1 && t.elapsed() < 5000) published.wait(20);
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_EQ(scanner->scans, 2);
    EXPECT_TRUE(process.snapshot().has_value());
}

TEST_F(CoordinatorFixture, SensorsTickSetsTheBuildPhaseUnlessTheDemoRuns) {
    auto coordinator = make();
    auto tick = [&] { runAndWait(*coordinator, &MonitoringCoordinator::sensorsRead, [&] { coordinator->sensorsTick(); }); };
    build = true;
    tick();
    EXPECT_EQ(autopilot.phase, BuildPhase::running);
    tick();
    EXPECT_EQ(autopilot.phaseWrites, 1);  // unchanged value not written
    demo = true;
    build = false;
    tick();
    EXPECT_EQ(autopilot.phase, BuildPhase::running);
}

}  // namespace
}  // namespace coordinatorScanTest
}  // namespace vantry
