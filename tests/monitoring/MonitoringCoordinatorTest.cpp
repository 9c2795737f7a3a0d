/*
 * Exercises the periodic work of the monitoring: when scans and samples are due, what a process
 * scan publishes, when an automatic sweep may end processes, and what the overview passes hand on.
 * The fixture supplies a scripted scanner, vitals sampler and autopilot store, and a clock that
 * the tests move by hand. A test calls a tick or a scan and keeps the event loop turning until the
 * coordinator's signal arrives or its scan has ended. It then reads the shared state objects or
 * the fakes' records. The overview tests build their own coordinator with just the sources they
 * need and a recording sink.
 */
#include "ProcessFixtures.h"
#include "monitoring/MonitoringTicks.h"
#include "monitoring/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/ProcessState.h"
#include "monitoring/services/VitalsState.h"
#include "overview/HealthScore.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"
#include "system/StorageHistory.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>

#include <nlohmann/json.hpp>
#include <mutex>

namespace vantry {
namespace {

using namespace std::chrono_literals;
using test::proc;
using test::snap;

// Each row lists ticks 1 to 6. Hidden, or with the window on the clean or disk section, ticks 3
// and 6 are due. An open popover makes each tick due whatever the section, and a closed window
// makes the section irrelevant.
TEST(MonitoringTicksTest, ScanThrottleTable) {
    struct Case { bool popover, window; DesktopSection section; std::vector<bool> due; };
    Case cases[] = {
        {false, false, DesktopSection::dashboard, {false, false, true, false, false, true}},
        {false, true, DesktopSection::clean, {false, false, true, false, false, true}},
        {false, true, DesktopSection::disk, {false, false, true, false, false, true}},
        {true, false, DesktopSection::clean, {true, true, true, true, true, true}},
        {false, true, DesktopSection::dashboard, {true, true, true, true, true, true}},
        {false, true, DesktopSection::ask, {true, true, true, true, true, true}},
        {false, true, DesktopSection::appsRunning, {true, true, true, true, true, true}},
        {false, true, DesktopSection::fleet, {true, true, true, true, true, true}},
        {false, true, DesktopSection::developer, {true, true, true, true, true, true}},
    };
    for (const auto& c : cases)
        for (long tick = 1; tick <= 6; ++tick)
            EXPECT_EQ(processScanDue(tick, c.popover, c.window, c.section), c.due[tick - 1])
                << "tick " << tick << " section " << title(c.section);
}

TEST(MonitoringTicksTest, VitalsStrideAndOrphanToast) {
    // A visible interface samples on each tick; a hidden one at ticks 5 and 10 of these ten.
    for (long tick = 1; tick <= 10; ++tick) {
        EXPECT_TRUE(vitalsSampleDue(tick, true));
        EXPECT_EQ(vitalsSampleDue(tick, false), tick % 5 == 0);
    }
    std::vector<OrphanedProcess> appeared = {{1, "a", 0, {}, "Codex"}, {2, "b", 0, {}, "Claude Code"},
                                             {3, "c", 0, {}, "Codex"}};
    // Agents come in alphabetical order, not by count or by first appearance.
    EXPECT_EQ(orphanToastText(appeared), "Orphans appeared \u00b7 1 from Claude Code, 2 from Codex");

    // The age is the monotonic one; the shown date (here as if the wall
    // clock had been set an hour forward or back) never decides.
    Date wall = std::chrono::system_clock::now();
    const double now = 5000;
    std::vector<OrphanedProcess> orphans = {{1, "a", 0, {}, "x", 0, wall + 1h}, {2, "b", 0, {}, "x", 0, wall - 1h},
                                            {3, "c", 0, {}, "x", 0, wall - 1h}, {4, "d", 0, {}, "x", 0, wall}};
    // Ages are 60, 59 and 61 s. The limit is inclusive, so exactly 60 is old enough and 59 is not.
    const std::map<std::int32_t, double> foundAt = {{1, now - 60}, {2, now - 59}, {4, now - 61}};
    auto ready = sweepableOrphans(orphans, foundAt, now);
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0].pid, 1);
    EXPECT_EQ(ready[1].pid, 4);  // 2 is too young, 3 was never found: no age
}

// The two processes inside the app bundle are ranked under its path. Pid 12 is passed as the
// program's own: it leads the plain process list with 99 % but does not head the consumers.
TEST(MonitoringTicksTest, RankingsFromASnapshot) {
    auto a = proc(10, "Safari");
    a.executablePath = "/Applications/Safari.app/Contents/MacOS/Safari";
    a.cpuPct = 30;
    a.footprintGB = 2;
    auto b = proc(11, "Web");
    b.executablePath = "/Applications/Safari.app/Contents/MacOS/Web";
    b.cpuPct = 5;
    auto own = proc(12, "vantry");
    own.cpuPct = 99;
    auto loose = proc(13, "make");
    loose.cpuPct = 1;
    auto rankings = buildRankings(snap({a, b, own, loose}), 12);
    ASSERT_FALSE(rankings.topConsumers.empty());
    EXPECT_EQ(rankings.topConsumers[0].bundlePath, "/Applications/Safari.app");
    ASSERT_EQ(rankings.topProcessesByCPU.size(), 4u);
    EXPECT_EQ(rankings.topProcessesByCPU[0].pid, 12);  // the process list is not filtered
    EXPECT_EQ(rankings.topProcessesByCPU[1].pid, 10);
}

// Answers scans from a queue of recorded tables; the last one repeats.
struct FakeScanner final : ProcessCursorScanning {
    // Held while scan() takes a table. The tests assign new tables without it, so they must do
    // that while no scan is running.
    std::mutex mutex;
    std::deque<std::vector<TrackedProcess>> tables;
    // Atomic because the tests read them while a scan may be running.
    std::atomic<int> scans = 0, enrichments = 0;
    // While set, a scan waits before doing or counting anything, so a test can look at a scan in
    // progress.
    std::atomic<bool> hold = false;
    // Added to the wall clock's date: a clock set forward or back.
    std::chrono::system_clock::duration wallShift{};
    // The cursor and the flag passed in are ignored: each answer is a complete table. The queue
    // must hold at least one table, since front() on an empty one is undefined.
    ProcessScanResult scan(const ScanCursor&, bool) override {
        while (hold) std::this_thread::sleep_for(5ms);
        std::lock_guard lock(mutex);
        ++scans;
        auto table = tables.front();
        // The last table stays in place, so one queued table serves any number of scans.
        if (tables.size() > 1) tables.pop_front();
        ScanCursor cursor;
        // The shift goes into the cursor and the snapshot alike, as a changed wall clock would.
        cursor.sampledAt = std::chrono::system_clock::now() + wallShift;
        return {ProcessSnapshot(cursor.sampledAt, table), cursor};
    }
    // Given to every process by the signer pass when set.
    std::optional<SignerIdentity> addSigner;
    // Without a signer to add, the snapshot goes back unchanged, which lets a test tell a pass
    // that found nothing from one that did.
    ProcessSnapshot enrichSigners(const ProcessSnapshot& snapshot) override {
        ++enrichments;
        if (!addSigner) return snapshot;
        // The snapshot is const, so the list is copied and a new snapshot is built with the same
        // date.
        std::vector<TrackedProcess> processes = snapshot.processes();
        for (auto& process : processes) process.signer = addSigner;
        return ProcessSnapshot(snapshot.at, std::move(processes));
    }
};

struct FakeAutopilot final : AutopilotAccess {
    AutopilotValues values;
    BuildPhase phase = BuildPhase::watching;
    // Counts writes and not changes, so a repeated write of the same phase is noticed.
    int phaseWrites = 0;
    std::vector<AutopilotSweep> sweeps;
    // Starts at -1 so that a total of 0 written by a sweep would differ from no write at all.
    double freed = -1;
    AutopilotValues settings() const override { return values; }
    BuildPhase buildPhase() const override { return phase; }
    void setBuildPhase(BuildPhase p) override {
        phase = p;
        ++phaseWrites;
    }
    std::vector<AutopilotSweep> todaySweeps() const override { return sweeps; }
    void setTodaySweeps(std::vector<AutopilotSweep> s) override { sweeps = std::move(s); }
    void setFreedTodayGB(double gb) override { freed = gb; }
};

// Each sample is an empty snapshot with 12 % CPU, a figure the tests look for again after a disk
// reading is merged in.
struct FakeVitals final : VitalsSampling {
    std::atomic<int> samples = 0;
    DiskReading disk;
    VitalsSnapshot sample() override {
        ++samples;
        auto s = VitalsSnapshot::empty();
        s.cpuPct = 12;
        return s;
    }
    DiskReading refreshDisk() override { return disk; }
};

struct CoordinatorFixture : ::testing::Test {
    CoordinatorFixture() { test::ensureApp(); }

    // Declared before audit and suspension, because members are initialised in order and both take
    // their paths from it.
    test::TempFolder folder;
    MemoryState memory;
    ProcessState process;
    VitalsState vitalsState;
    std::shared_ptr<ProcessHistory> history = std::make_shared<ProcessHistory>();
    FakeAutopilot autopilot;
    std::shared_ptr<AuditLog> audit = std::make_shared<AuditLog>(folder / "audit.jsonl");
    std::shared_ptr<FakeScanner> scanner = std::make_shared<FakeScanner>();
    std::shared_ptr<FakeVitals> vitals = std::make_shared<FakeVitals>();
    std::shared_ptr<SuspensionManager> suspension =
        std::make_shared<SuspensionManager>(folder / "suspended-processes.json");
    // Read through lambdas on each call, so a test can open the popover or start the demo after
    // the coordinator is built.
    bool popover = false, window = false, build = false, demo = false;
    // The monotonic seconds against which orphan ages and the sweep cooldown are measured. Time
    // stands still unless a test adds to it.
    double idle = 0, clock = 10'000;
    std::vector<std::string> toasts;
    int overlaySyncs = 0, rescueStagings = 0;
    std::vector<VitalsSnapshot> published;
    std::vector<std::vector<ProcessToken>> terminated;
    std::vector<IdleServer> idleServers;
    // Must be set before make(), which passes on the two functions about the active window only
    // when it is true.
    bool trackFront = false;
    std::optional<std::int32_t> frontPid;
    std::vector<std::string> fronts;

    // Wires the coordinator to the fixture's members. The bound is how long, in seconds, a scan
    // may take before it is given up; the default leaves ample room, and one test shortens it.
    std::unique_ptr<MonitoringCoordinator> make(double scanBound = 120) {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        process.setHistory(history);
        parts.vitals = &vitalsState;
        parts.autopilot = &autopilot;
        parts.audit = audit;
        parts.suspension = suspension;
        parts.scanner = scanner;
        parts.orphans = std::make_shared<OrphanDetector>();
        parts.vitalsSampler = vitals;
        parts.syncPausedOverlay = [this] { ++overlaySyncs; };
        parts.stageRescueTargets = [this] { ++rescueStagings; };
        parts.isDemoRunning = [this] { return demo; };
        parts.popoverVisible = [this] { return popover; };
        parts.mainWindowVisible = [this] { return window; };
        parts.desktopSection = [] { return DesktopSection::dashboard; };
        parts.onOverviewPhase = [] { return true; };
        parts.showToast = [this](const std::string& text, ToastStyle, const std::string&) { toasts.push_back(text); };
        parts.buildActive = [this](const auto&) { return build; };
        parts.idleSeconds = [this] { return idle; };
        parts.sweepTools.idleServers = [this](const auto&) { return idleServers; };
        // Nothing is really signalled: the batch is kept and each pid in it is reported as ended.
        parts.sweepTools.terminate = [this](const std::vector<ProcessToken>& t, bool, double) {
            terminated.push_back(t);
            TerminationResult r;
            for (auto& tok : t) r.ended.push_back(tok.pid);
            return r;
        };
        parts.afterVitalsSample = [this](const VitalsSnapshot& s) { published.push_back(s); };
        parts.clock = [this] { return clock; };
        // A pid that occurs in none of the scanned tables, so no scripted process is taken for the
        // program itself.
        parts.ownPid = 4242;
        parts.scanBoundSeconds = scanBound;
        if (trackFront) {
            parts.frontmostPid = [this] { return frontPid; };
            parts.noteFrontmost = [this](const std::string& path) { fronts.push_back(path); };
        }
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }

    // Reads the whole file on each call, so it shows the lines written so far. A file that does
    // not exist yet gives an empty list.
    std::vector<nlohmann::json> auditLines() {
        std::ifstream in(audit->path());
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    // Two scans: Codex with the given children, then the children alone,
    // which the detector finds orphaned (footprint 0.5 GB each).
    void scanOrphansFromCodex(MonitoringCoordinator& c, const std::vector<std::int32_t>& children) {
        std::vector<TrackedProcess> before = {proc(9, "codex", SpawnerKind::agent, "Codex")};
        for (auto pid : children) before.push_back(proc(pid, pid == 400 ? "node" : "gone", SpawnerKind::user, "", {9}, 0.5));
        // Leaves out the first entry, the agent itself. Its children keep naming pid 9 as their
        // parent, but that process is no longer in the table.
        std::vector<TrackedProcess> after(before.begin() + 1, before.end());
        scanner->tables = {before, after};
        QSignalSpy published(&c, &MonitoringCoordinator::scanPublished);
        // One scan for each table: the first shows the agent alive, the second shows it gone.
        for (int i = 0; i < 2; ++i) {
            c.scanProcesses(QualityOfService::userInitiated);
            while (c.processScanRunning()) published.wait(50);
        }
        // A failure here ends this helper but not the calling test.
        ASSERT_EQ(process.orphans().size(), children.size());
    }

    // Runs the step and waits for the signal, which a quick background step
    // may already have sent before the step returned.
    template <class Signal, class Step>
    void runAndWait(MonitoringCoordinator& c, Signal signal, Step step) {
        // Made before the step, so a signal sent while the step is still running is counted.
        QSignalSpy spy(&c, signal);
        step();
        QElapsedTimer t;
        t.start();
        while (spy.count() < 1 && t.elapsed() < 5000) spy.wait(50);
        // Fails after five seconds without the signal, so a lost one cannot hang the test.
        ASSERT_GE(spy.count(), 1);
    }
};

// With nothing visible, calls 1 and 2 are counted but start no scan; call 3 does. Call 4 comes
// while that scan is held and is dropped, yet the tick still reaches 4.
TEST_F(CoordinatorFixture, HiddenScansRunOnEveryThirdCallAndDroppedCallsStillCount) {
    scanner->tables = {{proc(10, "a")}};
    auto coordinator = make();
    QSignalSpy enriched(coordinator.get(), &MonitoringCoordinator::scanPublished);
    coordinator->scanProcesses(QualityOfService::utility);
    coordinator->scanProcesses(QualityOfService::utility);
    EXPECT_FALSE(coordinator->processScanRunning());
    // No scan has even reached the scanner, so the first two calls were turned away by the
    // coordinator.
    EXPECT_EQ(scanner->scans, 0);
    scanner->hold = true;
    coordinator->scanProcesses(QualityOfService::utility);
    // Held inside the scanner, the scan stays marked as running, which is what makes the next call
    // a dropped one.
    EXPECT_TRUE(coordinator->processScanRunning());
    popover = true;
    coordinator->scanProcesses(QualityOfService::userInitiated);  // dropped while running
    EXPECT_EQ(coordinator->processScanTick(), 4);
    scanner->hold = false;
    while (coordinator->processScanRunning()) enriched.wait(50);
    EXPECT_EQ(scanner->scans, 1);
    // The dropped call left no second scan waiting: one scan and one signer pass in all.
    EXPECT_EQ(scanner->enrichments, 1);
    ASSERT_TRUE(process.snapshot());
    EXPECT_TRUE(process.snapshot()->signersResolved);
    EXPECT_TRUE(history->latest.has_value());
}

// With no snapshot there is nothing to show, so the first scan publishes before the signer pass
// and again after it. Once a snapshot exists, a utility scan publishes just the finished one,
// while a user-initiated scan still publishes both.
TEST_F(CoordinatorFixture, AUtilityScanPublishesOnlyAfterEnrichmentOnceASnapshotExists) {
    popover = true;
    scanner->tables = {{proc(10, "a")}, {proc(10, "a"), proc(11, "b")}};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    coordinator->scanProcesses(QualityOfService::utility);  // the first scan publishes twice
    while (coordinator->processScanRunning()) published.wait(50);
    ASSERT_EQ(published.count(), 2);
    // The signal's argument is false for the early result and true for the one that follows the
    // signer pass.
    EXPECT_FALSE(published[0][0].toBool());

    published.clear();
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    ASSERT_EQ(published.count(), 1);
    EXPECT_TRUE(published[0][0].toBool());
    EXPECT_EQ(process.snapshot()->processes().size(), 2u);

    published.clear();
    coordinator->scanProcesses(QualityOfService::userInitiated);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_EQ(published.count(), 2);
}

// A signer pass that adds nothing publishes nothing new, so every reader of
// the scan refreshes once per reading; the snapshot still ends resolved. A
// pass that adds a signer publishes the judged snapshot again.
TEST_F(CoordinatorFixture, TheSignerPassPublishesAgainOnlyWhenItAddedASigner) {
    scanner->tables = {{proc(10, "a")}};
    popover = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    // Counts changes of the shared snapshot, not the coordinator's own signal, because readers of
    // the scan refresh on this one.
    QSignalSpy changed(&process, &ProcessState::snapshotChanged);
    auto scanOnce = [&] {
        coordinator->scanProcesses(QualityOfService::userInitiated);
        while (coordinator->processScanRunning()) published.wait(50);
    };
    scanOnce();
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(process.snapshot());
    EXPECT_TRUE(process.snapshot()->signersResolved);
    // Resolved means that the pass has run, not that it found a signer.
    EXPECT_FALSE(process.snapshot()->process(10)->signer.has_value());

    changed.clear();
    scanner->addSigner = SignerIdentity{"Ada Tools", "ADA1", std::nullopt, SignerIdentity::Trust::developerID};
    scanOnce();
    // One change for the raw scan and one for the snapshot with its signers.
    EXPECT_EQ(changed.count(), 2);
    ASSERT_TRUE(process.snapshot());
    EXPECT_TRUE(process.snapshot()->signersResolved);
    EXPECT_EQ(process.snapshot()->process(10)->signer, scanner->addSigner);
}

// The app is found by looking up the active pid in the scanned table and taking its bundle path.
// No active pid, or a pid outside a bundle such as the shell's, notes nothing.
TEST_F(CoordinatorFixture, EachScanNotesTheAppOwningTheActiveWindow) {
    auto app = proc(10, "Foo");
    app.executablePath = "/opt/Foo.app/Contents/MacOS/Foo";
    scanner->tables = {{app, proc(11, "bash")}};
    trackFront = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    // No active window, then a pid without an app, then the app's pid.
    for (std::optional<std::int32_t> pid : {std::optional<std::int32_t>(), std::optional<std::int32_t>(11),
                                            std::optional<std::int32_t>(10)}) {
        frontPid = pid;
        coordinator->scanProcesses(QualityOfService::userInitiated);
        while (coordinator->processScanRunning()) published.wait(50);
    }
    // Three scans leave one entry, from the last of them.
    EXPECT_EQ(fronts, std::vector<std::string>{"/opt/Foo.app"});
}

// The scanner repeats one table, so the second round differs from the first only in having a round
// before it. The 90 % is an anomaly the first time; unchanged in the second round, it counts as
// active.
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
    };
    // Nothing to compare with: busy without a project is an anomaly, in both phases.
    scanOnce();
    ASSERT_TRUE(process.snapshot());
    EXPECT_EQ(process.snapshot()->process(10)->verdict, Verdict::anomaly);
    EXPECT_TRUE(process.snapshot()->signersResolved);
    // Here the agent is recognised by the folder of its executable, and the reason given names the
    // matching part of the path.
    EXPECT_EQ(process.snapshot()->process(11)->agent.reasons, std::vector<std::string>{"installed under /.claude/"});
    // As busy as the round before: no longer climbing.
    scanOnce();
    EXPECT_EQ(process.snapshot()->process(10)->verdict, Verdict::active);
}

// Compared with an empty table each paused pid and each orphan would look gone. Such a table is
// therefore not taken as proof that anything ended.
TEST_F(CoordinatorFixture, AnEmptyTableNeverPrunesThePauseRegistryOrTheOrphans) {
    popover = true;
    process.setSuspendedPids({10});
    std::vector<OrphanedProcess> orphans = {{10, "a", 1, {}, "Codex", 5, {}}};
    process.setOrphans(orphans);
    // One table with no processes, not an empty queue: scan() needs a table to take.
    scanner->tables = {{}};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_EQ(process.suspendedPids(), (std::set<std::int32_t>{10}));
    EXPECT_EQ(process.orphans().size(), 1u);
    // The registry did not change, so the overlay was not asked to update.
    EXPECT_EQ(overlaySyncs, 0);

    // A real table without pid 10 prunes it.
    scanner->tables = {{proc(11, "b")}};
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_TRUE(process.suspendedPids().empty());
    // Exactly one update, from the scan that removed pid 10.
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
    // Drops both agents at once, so three children lose their parents in the same scan.
    std::vector<TrackedProcess> after(before.begin() + 2, before.end());
    scanner->tables = {before, after};
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    for (int i = 0; i < 2; ++i) {
        coordinator->scanProcesses(QualityOfService::utility);
        while (coordinator->processScanRunning()) published.wait(50);
    }
    // Three orphans from two agents give one message. The first scan, with the agents still alive,
    // gives none.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Orphans appeared \u00b7 2 from Claude Code, 1 from Codex");
    EXPECT_EQ(process.orphans().size(), 3u);
}

// A scan that hangs must not block the ones after it. The scanner is held far beyond a bound of
// 0.05 s; the coordinator gives the scan up and frees its slot although the call has not returned.
TEST_F(CoordinatorFixture, AScanThatNeverReturnsIsAbandonedAndLaterScansRun) {
    popover = true;
    scanner->tables = {{proc(10, "a")}};
    scanner->hold = true;
    auto coordinator = make(0.05);
    QSignalSpy abandoned(coordinator.get(), &MonitoringCoordinator::scanAbandoned);
    coordinator->scanProcesses(QualityOfService::utility);
    ASSERT_TRUE(abandoned.wait(5000));
    // The abandoned call is still waiting in the scanner at this point.
    EXPECT_FALSE(coordinator->processScanRunning());
    scanner->hold = false;
    // The late result is dropped; the next scan runs and publishes.
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    // The late scan is given time to finish and be counted before the next one starts; otherwise
    // the total of 2 below would depend on timing.
    QElapsedTimer t;
    t.start();
    while (scanner->scans < 1 && t.elapsed() < 5000) published.wait(20);
    coordinator->scanProcesses(QualityOfService::utility);
    while (coordinator->processScanRunning()) published.wait(50);
    EXPECT_EQ(scanner->scans, 2);
    EXPECT_TRUE(process.snapshot().has_value());
}

// The phase follows the build check at each tick, but it is stored only when it differs from what
// is there. During the demo it is left alone, while the tick still ends with its signal.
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
    // The build has ended, yet the phase stays at running because the demo holds the update back.
    EXPECT_EQ(autopilot.phase, BuildPhase::running);
}

// Sweeps an idle server and an orphan in one go, then checks each trace it leaves: the terminated
// batch, the day's sweeps, the freed total, the remaining orphans and the audit line.
TEST_F(CoordinatorFixture, APressureSweepRecordsEndsAndAudits) {
    popover = true;
    Snapshot tight = memory.snapshot();
    tight.totalGB = 16;
    // 2 GB free lies between a 16 GB machine's floors of 1.5 and 3.0, which fits the health set by
    // hand below.
    tight.freeGB = 2;
    tight.health = Health::backingUp;
    memory.setSnapshot(tight);
    idleServers = {{300, "Vite dev server", 900, 1.5}};
    // Two days old, so it must be gone from the day's list once a new sweep is recorded.
    autopilot.sweeps = {AutopilotSweep{UUID::random(), std::chrono::system_clock::now() - 48h, "old", 4}};
    auto coordinator = make();
    // Codex left node and another process behind two minutes ago.
    scanOrphansFromCodex(*coordinator, {400, 401});
    // Makes the orphans 120 s old, past the 60 s they need before a sweep may end them.
    clock += 120;
    // Lists pids 300 and 400 but not 401. An orphan missing from the table is not signalled, so
    // 401 must stay among the orphans afterwards.
    process.setSnapshot(snap({proc(300, "vite"), proc(400, "node")}));

    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] {
        coordinator->evaluateAutopilot(false, 0);
        coordinator->evaluateAutopilot(false, 0);  // running, or within the cooldown: nothing more
    });
    EXPECT_FALSE(coordinator->autopilotRunning());
    ASSERT_EQ(terminated.size(), 1u);
    // The server was given without a start time; 1300 is the one its process has in the snapshot,
    // just as 1400 is for the orphan.
    EXPECT_EQ(terminated[0], (std::vector<ProcessToken>{{300, 1300}, {400, 1400}}));
    ASSERT_EQ(autopilot.sweeps.size(), 1u);
    EXPECT_EQ(autopilot.sweeps[0].label, "Idle sweep \u00b7 orphans + leftovers");
    // 1.5 GB from the server and 0.5 GB from the orphan.
    EXPECT_DOUBLE_EQ(autopilot.freed, 2.0);
    ASSERT_EQ(process.orphans().size(), 1u);  // 401 was never signalled
    EXPECT_EQ(process.orphans()[0].pid, 401);
    auto lines = auditLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["action"], "autopilot-sweep");
    EXPECT_EQ(lines[0]["label"], "Idle sweep \u00b7 orphans + leftovers");
    EXPECT_DOUBLE_EQ(lines[0]["sizeGB"].get<double>(), 2.0);
    // An ended process cannot be brought back, so the record offers no undo.
    EXPECT_EQ(lines[0]["restorable"], false);
    // Each process the sweep ended is named, in the sweep and in the record.
    const std::vector<EndedProcess> ended{{"Vite dev server", 300, 1300, 1.5}, {"node", 400, 1400, 0.5}};
    EXPECT_EQ(autopilot.sweeps[0].ended, ended);
    // The record must identify a process without the snapshot at hand, hence pid and start time
    // next to the name. Sizes are written with two decimals.
    EXPECT_EQ(lines[0]["detail"], "Vite dev server (pid 300, start 1300, 1.50 GB); node (pid 400, start 1400, 0.50 GB)");

    // 59 s later the cooldown holds; at 60 s it runs again (and finds nothing).
    clock += 59;
    // Too early: the call returns without starting, so there is no signal to wait for.
    coordinator->evaluateAutopilot(false, 0);
    EXPECT_FALSE(coordinator->autopilotRunning());
    clock += 1;
    // Pid 400 was already removed and 401 is not in the table, so without the server no candidate
    // remains.
    idleServers.clear();
    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] { coordinator->evaluateAutopilot(false, 0); });
    EXPECT_FALSE(coordinator->autopilotRunning());
    EXPECT_EQ(terminated.size(), 1u);
    // A sweep that ends nothing still signals that it finished, but adds neither an entry nor an
    // audit line.
    EXPECT_EQ(autopilot.sweeps.size(), 1u);  // nothing qualified: nothing recorded
    EXPECT_EQ(auditLines().size(), 1u);
}

TEST_F(CoordinatorFixture, SettingTheWallClockNeitherEndsAnOrphanEarlyNorHoldsItBack) {
    Snapshot tight = memory.snapshot();
    tight.totalGB = 16;
    // Health is set directly, so the sweep has its reason without a free figure.
    tight.health = Health::backingUp;
    memory.setSnapshot(tight);
    popover = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::scanPublished);
    // Each scan gets its own table and its own error of the wall clock. The fixture's monotonic
    // clock does not move between the scans.
    auto scanOnce = [&](std::vector<TrackedProcess> table, std::chrono::system_clock::duration wallShift) {
        scanner->tables = {std::move(table)};
        scanner->wallShift = wallShift;
        coordinator->scanProcesses(QualityOfService::userInitiated);
        while (coordinator->processScanRunning()) published.wait(50);
    };
    auto codex = proc(9, "codex", SpawnerKind::agent, "Codex");
    auto claude = proc(19, "claude", SpawnerKind::agent, "Claude Code");
    auto node = proc(400, "node", SpawnerKind::user, "", {9});
    auto vite = proc(401, "vite", SpawnerKind::user, "", {19});

    // Both are found at the same moment of the monotonic clock. node's date
    // reads an hour old (the wall clock was set forward since), vite's an
    // hour ahead (set back since).
    scanOnce({codex, claude, node, vite}, {});
    // The first agent is gone, so node is orphaned with a date an hour in the past. By that date
    // alone it would already be old enough to end.
    scanOnce({claude, node, vite}, -1h);
    // Now vite is orphaned too, dated an hour ahead. By that date it would have to wait more than
    // an hour.
    scanOnce({node, vite}, 1h);
    ASSERT_EQ(process.orphans().size(), 2u);

    // Half a minute later a sweep runs, and neither is old enough to end.
    clock += 30;
    // Both are 30 s old on the monotonic clock, half of what is needed. The sweep runs and
    // finishes without a candidate.
    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] { coordinator->evaluateAutopilot(false, 0); });
    EXPECT_TRUE(terminated.empty());

    // The next sweep, a minute and a half after they were found, ends both.
    clock += 60;
    // Now both are 90 s old, and the 60 s since the previous sweep satisfy the cooldown.
    runAndWait(*coordinator, &MonitoringCoordinator::sweepFinished, [&] { coordinator->evaluateAutopilot(false, 0); });
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0], (std::vector<ProcessToken>{{401, 1401}, {400, 1400}}));  // the latest found first
    EXPECT_TRUE(process.orphans().empty());
}

// There is an idle server and its process is in the table, so the unknown health is what holds the
// sweep back.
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

TEST_F(CoordinatorFixture, VitalsEveryFifthTickWhileHiddenAndDiskReadingApplied) {
    auto coordinator = make();
    // Ticks 1 to 4 are skipped while nothing is visible; the fifth takes the sample.
    for (int i = 1; i <= 4; ++i) coordinator->vitalsTick();
    EXPECT_EQ(vitals->samples, 0);
    runAndWait(*coordinator, &MonitoringCoordinator::vitalsPublished, [&] { coordinator->vitalsTick(); });
    EXPECT_EQ(published.size(), 1u);
    // Tick 6 would be skipped if hidden. With the window open on the dashboard it is sampled.
    window = true;
    runAndWait(*coordinator, &MonitoringCoordinator::vitalsPublished, [&] { coordinator->vitalsTick(); });
    EXPECT_EQ(published.size(), 2u);

    EXPECT_EQ(vitalsState.now().cpuPct, std::optional<double>(12));

    // Connected after the samples, so it counts changes made by the disk readings alone.
    QSignalSpy nowChanged(&vitalsState, &VitalsState::nowChanged);
    // A total of 0 is a failed reading: the signal comes, but the published values stay as they
    // were.
    vitals->disk = {0, 0};
    runAndWait(*coordinator, &MonitoringCoordinator::diskReadingApplied, [&] { coordinator->refreshDiskReading(); });
    EXPECT_EQ(nowChanged.count(), 0);
    // 25 GB kept for root: neither used nor free to the user.
    vitals->disk = {300, 500, 175};
    runAndWait(*coordinator, &MonitoringCoordinator::diskReadingApplied, [&] { coordinator->refreshDiskReading(); });
    EXPECT_EQ(nowChanged.count(), 1);
    EXPECT_DOUBLE_EQ(vitalsState.now().diskTotalGB, 500);
    EXPECT_DOUBLE_EQ(vitalsState.now().diskFreeGB, 175);
    // The share is taken of what the user can have, 300 used plus 175 free, so about 63.2 % and
    // not the 60 % that 300 of 500 would give.
    EXPECT_DOUBLE_EQ(vitalsState.now().diskUsedPct, 300.0 / 475.0 * 100);
    // The disk reading is merged into the current values and leaves the CPU figure in place.
    EXPECT_EQ(vitalsState.now().cpuPct, std::optional<double>(12));
}

// Keeps what the coordinator hands over. The time of the last awake reading and the SMART answer
// are also read back by the coordinator, so what one pass writes decides what the next one leaves
// out.
struct FakeOverview final : OverviewReadingsSink {
    std::optional<Date> awakeAt;
    std::optional<bool> smart;
    // Two levels: the outer one is empty until something is written, the inner one is empty when
    // the coordinator reports that there is no backup status.
    std::optional<std::optional<BackupStatus>> backup;
    std::optional<Date> readAt;
    std::optional<std::int64_t> capacity;
    // A list of optionals, because a tick without a usable link must also leave an entry.
    std::vector<std::optional<WiFiReading>> wifi;
    int awakeReads = 0;
    int smartWrites = 0;
    std::optional<MacModelName> model;
    std::optional<std::vector<SleepAssertions::Holder>> holders;
    std::vector<OverviewBaselines::Table> baselines;
    std::vector<std::pair<std::optional<SoftwareUpdateReading>, Date>> updates;
    std::optional<Date> awakeReadAt() const override { return awakeAt; }
    std::optional<bool> hasNVMeSMART() const override { return smart; }
    void setSleepHolders(std::optional<std::vector<SleepAssertions::Holder>> h) override { holders = h; }
    void setBackup(std::optional<BackupStatus> b) override { backup = b; }
    void setHasNVMeSMART(std::optional<bool> s) override {
        smart = s;
        ++smartWrites;
    }
    void setStorageCapacityBytes(std::optional<std::int64_t> bytes) override { capacity = bytes; }
    void setReadAt(std::optional<Date> at) override { readAt = at; }
    void recordWiFi(std::optional<WiFiReading> r) override { wifi.push_back(r); }
    void setAwake(std::optional<std::vector<AwakeHour>>) override { ++awakeReads; }
    void setAwakeReadAt(std::optional<Date> at) override { awakeAt = at; }
    void setBaselines(OverviewBaselines::Table table) override { baselines.push_back(std::move(table)); }
    void setMacModel(MacModelName m) override { model = m; }
    void publishUpdates(const std::optional<SoftwareUpdateReading>& reading, Date at) override {
        updates.emplace_back(reading, at);
    }
    std::vector<std::vector<StorageSample>> storage;
    void setStorageHistory(std::vector<StorageSample> history) override { storage.push_back(std::move(history)); }
    void setBench(std::optional<BenchFolder>, std::optional<BenchFolder>, Date) override {}
};

// Reads through commands whose answers are scripted. Only the assertions query has one, so the
// backup status comes out as unknown, and the power log pass must still finish without its output.
TEST_F(CoordinatorFixture, OverviewTicksReadThroughTheCommandSeamAndTheGate) {
    FakeOverview overview;
    auto commands = std::make_shared<test::FakeCommandRunner>();  // no tmutil, no pmset -g log
    std::ifstream recorded(std::string(VANTRY_TEST_DATA_DIR) + "/processes/pmset-assertions.txt");
    std::string assertions((std::istreambuf_iterator<char>(recorded)), {});
    // Answers this exact list of arguments, with the recorded text as output and exit code 0.
    commands->answer("/usr/bin/pmset", {"-g", "assertions"}, {assertions, "", 0});
    int rssi = -61;
    // Builds the parts here instead of using make(), since this test needs no scanner and no
    // vitals. The lambda is called on the spot.
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.overview = &overview;
        parts.commands = commands;
        // Takes rssi by reference, so the later change to 0 reaches the second tick.
        parts.wifi = [&]() -> std::optional<WiFiDetails> { return WiFiDetails{WiFiLink{rssi, -90}, std::nullopt, 300.0}; };
        parts.productName = [] { return std::optional<std::string>("ThinkPad X1 (Gen 11)"); };
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();

    QSignalSpy read(coordinator.get(), &MonitoringCoordinator::overviewRead);
    QSignalSpy wifi(coordinator.get(), &MonitoringCoordinator::wifiRead);
    QSignalSpy awake(coordinator.get(), &MonitoringCoordinator::awakeRead);
    coordinator->overviewTick();
    // One tick starts three readings that end in their own time, so all three signals are awaited
    // together, for at most five seconds.
    QElapsedTimer t;
    t.start();
    while ((read.count() < 1 || wifi.count() < 1 || awake.count() < 1) && t.elapsed() < 5000) read.wait(20);
    EXPECT_EQ(overview.backup, std::optional<std::optional<BackupStatus>>(BackupStatus{BackupStates::Unknown{}}));
    EXPECT_TRUE(overview.readAt);
    ASSERT_TRUE(overview.holders);
    ASSERT_EQ(overview.holders->size(), 5u);
    EXPECT_EQ((*overview.holders)[0].process, "caffeinate");
    ASSERT_EQ(overview.wifi.size(), 1u);
    ASSERT_TRUE(overview.wifi[0]);
    EXPECT_EQ(overview.wifi[0]->band, WiFiSignalBand::usable);
    // Counts that the result was handed over, even though the power log command had no answer.
    EXPECT_EQ(overview.awakeReads, 1);
    EXPECT_FALSE(coordinator->awakeReading());

    // Within five minutes of the last reading the power log is not read again;
    // a link at 0 dBm is no reading.
    rssi = 0;
    coordinator->overviewTick();
    t.restart();
    while ((read.count() < 2 || wifi.count() < 2) && t.elapsed() < 5000) read.wait(20);
    // The first pass left its time in the sink, and the second, moments later, finds it too recent
    // to read again.
    EXPECT_EQ(overview.awakeReads, 1);
    ASSERT_EQ(overview.wifi.size(), 2u);
    // The second tick still leaves an entry, an empty one.
    EXPECT_FALSE(overview.wifi[1]);

    QSignalSpy model(coordinator.get(), &MonitoringCoordinator::modelRead);
    coordinator->overviewSlowTick();
    ASSERT_TRUE(model.count() > 0 || model.wait(5000));
    // The product name is split at the parenthesis: the part before it is the name, the part
    // inside is the detail.
    EXPECT_EQ(overview.model, (MacModelName{"ThinkPad X1", std::string("Gen 11")}));
}

// The hourly reading keeps the day's free space and hands the history on.
TEST_F(CoordinatorFixture, TheSlowTickRecordsTheFreeSpaceHistory) {
    FakeOverview overview;
    auto defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.coordinator-storage");
    // Samples kept from an earlier run would change the sizes expected below.
    defaults->removeAll();
    std::optional<std::int64_t> free = 123'456;
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.overview = &overview;
        parts.defaults = defaults;
        // Reads the variable at each pass, so the test can take the figure away for the second
        // one.
        parts.startupFreeBytes = [&free] { return free; };
        parts.productName = [] { return std::optional<std::string>(); };
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    QSignalSpy recorded(coordinator.get(), &MonitoringCoordinator::storageHistoryRecorded);
    coordinator->overviewSlowTick();
    ASSERT_TRUE(recorded.count() > 0 || recorded.wait(5000));
    ASSERT_EQ(overview.storage.size(), 1u);
    ASSERT_EQ(overview.storage[0].size(), 1u);
    EXPECT_EQ(overview.storage[0][0].freeBytes, 123'456);
    // What is stored and what is handed on must be the same list.
    EXPECT_EQ(StorageHistory::load(*defaults), overview.storage[0]);

    // A volume that gives no figure records nothing and still hands on what is kept.
    free = std::nullopt;
    coordinator->overviewSlowTick();
    ASSERT_TRUE(recorded.count() > 1 || recorded.wait(5000));
    ASSERT_EQ(overview.storage.size(), 2u);
    // The second pass hands the list on again without an added sample.
    EXPECT_EQ(overview.storage[1], overview.storage[0]);
}

// The receipt compares memory across a restart, so it needs a reading taken after it. Without one
// the call leaves the question open; with one it settles it for good.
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
            // One date lies before the boot five minutes ago, the other after it.
            return std::optional<RestartReadings>(RestartReadings{1.0, 6.0, MemoryPressureLevel::critical, now - 2h, now - 1min});
        };
        parts.storeRestartReceipt = [&](ActReceipt r, Date) { stored.push_back(r); };
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    Date boot = std::chrono::system_clock::now() - 5min;
    coordinator->settleRestartReceipt(boot);  // no memory reading yet
    EXPECT_FALSE(coordinator->restartReceiptSettled());
    // The stored readings are not even loaded until there is something to compare them with.
    EXPECT_EQ(loads, 0);
    Snapshot reading;
    reading.totalGB = 16;
    reading.freeGB = 9;
    reading.pressureLevel = MemoryPressureLevel::normal;
    memory.setSnapshot(reading);
    coordinator->settleRestartReceipt(boot);
    coordinator->settleRestartReceipt(boot);
    EXPECT_TRUE(coordinator->restartReceiptSettled());
    // The second call after settling neither loads nor stores anything more.
    EXPECT_EQ(loads, 1);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].act, "Restarted");
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

// Lists what the test set and adds sizes in a separate step, counting both calls.
struct ScriptedUpdates final : SoftwareUpdateSource {
    std::optional<SoftwareUpdateReading> listed;
    std::atomic<int> reads = 0, sizings = 0;
    std::optional<SoftwareUpdateReading> read() override {
        ++reads;
        return listed;
    }
    std::optional<SoftwareUpdateReading> withSizes(const SoftwareUpdateReading& reading) override {
        ++sizings;
        // Works on a copy, so the list in the script keeps its missing sizes.
        auto sized = reading;
        for (auto& update : sized.updates) update.sizeBytes = 1000;
        return sized;
    }
};

// A log that reaches back 48 hours and holds no events.
struct ScriptedPowerLog final : PowerLogSampling {
    std::atomic<int> reads = 0;
    PowerLogReading read() override {
        ++reads;
        PowerLogReading reading;
        reading.oldest = std::chrono::system_clock::now() - std::chrono::hours(48);
        return reading;
    }
};

// The overview pass with this computer's sources: who holds it awake, no
// backup tool, the SMART probe until a first answer, the volume's size, the
// journal's power log and the day's baselines.
TEST_F(CoordinatorFixture, TheOverviewPassReadsThroughItsSources) {
    // Unlike the test above that goes through commands, this one gives each reading its own
    // source; the command runner has no answers at all.
    FakeOverview overview;
    auto defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.coordinator-overview");
    defaults->removeAll();
    std::atomic<int> probes = 0;
    auto powerLog = std::make_shared<ScriptedPowerLog>();
    VitalsSnapshot now = VitalsSnapshot::empty();
    // 100 of 500 GB free means 80 % used, the 0.8 expected for storage further down.
    now.diskTotalGB = 500;
    now.diskFreeGB = 100;
    vitalsState.setNow(now);
    Snapshot picture;
    picture.totalGB = 16;
    // The warn level is what the speed baseline of 0.65 is taken from.
    picture.pressureLevel = MemoryPressureLevel::warn;
    memory.setSnapshot(picture);
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.vitals = &vitalsState;
        parts.overview = &overview;
        parts.defaults = defaults;
        parts.commands = std::make_shared<test::FakeCommandRunner>();
        parts.wifi = [] { return std::optional<WiFiDetails>(); };
        // This source is used directly; the command runner could not have answered for it.
        parts.sleepHolders = [] {
            return std::optional<std::vector<SleepAssertions::Holder>>(
                std::vector<SleepAssertions::Holder>{{4242, "Video Player", "PreventSystemSleep", 60}});
        };
        parts.backup = [] { return std::optional<BackupStatus>(); };
        parts.probeNVMeSMART = [&] {
            ++probes;
            return true;
        };
        parts.startupCapacityBytes = [] { return std::optional<std::int64_t>(500'000'000'000); };
        parts.powerLog = powerLog;
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    QSignalSpy read(coordinator.get(), &MonitoringCoordinator::overviewRead);
    QSignalSpy awake(coordinator.get(), &MonitoringCoordinator::awakeRead);
    QSignalSpy baselines(coordinator.get(), &MonitoringCoordinator::baselinesRecorded);
    coordinator->overviewTick();
    QElapsedTimer t;
    t.start();
    while ((read.count() < 1 || awake.count() < 1 || baselines.count() < 1) && t.elapsed() < 5000) read.wait(20);
    ASSERT_TRUE(overview.holders);
    EXPECT_EQ(overview.holders->front().process, "Video Player");
    // The outer value is present and the inner one empty: the absence of a backup tool was
    // reported, not left out.
    EXPECT_EQ(overview.backup, std::optional<std::optional<BackupStatus>>(std::optional<BackupStatus>()));
    EXPECT_EQ(overview.smart, true);
    EXPECT_EQ(overview.capacity, 500'000'000'000);
    EXPECT_TRUE(overview.readAt);
    EXPECT_EQ(powerLog->reads, 1);
    // The time is stamped once the log has been read; the next pass measures the age of the
    // reading from it.
    EXPECT_TRUE(overview.awakeAt);
    ASSERT_EQ(overview.baselines.size(), 1u);
    EXPECT_DOUBLE_EQ(overview.baselines[0]["storage"].back().concern, 0.8);
    EXPECT_DOUBLE_EQ(overview.baselines[0]["speed"].back().concern, 0.65);
    // The day's baselines are saved as well as handed to the overview, and both must agree.
    EXPECT_EQ(OverviewBaselines::load(*defaults), overview.baselines[0]);

    // Once answered, the SMART probe is not asked again.
    coordinator->overviewTick();
    t.restart();
    while (read.count() < 2 && t.elapsed() < 5000) read.wait(20);
    // The sink returned the first answer through hasNVMeSMART, so the second pass had no reason to
    // probe.
    EXPECT_EQ(probes, 1);
    EXPECT_EQ(overview.smartWrites, 1);
}

// The hourly pass publishes the list, then the list with its sizes; an
// empty list is not sized, a missing one stamps the time alone.
TEST_F(CoordinatorFixture, TheSlowPassPublishesUpdatesTwice) {
    FakeOverview overview;
    auto updates = std::make_shared<ScriptedUpdates>();
    updates->listed = SoftwareUpdateReading{};
    // The last field is the size, empty until the sizing step fills it.
    updates->listed->updates = {{"apt", "2.6.2", "apt:apt", true, std::nullopt}};
    auto coordinator = [&] {
        MonitoringCoordinatorParts parts;
        parts.memory = &memory;
        parts.process = &process;
        parts.overview = &overview;
        parts.defaults = PreferenceDomain::named("com.dunmarrow.vantry.tests.coordinator-updates");
        parts.startupFreeBytes = [] { return std::optional<std::int64_t>(); };
        parts.productName = [] { return std::optional<std::string>("Standard PC (Q35 + ICH9, 2009)"); };
        parts.updates = updates;
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }();
    QSignalSpy sized(coordinator.get(), &MonitoringCoordinator::updatesSized);
    QSignalSpy model(coordinator.get(), &MonitoringCoordinator::modelRead);
    coordinator->overviewSlowTick();
    ASSERT_TRUE(sized.count() > 0 || sized.wait(5000));
    ASSERT_TRUE(model.count() > 0 || model.wait(5000));
    // The unsized list arrives first, so it can be shown before the slower sizes are known.
    ASSERT_EQ(overview.updates.size(), 2u);
    EXPECT_FALSE(overview.updates[0].first->updates[0].sizeBytes);
    EXPECT_EQ(overview.updates[1].first->updates[0].sizeBytes, 1000);
    EXPECT_FALSE(coordinator->updatesReading());
    // Everything between the outer parentheses is the detail, including the plus sign and the
    // comma.
    EXPECT_EQ(overview.model, (MacModelName{"Standard PC", std::string("Q35 + ICH9, 2009")}));

    // Connected after the first pass, so the counts of 1 and 2 below belong to the next two
    // passes.
    QSignalSpy listed(coordinator.get(), &MonitoringCoordinator::updatesRead);
    updates->listed->updates.clear();
    coordinator->overviewSlowTick();
    ASSERT_TRUE(listed.count() > 0 || listed.wait(5000));
    // Now the source gives no list at all, which must stay distinct from an empty one.
    updates->listed.reset();
    coordinator->overviewSlowTick();
    ASSERT_TRUE(listed.count() > 1 || listed.wait(5000));
    // Still one sizing, from the first pass; neither of the other two had anything to size.
    EXPECT_EQ(updates->sizings, 1);
    // Two entries from the first pass and one from each of the others.
    ASSERT_EQ(overview.updates.size(), 4u);
    EXPECT_TRUE(overview.updates[2].first && overview.updates[2].first->updates.empty());
    EXPECT_FALSE(overview.updates[3].first);
}

// Every vitals sample adds its health score to the series and offers it as
// the day's best.
TEST_F(CoordinatorFixture, EachVitalsSampleIsScored) {
    // With the popover open the first tick is already due.
    popover = true;
    auto coordinator = make();
    QSignalSpy published(coordinator.get(), &MonitoringCoordinator::vitalsPublished);
    coordinator->vitalsTick();
    ASSERT_TRUE(published.count() > 0 || published.wait(5000));
    ASSERT_EQ(vitalsState.history().health.size(), 1u);
    // Computed from the published values, so the test holds whatever the scoring rules are.
    const int score = HealthScore::compute(vitalsState.now()).value;
    EXPECT_EQ(vitalsState.history().health.back(), score);
    // The day's first score is also its best.
    EXPECT_EQ(vitalsState.bestHealthToday(), score);
}

}  // namespace
}  // namespace vantry
