/*
 * Builds a MonitoringCoordinator whose surroundings a test controls through plain fields. make()
 * fills the parts with the shared fakes and with lambdas that read or append to the fixture's
 * members, so a flag or clock value changed later is seen the next time the coordinator asks.
 * trackFront and desktopApp are looked at while make() runs and must be set before it. Work can
 * finish in the background, so the two helpers wait on Qt signals and running flags. The parts
 * hold raw pointers into the fixture, which therefore has to outlive the coordinator.
 */
#pragma once

// The monitoring coordinator over a fake scanner answering from a queue of
// tables, a fake autopilot and vitals sampler, and real states, audit log
// and pause registry in a temporary folder.
#include "ProcessFixtures.h"
#include "model/services/MemoryState.h"
#include "monitoring/HealthScore.h"
#include "monitoring/MonitoringTicks.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "processes/services/ProcessState.h"
#include "support/FakeCommandRunner.h"
#include "support/LetGo.h"
#include "support/TestEnvironment.h"
#include "system/StorageHistory.h"
#include "system/services/VitalsState.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <fstream>

#include <nlohmann/json.hpp>
#include <mutex>

namespace vantry::coordinatortest {

using namespace std::chrono_literals;
using test::proc;
using test::snap;

// Answers scans from a queue of recorded tables; the last one repeats.
struct FakeScanner final : ProcessCursorScanning {
    // Held by scan() while it reads and pops the tables. Tests assign the tables without it, so
    // they may do so only while no scan is running.
    std::mutex mutex;
    // Needs at least one table before a scan, as front() of an empty deque is undefined. With {A,
    // B} the scans answer A, B, B and so on.
    std::deque<std::vector<TrackedProcess>> tables;
    std::atomic<int> scans = 0, enrichments = 0;
    // While set, scan() sleeps in 5 ms steps before it takes the lock, so a held scan has neither
    // counted itself nor picked its table.
    std::atomic<bool> hold = false;
    // Added to the wall clock's date: a clock set forward or back.
    std::chrono::system_clock::duration wallShift{};
    ProcessScanResult scan(const ScanCursor&, bool) override {
        while (hold) std::this_thread::sleep_for(5ms);
        std::lock_guard lock(mutex);
        ++scans;
        auto table = tables.front();
        if (tables.size() > 1) tables.pop_front();
        ScanCursor cursor;
        // One date goes into both the cursor and the snapshot, so a shifted clock shows in the two
        // alike.
        cursor.sampledAt = std::chrono::system_clock::now() + wallShift;
        return {ProcessSnapshot(cursor.sampledAt, table), cursor};
    }
    // Given by the signer pass, when set, to every process that lacks a signer.
    std::optional<SignerIdentity> addSigner;
    // The snapshot the last signer pass was handed.
    std::atomic<const ProcessSnapshot*> enriched = nullptr;
    // The call is counted and the snapshot noted before the early return, so a test can tell a
    // pass that had nothing to add from one that never ran.
    std::optional<ProcessSnapshot> addedSigners(const ProcessSnapshot& snapshot) override {
        ++enrichments;
        // Kept for comparing addresses only: the snapshot belongs to the caller and may be gone
        // when a test looks, so the pointer must not be followed.
        enriched = &snapshot;
        if (!addSigner) return std::nullopt;
        std::vector<TrackedProcess> processes = snapshot.processes();
        bool gained = false;
        for (auto& process : processes) {
            if (process.signer) continue;
            process.signer = addSigner;
            gained = true;
        }
        // As the scanner's: nothing when no process gains a signer.
        if (!gained) return std::nullopt;
        // Keeps the date it was given: this is the same sample with signers filled in, not a newer
        // one.
        return ProcessSnapshot(snapshot.at, std::move(processes));
    }
};

// What the coordinator writes is what it reads back, so the list one sweep stores is the list the
// next one starts from.
struct FakeAutopilot final : AutopilotAccess {
    AutopilotValues values;
    BuildPhase phase = BuildPhase::watching;
    // Counts each write, also one that sets the phase already held, which the phase alone would
    // not show.
    int phaseWrites = 0;
    std::vector<AutopilotSweep> sweeps;
    // Below zero until a total is written, so a written 0 can be told from no write.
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

struct FakeVitals final : VitalsSampling {
    std::atomic<int> samples = 0;
    DiskReading disk;
    VitalsSnapshot sample() override {
        ++samples;
        auto s = VitalsSnapshot::empty();
        // The one figure set on an otherwise empty snapshot; tests look for it in the published
        // state.
        s.cpuPct = 12;
        return s;
    }
    DiskReading refreshDisk() override { return disk; }
    std::string link;
    std::string refreshLink() override { return link; }
};

struct CoordinatorFixture : ::testing::Test {
    CoordinatorFixture() { test::ensureApp(); }

    // Declared before audit and suspension because their initialisers build paths from it, and
    // members are initialised in the order of declaration.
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
    bool popover = false, window = false, build = false, demo = false;
    // The coordinator's clock, in seconds, moves only when a test adds to it, so cooldowns and
    // ages can be stepped exactly.
    double idle = 0, clock = 10'000;
    std::vector<std::string> toasts;
    int overlaySyncs = 0, rescueStagings = 0, scanRoundsEnded = 0;
    std::vector<VitalsSnapshot> published;
    std::vector<std::vector<ProcessToken>> terminated;
    std::vector<IdleServer> idleServers;
    bool trackFront = false;
    ProcessAppLookup desktopApp;
    std::optional<std::int32_t> frontPid;
    std::vector<std::optional<std::string>> fronts;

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
        parts.afterScanRound = [this] { ++scanRoundsEnded; };
        parts.isDemoRunning = [this] { return demo; };
        parts.popoverVisible = [this] { return popover; };
        parts.mainWindowVisible = [this] { return window; };
        parts.desktopSection = [] { return DesktopSection::dashboard; };
        parts.onOverviewPhase = [] { return true; };
        parts.showToast = [this](const std::string& text, ToastStyle, const std::string&) { toasts.push_back(text); };
        parts.buildActive = [this](const auto&) { return build; };
        parts.idleSeconds = [this] { return idle; };
        parts.sweepTools.idleServers = [this](const auto&) { return idleServers; };
        // Signals nothing: it keeps the tokens it was asked to end and reports each pid as ended,
        // so a test checks the choice of processes, not the killing.
        parts.sweepTools.terminate = [this](const std::vector<ProcessToken>& t, bool, double) {
            terminated.push_back(t);
            TerminationResult r;
            for (auto& tok : t) r.ended.push_back(tok.pid);
            return r;
        };
        parts.afterVitalsSample = [this](const VitalsSnapshot& s) { published.push_back(s); };
        parts.clock = [this] { return clock; };
        parts.ownPid = 4242;
        parts.scanBoundSeconds = scanBound;
        parts.desktopApp = desktopApp;
        // Both parts are set together or left at their defaults, so tests that do not ask for
        // front tracking run without it.
        if (trackFront) {
            parts.frontmostPid = [this] { return frontPid; };
            parts.noteFront = [this](const std::optional<std::string>& path) { fronts.push_back(path); };
        }
        return std::make_unique<MonitoringCoordinator>(std::move(parts));
    }

    // Reads the file afresh at each call. A missing file gives an empty list; a line that is not
    // JSON throws and fails the test.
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
        // Leaves out the first entry, Codex: for children {400, 401} the tables hold pids 9, 400,
        // 401 and then 400, 401.
        std::vector<TrackedProcess> after(before.begin() + 1, before.end());
        scanner->tables = {before, after};
        // Here for its wait(), which runs the event loop; the loop below ends on
        // processScanRunning(), not on the count.
        QSignalSpy published(&c, &MonitoringCoordinator::scanPublished);
        for (int i = 0; i < 2; ++i) {
            c.scanProcesses(QualityOfService::userInitiated);
            while (c.processScanRunning()) published.wait(50);
            clock += MonitoringCoordinator::kFreshScanSeconds;  // the next scan is a tick later
        }
        ASSERT_EQ(process.orphans().size(), children.size());
    }

    // Runs the step and waits for the signal, which a quick background step
    // may already have sent before the step returned.
    template <class Signal, class Step>
    void runAndWait(MonitoringCoordinator& c, Signal signal, Step step) {
        QSignalSpy spy(&c, signal);
        step();
        QElapsedTimer t;
        t.start();
        while (spy.count() < 1 && t.elapsed() < 5000) spy.wait(50);
        // A failed ASSERT returns from this helper alone; the calling test goes on to its next
        // line.
        ASSERT_GE(spy.count(), 1);
    }
};

}  // namespace vantry::coordinatortest
