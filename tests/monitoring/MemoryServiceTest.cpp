/*
 * Drives MemoryService from outside with scripted readings and checks what it leaves in the shared
 * state. The fixture's make() wires the service to the fixture's own members, so a test sets
 * leftovers, counters or the clock, asks for a refresh or a plan, and waits for the signal.
 * Results are then read from MemoryState, from the recorded rescue targets, quit requests and
 * terminations, and from the flows the fake ran. Members that make() copies or tests for presence,
 * such as the wall clock and the running apps, must be set before it is called.
 */
#include "ProcessFixtures.h"
#include "model/services/MemoryState.h"
#include "monitoring/MemorySampler.h"
#include "monitoring/services/MemoryService.h"
#include "processes/services/ProcessState.h"
#include "support/LetGo.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

namespace vantry {
namespace memoryServiceTest {
namespace {

using test::proc;
using test::snap;

// Runs the action at once on the caller's thread, so a flow's outcome can be read as soon as
// freeUpMemory or closeSelected returns.
struct FakeFlow final : FreeFlowRunning {
    struct Run {
        FreeKind kind;
        QString status;
        FreeOutcome outcome;
    };
    std::vector<Run> runs;
    void run(FreeKind kind, const QString& status, std::function<FreeOutcome()> action) override {
        // The action finishes before the entry is added, so a recorded run has its outcome.
        runs.push_back({kind, status, action()});
    }
};

struct MemoryServiceFixture : ::testing::Test {
    // Member initialisers run before this body, so defaults already exists although it is declared
    // further down. Clearing it keeps a trend saved by one test out of the next.
    MemoryServiceFixture() {
        test::ensureApp();
        defaults->removeAll();
    }

    MemoryState memory;
    ProcessState process;
    FakeFlow flow;
    bool visible = false;
    bool autopilot = true;
    // Seconds that move only when a test adds to them, which makes the 30 s and 60 s intervals
    // exact.
    double clock = 1000;
    int notificationTicks = 0;
    std::vector<std::pair<std::vector<RescueCandidate>, bool>> rescues;
    std::vector<ProcessToken> quitRequests;
    std::vector<std::vector<ProcessToken>> terminated;
    // 6 of 16 GB free lies above the 3.0 GB backup floor, so the default reading is a healthy one.
    Snapshot counters = [] {
        Snapshot s;
        s.totalGB = 16;
        s.freeGB = 6;
        return s;
    }();
    std::vector<Leftover> leftovers;
    std::shared_ptr<PreferenceDomain> defaults = std::make_shared<PreferenceDomain>("com.dunmarrow.vantry.tests.memsvc");
    // What a flow reads as free memory; against the default reading of 6 it is a gain of 0.5 GB.
    double freeAfter = 6.5;

    std::function<Date()> wallClock;
    std::optional<RunningAppsNow> running;
    std::set<std::int32_t> writers;

    // The lambdas capture the fixture and read its members when called, so later changes to
    // leftovers or the clock reach a service already built. Given readings replace the whole set
    // of sources; nothing from the fixture's own set is merged in.
    std::unique_ptr<MemoryService> make(std::optional<MemorySources> readings = std::nullopt) {
        MemoryServiceParts parts;
        parts.wallClock = wallClock;
        parts.memory = &memory;
        parts.process = &process;
        parts.uiVisible = [this] { return visible; };
        parts.autopilotEnabled = [this] { return autopilot; };
        parts.kernelLevel = [] { return MemoryPressureLevel::normal; };
        parts.setRescueTargets = [this](std::vector<RescueCandidate> t, bool allowed) { rescues.push_back({t, allowed}); };
        parts.notificationsTick = [this] { ++notificationTicks; };
        parts.freeFlow = &flow;
        parts.defaults = defaults;
        parts.askAppToQuit = [this](const ProcessToken& t) { quitRequests.push_back(t); };
        parts.clock = [this] { return clock; };
        // Left unset unless the test supplied running apps before this call.
        if (running) parts.runningApps = [this] { return *running; };
        MemorySources sources;
        sources.counters = [this] { return counters; };
        sources.kernelLevel = [] { return MemoryPressureLevel::normal; };
        sources.idleLeftovers = [this](const auto&) { return leftovers; };
        parts.sources = readings ? *readings : sources;
        FreeUpTools tools;
        tools.locale = "en_US";
        tools.readFreeGB = [this] { return freeAfter; };
        // Reports each token as ended and keeps the batch, which isRunning below looks up.
        tools.terminate = [this](const std::vector<ProcessToken>& t, bool, double) {
            terminated.push_back(t);
            TerminationResult r;
            for (auto& tok : t) r.ended.push_back(tok.pid);
            return r;
        };
        // Waiting takes no real time, and the monotonic reading stays at 0.
        tools.sleep = [](double) {};
        tools.monotonicSeconds = [] { return 0.0; };
        // The search at the press finds the fixture's leftovers.
        tools.findLeftovers = [this] {
            std::vector<EndedProcess> found;
            for (const Leftover& l : leftovers)
                found.push_back({l.label, static_cast<std::int32_t>(l.pid), l.startTime, l.footprintGB});
            return found;
        };
        // A leftover of the fixture runs until its terminate ended it; the
        // apps asked to quit are gone at once.
        tools.isRunning = [this](const ProcessToken& token) {
            // A token that matches no leftover counts as gone. This is what makes an app that was
            // asked to quit disappear at once.
            if (std::none_of(leftovers.begin(), leftovers.end(), [&](const Leftover& l) { return l.token() == token; }))
                return false;
            for (const auto& batch : terminated)
                if (std::find(batch.begin(), batch.end(), token) != batch.end()) return false;
            return true;
        };
        parts.freeTools = tools;
        PlanTools plan;
        plan.idleLeftovers = [this](const auto&) { return leftovers; };
        // With no idle servers offered, a plan's items come from the leftovers and the apps alone.
        plan.idleServers = [](const auto&, int, double) { return std::vector<Leftover>{}; };
        // A test names the pids that write a file; the plan must then hold back the app they
        // belong to.
        plan.holdsUserFileForWriting = [this](std::int32_t pid) { return writers.contains(pid); };
        parts.planTools = plan;
        return std::make_unique<MemoryService>(std::move(parts));
    }

    // The spy exists before the refresh starts, and its count is checked before waiting, so a
    // signal sent early is not missed. The default argument is evaluated at the call, so a failure
    // names the calling line. A failed assertion leaves this helper but not the test.
    void refreshAndWait(MemoryService& service, bool force, int line = __builtin_LINE()) {
        QSignalSpy spy(&service, &MemoryService::refreshed);
        service.refresh(force);
        ASSERT_TRUE(spy.count() > 0 || spy.wait(5000)) << "refresh at line " << line;
    }
};

// Hidden and unforced, the refresh takes the light path: the leftover is present but is neither
// listed nor offered. The trend in memory grows with each reading, while the stored one is written
// at the first reading and again 60 s later, then with all three points.
TEST_F(MemoryServiceFixture, ALightRefreshPublishesCountersOnlyAndSavesTheTrendOncePerMinute) {
    memory.setApps({AppEntry{"/Applications/A.app", "A", 5, 1.0}});
    process.setSnapshot(snap({proc(11, "node", SpawnerKind::tool, "", {}, 0.8)}));
    leftovers = {{11, "Vite dev server", 900, 0.8, 1011}};
    auto service = make();
    refreshAndWait(*service, false);
    const Snapshot& s = memory.snapshot();
    EXPECT_DOUBLE_EQ(s.freeGB, 6);
    EXPECT_TRUE(s.hogs.empty());
    EXPECT_TRUE(s.safeReclaimPids.empty());
    EXPECT_EQ(memory.apps().size(), 1u);  // left as it was
    EXPECT_EQ(memory.trend().size(), 1u);
    EXPECT_EQ(loadTrend(*defaults).size(), 1u);
    EXPECT_EQ(notificationTicks, 1);
    ASSERT_EQ(rescues.size(), 1u);
    EXPECT_TRUE(rescues[0].second);

    clock += 30;
    refreshAndWait(*service, false);
    EXPECT_EQ(memory.trend().size(), 2u);
    EXPECT_EQ(loadTrend(*defaults).size(), 1u);  // not yet a minute
    clock += 30;
    refreshAndWait(*service, false);
    EXPECT_EQ(loadTrend(*defaults).size(), 3u);
}

// Forcing the refresh makes it look for leftovers even while the interface is hidden.
TEST_F(MemoryServiceFixture, ForcedRefreshScansDeepAndFreeUpEndsOnlyProvenLeftovers) {
    process.setSnapshot(snap({proc(11, "node", SpawnerKind::tool, "", {}, 0.8)}));
    leftovers = {{11, "Vite dev server", 900, 0.8, 1011}};
    auto service = make();
    refreshAndWait(*service, true);
    EXPECT_EQ(memory.snapshot().safeReclaimPids, std::vector<int>{11});
    EXPECT_EQ(service->lastLeftoverScanAt(), clock);
    ASSERT_FALSE(rescues.empty());
    // A rescue target is pid plus start time, with the footprint. The start time tells a process
    // from a later one that got the same pid.
    EXPECT_EQ(rescues.back().first, (std::vector<RescueCandidate>{{{11, 1011}, 0.8}}));

    // One second later a forced refresh is deep again.
    clock += 1;
    // The new leftover can appear in the offer only if the second refresh scanned again and did
    // not carry the first result over.
    leftovers.push_back({12, "next", 700, 0.1, 1012});
    refreshAndWait(*service, true);
    EXPECT_EQ(memory.snapshot().safeReclaimPids, (std::vector<int>{11, 12}));

    service->freeUpMemory();
    // Pressing the button empties the offer, so a leftover already handled is not offered again.
    EXPECT_TRUE(memory.snapshot().safeReclaimPids.empty());
    EXPECT_EQ(memory.snapshot().safeReclaimGB, 0);
    ASSERT_EQ(flow.runs.size(), 1u);
    EXPECT_EQ(flow.runs[0].status, QStringLiteral("Releasing idle leftovers\u2026"));
    EXPECT_EQ(flow.runs[0].kind, FreeKind::cache);
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0], (std::vector<ProcessToken>{{11, 1011}, {12, 1012}}));
    EXPECT_EQ(flow.runs[0].outcome.auditLabel, "freed");

    service->freeUpMemory();
    // The second press finds the offer empty and therefore starts with another status text.
    EXPECT_EQ(flow.runs[1].status, QStringLiteral("Checking memory\u2026"));
}

// The scan at 1000 s finds pid 11. At 1020 s the leftovers are gone but the offer stays; at 1030
// s, 30 s after the scan, a new one sees the empty list and clears it.
TEST_F(MemoryServiceFixture, AFullRefreshCarriesTheOfferUntilTheNextScanIsDue) {
    visible = true;
    process.setSnapshot(snap({proc(11, "node", SpawnerKind::tool, "", {}, 0.8)}));
    leftovers = {{11, "Vite dev server", 900, 0.8, 1011}};
    auto service = make();
    refreshAndWait(*service, false);
    EXPECT_EQ(memory.snapshot().safeReclaimPids, std::vector<int>{11});
    leftovers.clear();
    clock += 20;
    refreshAndWait(*service, false);
    EXPECT_EQ(memory.snapshot().safeReclaimPids, std::vector<int>{11});  // carried
    EXPECT_DOUBLE_EQ(memory.snapshot().safeReclaimGB, 0.8);
    clock += 10;
    refreshAndWait(*service, false);
    EXPECT_TRUE(memory.snapshot().safeReclaimPids.empty());
}

// Two refreshes overlap, and the one started first finishes last. Both signal refreshed, but the
// late one must change neither the snapshot nor the trend.
TEST_F(MemoryServiceFixture, AnOlderRefreshFinishingLastNeverReplacesANewerReading) {
    // The first refresh's reading is held until the second has published.
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> reads = 0;
    MemorySources sources;
    sources.kernelLevel = [] { return MemoryPressureLevel::normal; };
    sources.counters = [&] {
        Snapshot s = counters;
        // The counter picks out the first reading, which blocks and then reports 5 GB; the later
        // one reports 7 GB at once, so the figure shows whose result was published.
        if (reads++ == 0) {
            std::unique_lock lock(gate);
            opened.wait(lock, [&] { return open; });
            s.freeGB = 5;
        } else {
            s.freeGB = 7;
        }
        return s;
    };
    auto service = make(sources);
    auto openGate = [&] {
        {
            // The flag changes under the mutex, so the waiting reader cannot miss it between
            // testing the condition and going to sleep.
            std::lock_guard lock(gate);
            open = true;
        }
        opened.notify_all();
    };
    // The service waits for the held reading as it goes: a failed step opens the gate first.
    const test::LetGo failed(openGate);
    QSignalSpy spy(service.get(), &MemoryService::refreshed);
    service->refresh(false);
    // The first refresh must have taken its reading before the second starts, or the two could
    // swap roles.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads == 1; }, 5000));
    service->refresh(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
    EXPECT_DOUBLE_EQ(memory.snapshot().freeGB, 7);
    openGate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 5000));
    EXPECT_DOUBLE_EQ(memory.snapshot().freeGB, 7);
    // One point from two finished refreshes: the overtaken reading is left out of the trend too.
    EXPECT_EQ(memory.trend().size(), 1u);
}

// The wall clock goes back an hour while the service's own clock moves on 6 s. The second reading
// must still be taken as the newer one, even though its timestamp is older.
TEST_F(MemoryServiceFixture, ReadingsGoOnAfterTheClockIsSetBack) {
    Date wall = std::chrono::system_clock::now();
    // Captured by reference, so setting wall back below reaches the running service.
    wallClock = [&] { return wall; };
    auto service = make();
    refreshAndWait(*service, false);
    EXPECT_EQ(memory.snapshot().timestamp, wall);

    wall -= std::chrono::hours(1);
    counters.freeGB = 4;
    clock += 6;
    refreshAndWait(*service, false);
    EXPECT_DOUBLE_EQ(memory.snapshot().freeGB, 4);
    EXPECT_EQ(memory.snapshot().timestamp, wall);
    EXPECT_EQ(memory.trend().size(), 2u);
}

TEST_F(MemoryServiceFixture, AFailedReadingForecastsNothingAndIsUnknown) {
    counters = Snapshot{};
    auto service = make();
    refreshAndWait(*service, false);
    EXPECT_EQ(memory.snapshot().health, Health::unknown);
    EXPECT_FALSE(memory.prediction());
}

// A failed reading has 0 GB free. Stored as a point, it would pull the later half's mean down and
// make a flat trend look like a fall.
TEST_F(MemoryServiceFixture, AFailedReadingLeavesNoPointInTheTrendThatForecastsACrunch) {
    // Seven steady readings between the floors of a 16 GB machine, 6 s apart.
    auto start = std::chrono::system_clock::now() - std::chrono::seconds(60);
    std::vector<TrendPoint> steady;
    for (int i = 0; i < 7; ++i) steady.push_back({start + std::chrono::seconds(6 * i), 2.5});
    memory.setTrend(steady);
    auto service = make();
    counters = Snapshot{};
    refreshAndWait(*service, false);
    EXPECT_EQ(memory.trend().size(), 7u);
    counters.totalGB = 16;
    counters.freeGB = 2.5;
    refreshAndWait(*service, false);
    // The good reading makes eight points, the fewest a forecast accepts. The count no longer
    // holds the forecast back, only the missing slope does.
    EXPECT_EQ(memory.trend().size(), 8u);
    EXPECT_FALSE(memory.prediction());
}

// The flow reads 6.5 GB afterwards. Measured against the failed reading's 0 it would claim 6.5 GB
// freed; without a usable baseline the gain must be 0.
TEST_F(MemoryServiceFixture, AFailedReadingIsNotTheBaselineOfWhatAFlowFreed) {
    counters = Snapshot{};
    auto service = make();
    refreshAndWait(*service, false);
    ASSERT_EQ(memory.snapshot().health, Health::unknown);
    service->freeUpMemory();
    service->closeSelected({MemoryPlanItem{5, "node", 0.8, "idle dev server", false, 900, "", std::nullopt}}, {5});
    ASSERT_EQ(flow.runs.size(), 2u);
    for (const auto& run : flow.runs) {
        EXPECT_DOUBLE_EQ(run.outcome.gb, 0) << run.outcome.title;
        EXPECT_NE(run.outcome.auditLabel, "freed");
    }
}

TEST_F(MemoryServiceFixture, PlanThenCloseSelectedUsesThePlansStartTimes) {
    // The reading is set by hand, since the test prepares a plan without a refresh before it.
    Snapshot reading = memory.snapshot();
    reading.totalGB = 16;
    reading.freeGB = 6;
    memory.setSnapshot(reading);
    auto mail = proc(50, "Mail");
    process.setSnapshot(snap({proc(11, "node", SpawnerKind::tool, "", {}, 0.2), mail}));
    memory.setApps({AppEntry{"/Applications/Mail.app", "Mail", 50, 1.2, 0, std::nullopt, true}});
    leftovers = {{11, "Vite dev server", 900, 0.2, 1011}};
    auto service = make();
    QSignalSpy spy(service.get(), &MemoryService::planReady);
    service->preparePlan();
    ASSERT_TRUE(spy.count() > 0 || spy.wait(5000));
    ASSERT_TRUE(memory.confirm());
    const MemoryPlan plan = *memory.confirm();
    ASSERT_EQ(plan.items.size(), 2u);
    // The leftover is selected beforehand; the app is listed but left for the user to choose.
    EXPECT_EQ(plan.selected, (std::set<int>{11}));

    service->closeSelected(plan.items, {11, 50});
    EXPECT_FALSE(memory.confirm());
    // The app is asked to quit while the leftover is terminated, each with the start time kept in
    // the plan. In these fixtures that is 1000 plus the pid.
    EXPECT_EQ(quitRequests, (std::vector<ProcessToken>{{50, 1050}}));
    ASSERT_EQ(terminated.size(), 1u);
    EXPECT_EQ(terminated[0], (std::vector<ProcessToken>{{11, 1011}}));
    ASSERT_EQ(flow.runs.size(), 1u);
    EXPECT_EQ(flow.runs[0].status, QStringLiteral("Closing idle apps & servers\u2026"));
    EXPECT_EQ(flow.runs[0].outcome.hold, "Closed Mail. Reopen it from the dock or panel when you need it.");

    // Nothing selected: the plan is only cleared.
    memory.setConfirm(plan);
    service->closeSelected(plan.items, {});
    EXPECT_FALSE(memory.confirm());
    // An empty selection starts no flow, so the count stays at one.
    EXPECT_EQ(flow.runs.size(), 1u);
    service->discardPlan();
    EXPECT_FALSE(memory.confirm());
}

// A desktop app lies in no bundle: the running apps the board reads, with
// their members, put it in the memory figures, and the plan offers it to
// quit, unless one of its processes writes a file.
TEST_F(MemoryServiceFixture, ADesktopAppIsCountedAndOfferedToQuit) {
    const std::string entry = "/usr/share/applications/firefox-esr.desktop";
    auto browser = proc(60, "firefox-esr", SpawnerKind::user, "", {}, 1.0);
    browser.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    auto content = proc(61, "Isolated Web Co", SpawnerKind::user, "", {60}, 0.75);
    content.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    process.setSnapshot(snap({browser, content}));
    // The second part maps each member's pid to its desktop entry. That is how the content process
    // adds its 0.75 GB to the browser's 1.0.
    running = RunningAppsNow{{{60, "Firefox ESR", entry, false}}, {{60, entry}, {61, entry}}};
    visible = true;
    auto service = make();
    refreshAndWait(*service, true);
    ASSERT_EQ(memory.apps().size(), 1u);
    EXPECT_EQ(memory.apps()[0].name, "Firefox ESR");
    EXPECT_DOUBLE_EQ(memory.apps()[0].totalGB, 1.75);

    QSignalSpy spy(service.get(), &MemoryService::planReady);
    service->preparePlan();
    ASSERT_TRUE(spy.count() > 0 || spy.wait(5000));
    ASSERT_TRUE(memory.confirm());
    ASSERT_EQ(memory.confirm()->items.size(), 1u);
    EXPECT_EQ(memory.confirm()->items[0].title, "Firefox ESR");
    EXPECT_TRUE(memory.confirm()->items[0].isApp);
    EXPECT_EQ(memory.confirm()->items[0].id, 60);

    // Its content process writes a file: nothing is offered.
    writers = {61};
    // The new service is built before the old one is destroyed, and both write to the same
    // MemoryState.
    service = make();
    QSignalSpy again(service.get(), &MemoryService::planReady);
    // The writing process is a member and not the app's main pid, so all members have to be
    // checked. The plan is still published, with no items.
    service->preparePlan();
    ASSERT_TRUE(again.count() > 0 || again.wait(5000));
    ASSERT_TRUE(memory.confirm());
    EXPECT_TRUE(memory.confirm()->items.empty());
}

}  // namespace
}  // namespace memoryServiceTest
}  // namespace vantry
