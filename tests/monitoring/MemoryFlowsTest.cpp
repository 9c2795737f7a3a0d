#include "ProcessFixtures.h"
#include "monitoring/FreeUpMemory.h"
#include "monitoring/MemorySampler.h"
#include "monitoring/MemorySampling.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <deque>

namespace vantry {
namespace memoryFlowsTest {
namespace {

using namespace std::chrono_literals;
using test::proc;
using test::snap;

const std::string kEn = "en_US";

// Free-memory readings in the order a flow takes them.
struct RecordedFree {
    std::deque<double> readings;
    double operator()() {
        double v = readings.front();
        if (readings.size() > 1) readings.pop_front();
        return v;
    }
};

struct Recorder {
    std::vector<std::vector<ProcessToken>> terminated;
    std::vector<double> graces;
    std::vector<double> sleeps;
    double clock = 0;
    std::set<std::int32_t> appsThatStay;
    std::set<std::int32_t> leftoversRunning;
};

FreeUpTools tools(std::shared_ptr<Recorder> r, std::vector<double> free) {
    FreeUpTools t;
    t.locale = kEn;
    auto recorded = std::make_shared<RecordedFree>(RecordedFree{{free.begin(), free.end()}});
    t.readFreeGB = [recorded] { return (*recorded)(); };
    t.terminate = [r](const std::vector<ProcessToken>& tokens, bool force, double grace) {
        EXPECT_FALSE(force);
        r->terminated.push_back(tokens);
        r->graces.push_back(grace);
        TerminationResult res;
        for (auto& tok : tokens) res.ended.push_back(tok.pid);
        return res;
    };
    t.sleep = [r](double s) {
        r->sleeps.push_back(s);
        r->clock += s;
    };
    t.monotonicSeconds = [r] { return r->clock; };
    t.isRunning = [r](const ProcessToken& tok) {
        return r->appsThatStay.contains(tok.pid) || r->leftoversRunning.contains(tok.pid);
    };
    return t;
}

TEST(MemoryFlowsTest, RefreshPathTable) {
    struct Case { bool force, visible, nudge, sustained; double since; MemoryRefreshPlan want; };
    Case cases[] = {
        {false, false, false, false, 100, {false, false, false}},
        {false, true, false, false, 30, {true, true, true}},
        {false, true, false, false, 29.9, {true, true, false}},
        {false, false, true, false, 100, {false, true, true}},
        {false, false, false, true, 1, {false, true, false}},
        {true, false, false, false, 1, {false, true, true}},
    };
    for (const auto& c : cases) {
        auto plan = planMemoryRefresh(c.force, c.visible, c.nudge, c.sustained, 1000, 1000 - c.since);
        EXPECT_EQ(plan.uiVisible, c.want.uiVisible);
        EXPECT_EQ(plan.full, c.want.full) << c.since;
        EXPECT_EQ(plan.deep, c.want.deep) << c.since;
    }
}

MemorySources sources(Snapshot counters, MemoryPressureLevel level, std::vector<Leftover> leftovers) {
    MemorySources s;
    s.counters = [counters] { return counters; };
    s.kernelLevel = [level] { return level; };
    s.idleLeftovers = [leftovers](const auto&) { return leftovers; };
    return s;
}

TEST(MemoryFlowsTest, SamplingOnTheLightFullAndDeepPaths) {
    auto counters = readMemorySnapshotCounters(std::string(VANTRY_TEST_DATA_DIR) + "/system/laptop");
    ASSERT_GT(counters.totalGB, 0);
    auto carried = proc(99, "vite", SpawnerKind::tool, "", {}, 3.0);
    carried.startTime = 5;
    std::vector<TrackedProcess> processes = {proc(10, "Safari", SpawnerKind::user, "", {}, 2.0),
                                             proc(11, "node", SpawnerKind::tool, "", {}, 0.8), carried};
    std::vector<Leftover> leftovers = {{11, "Vite dev server", 900, 0.8, 1011}};
    MemorySampleRequest request;
    request.now = std::chrono::system_clock::now();
    request.processes = std::make_shared<const ProcessSnapshot>(request.now, processes);
    request.carriedReclaimGB = 3;
    request.carriedReclaimPids = {99};
    request.carriedReclaimStarts = {{99, 5}};

    // Light: counters only.
    auto light = sampleMemory(request, sources(counters, MemoryPressureLevel::unknown, leftovers));
    EXPECT_TRUE(light.snapshot.hogs.empty());
    EXPECT_EQ(light.snapshot.safeReclaimGB, 0);
    EXPECT_TRUE(light.snapshot.safeReclaimPids.empty());
    EXPECT_FALSE(light.apps);
    EXPECT_FALSE(light.quitSuggestion);
    EXPECT_EQ(light.snapshot.timestamp, request.now);
    EXPECT_DOUBLE_EQ(light.snapshot.totalGB, counters.totalGB);
    EXPECT_EQ(light.snapshot.health, memoryHealth(counters, MemoryPressureLevel::unknown));

    // Full, not deep: hogs, the carried offer.
    request.plan = {false, true, false};
    auto full = sampleMemory(request, sources(counters, MemoryPressureLevel::warn, leftovers));
    EXPECT_FALSE(full.snapshot.hogs.empty());
    EXPECT_EQ(full.snapshot.safeReclaimPids, std::vector<int>{99});
    EXPECT_DOUBLE_EQ(full.snapshot.safeReclaimGB, 3);
    EXPECT_EQ(full.reclaimStarts.at(99), 5u);
    EXPECT_EQ(full.snapshot.pressureLevel, MemoryPressureLevel::warn);
    EXPECT_FALSE(full.apps);

    // Deep and visible: a fresh leftover scan with its start times, apps computed.
    request.plan = {true, true, true};
    auto deep = sampleMemory(request, sources(counters, MemoryPressureLevel::normal, leftovers));
    EXPECT_EQ(deep.snapshot.safeReclaimPids, std::vector<int>{11});
    EXPECT_DOUBLE_EQ(deep.snapshot.safeReclaimGB, 0.8);
    EXPECT_EQ(deep.reclaimStarts.at(11), 1011u);
    ASSERT_TRUE(deep.apps);
    EXPECT_TRUE(deep.apps->empty());  // no running apps listed
    EXPECT_TRUE(deep.quitSuggestion.has_value());

    // A failed reading: unknown health and level.
    auto failed = sampleMemory(request, sources(Snapshot{}, MemoryPressureLevel::unknown, {}));
    EXPECT_EQ(failed.snapshot.health, Health::unknown);
    EXPECT_EQ(failed.snapshot.pressureLevel, MemoryPressureLevel::unknown);
}

TEST(MemoryFlowsTest, TrendKeeps240PointsAndRescueTargetsCarryStartTimes) {
    std::vector<TrendPoint> trend(240, TrendPoint{{}, 1});
    trend = extendTrend(trend, {{}, 2});
    ASSERT_EQ(trend.size(), 240u);
    EXPECT_EQ(trend.back().free, 2);

    auto snapshot = snap({proc(20, "node", SpawnerKind::tool, "", {}, 0.6), proc(21, "vite", SpawnerKind::tool, "", {}, 0.9)});
    std::vector<OrphanedProcess> orphans = {{20, "node", 0.6}, {77, "gone", 1.0}};
    auto targets = memoryRescueTargets(orphans, snapshot, {21, 20, 30}, {{21, 1021}, {20, 1020}});
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], (RescueCandidate{{20, 1020}, 0.6}));
    EXPECT_EQ(targets[1], (RescueCandidate{{21, 1021}, 0.9}));
}

TEST(MemoryFlowsTest, TheCarriedOfferHoldsOnlyWhatTheProcessesStillHold) {
    auto counters = readMemorySnapshotCounters(std::string(VANTRY_TEST_DATA_DIR) + "/system/laptop");
    auto server = proc(11, "node", SpawnerKind::tool, "", {}, 0.3);
    auto reused = proc(12, "node", SpawnerKind::tool, "", {}, 0.5);
    reused.startTime = 7777;  // pid 12 now names another process
    const struct {
        const char* name;
        std::vector<int> carried;
        bool withProcesses;
        std::vector<int> offered;
        double gb;
    } cases[] = {
        {"still running", {11}, true, {11}, 0.3},
        {"ended by a free-up or on its own", {13}, true, {}, 0},
        {"its pid taken by another process", {12}, true, {}, 0},
        {"one of two ended", {11, 13}, true, {11}, 0.3},
        {"no process scan to tell by", {13}, false, {13}, 2.0},
    };
    for (const auto& c : cases) {
        MemorySampleRequest request;
        request.plan = {false, true, false};
        request.now = std::chrono::system_clock::now();
        if (c.withProcesses)
            request.processes = std::make_shared<const ProcessSnapshot>(request.now, std::vector<TrackedProcess>{server, reused});
        request.carriedReclaimGB = 2.0;
        request.carriedReclaimPids = c.carried;
        for (int pid : c.carried) request.carriedReclaimStarts[pid] = 1000 + static_cast<std::uint64_t>(pid);
        auto sample = sampleMemory(request, sources(counters, MemoryPressureLevel::normal, {}));
        EXPECT_EQ(sample.snapshot.safeReclaimPids, c.offered) << c.name;
        EXPECT_DOUBLE_EQ(sample.snapshot.safeReclaimGB, c.gb) << c.name;
        EXPECT_EQ(sample.reclaimStarts.size(), c.offered.size()) << c.name;
    }
}

TEST(MemoryFlowsTest, ReleasingIdleLeftoversOutcomes) {
    auto r = std::make_shared<Recorder>();
    // Nothing found at the press: said as nothing, and memory that rose on
    // its own meanwhile is not claimed as freed.
    auto nothing = releaseIdleLeftovers({}, 4.0, tools(r, {4.5}));
    EXPECT_EQ(nothing.title, "Nothing safe to free right now");
    EXPECT_EQ(nothing.hold, "No idle leftovers are running, so nothing was ended.");
    EXPECT_EQ(nothing.auditLabel, "nothing-safe-found");
    EXPECT_EQ(nothing.gb, 0);
    EXPECT_EQ(nothing.recordedGB(), 0);
    EXPECT_TRUE(r->terminated.empty());

    const EndedProcess server{"node devserver.js", 11, 1011, 0.3};
    r->leftoversRunning = {11};
    // The headline is what the ended server held, whatever free memory did.
    auto small = releaseIdleLeftovers({server}, 4.0, tools(r, {4.05}));
    EXPECT_EQ(small.title, "Freed " + formatSizeGB(0.3, kEn));
    EXPECT_EQ(small.auditLabel, "freed");
    EXPECT_NEAR(small.gb, 0.05, 1e-9);
    ASSERT_EQ(r->terminated.size(), 1u);
    EXPECT_EQ(r->terminated[0], (std::vector<ProcessToken>{{11, 1011}}));
    EXPECT_DOUBLE_EQ(r->graces[0], 0.4);
    EXPECT_EQ(small.ended, (std::vector<EndedProcess>{server})) << "what ended is named, memory moved or not";
    EXPECT_DOUBLE_EQ(small.recordedGB(), 0.3) << "the record keeps what the server held";
    EXPECT_TRUE(nothing.ended.empty());

    // A busy machine: free memory rose by more than the server held.
    const EndedProcess devserver{"devserver.js", 13, 1013, 0.207};
    r->leftoversRunning = {11, 13};
    auto busy = releaseIdleLeftovers({devserver}, 4.0, tools(r, {4.5}));
    EXPECT_EQ(busy.auditLabel, "freed");
    EXPECT_EQ(busy.title, "Freed " + formatSizeGB(0.207, kEn));
    EXPECT_NEAR(busy.gb, 0.5, 1e-9) << "the change in free memory stays in its figure";
    EXPECT_EQ(busy.freeNow, formatSizeGB(4.5, kEn));
    // What ended held too little to name a figure: said as released.
    const EndedProcess tiny{"watcher", 14, 1014, 0.02};
    r->leftoversRunning = {11, 14};
    auto quiet = releaseIdleLeftovers({tiny}, 4.0, tools(r, {4.3}));
    EXPECT_EQ(quiet.title, "Released idle leftovers");
    EXPECT_NEAR(quiet.gb, 0.3, 1e-9);
    r->leftoversRunning = {11};

    auto lost = releaseIdleLeftovers({}, 4.0, tools(r, {3.0}));
    EXPECT_EQ(lost.gb, 0);

    // A leftover gone before the press (a look older than its end) is
    // neither signalled nor named: nothing was ended by this flow.
    const EndedProcess gone{"pid 12", 12, 1012, 0};
    r->terminated.clear();
    auto stale = releaseIdleLeftovers({gone}, 4.0, tools(r, {4.0}));
    EXPECT_TRUE(stale.ended.empty());
    EXPECT_TRUE(r->terminated.empty());
    EXPECT_EQ(stale.title, "Memory is held by active apps");
    auto mixed = releaseIdleLeftovers({gone, server}, 4.0, tools(r, {4.0}));
    EXPECT_EQ(mixed.ended, (std::vector<EndedProcess>{server}));
    ASSERT_EQ(r->terminated.size(), 1u);
    EXPECT_EQ(r->terminated[0], (std::vector<ProcessToken>{{11, 1011}}));
    EXPECT_EQ(mixed.title, "Freed " + formatSizeGB(0.3, kEn)) << "only what this press ended";
}

PlanTools planTools(std::vector<Leftover> idle, std::vector<Leftover> servers, std::set<std::int32_t> writers = {}) {
    PlanTools t;
    t.idleLeftovers = [idle](const auto&) { return idle; };
    t.idleServers = [servers](const auto&, int limit, double smallest) {
        EXPECT_EQ(limit, 6);
        EXPECT_DOUBLE_EQ(smallest, 0.5);
        return servers;
    };
    t.holdsUserFileForWriting = [writers](std::int32_t pid) { return writers.contains(pid); };
    t.signer = [](const std::string& path) -> std::optional<SignerIdentity> {
        if (path.find("/System/") == 0) {
            SignerIdentity id;
            id.trust = SignerIdentity::Trust::appleSystem;
            return id;
        }
        return std::nullopt;
    };
    return t;
}

AppEntry app(int pid, std::string name, double gb, bool hidden) {
    return AppEntry{"/Applications/" + name + ".app", name, pid, gb, 0, std::nullopt, hidden};
}

TEST(MemoryFlowsTest, PlanAddsAnAppBelowHalfAGigabyteAndTicksOnlyUnmanagedItems) {
    // editor (Code, bundled) → tsserver (40); vite (41) has no editor above it.
    auto editor = proc(30, "Electron", SpawnerKind::editor, "Visual Studio Code");
    editor.executablePath = "/Applications/Visual Studio Code.app/Contents/MacOS/Electron";
    auto tsserver = proc(40, "node", SpawnerKind::tool, "", {30});
    auto vite = proc(41, "node", SpawnerKind::tool, "", {});
    auto mail = proc(50, "Mail", SpawnerKind::user);
    auto safari = proc(60, "Safari", SpawnerKind::user);
    std::vector<TrackedProcess> processes = {editor, tsserver, vite, mail, safari};
    auto snapshot = snap(processes);
    std::vector<AppEntry> apps = {app(60, "Safari", 3.0, false), app(50, "Mail", 0.9, true)};

    auto built = buildMemoryPlan(processes, snapshot, apps,
                                 planTools({{40, "TypeScript server", 1200, 0.25, 1040}},
                                           {{40, "TypeScript server", 1200, 0.25, 1040}, {41, "Vite dev server", 100, 0.15, 1041}}));
    const auto& plan = built.plan;
    ASSERT_EQ(plan.items.size(), 3u);
    EXPECT_EQ(plan.items[0].title, "Mail");  // hidden app first pass
    EXPECT_TRUE(plan.items[0].isApp);
    EXPECT_EQ(plan.items[0].reason, "hidden \u2014 not on screen");
    EXPECT_EQ(plan.items[0].restartHint, "reopen from the dock or panel");
    EXPECT_EQ(plan.items[1].reason, "leftover \u00b7 idle");
    EXPECT_EQ(plan.items[1].managedBy, std::optional<std::string>("Visual Studio Code"));
    EXPECT_EQ(plan.items[1].idleSeconds, 1200);
    EXPECT_EQ(plan.items[2].reason, "idle dev server");
    EXPECT_FALSE(plan.items[2].managedBy);
    EXPECT_EQ(plan.selected, (std::set<int>{41}));
    EXPECT_NEAR(plan.totalGB, 1.3, 1e-9);
    EXPECT_EQ(plan.note, "Mail is asked to quit. Any unsaved work may be lost.");
    EXPECT_EQ(built.startTimes.at(40), 1040u);
    EXPECT_EQ(built.startTimes.at(50), 1050u);

    // Half a gigabyte of idle items: no app.
    auto enough = buildMemoryPlan(processes, snapshot, apps, planTools({{41, "Vite", 100, 0.5, 1041}}, {}));
    EXPECT_EQ(enough.plan.items.size(), 1u);
    EXPECT_TRUE(enough.plan.note.empty());

    // Nothing idle and every big app writing a user file.
    auto none = buildMemoryPlan(processes, snapshot, apps, planTools({}, {}, {50, 60}));
    EXPECT_TRUE(none.plan.items.empty());
    EXPECT_EQ(none.plan.note, "Nothing safe to free right now \u2014 your apps have open files or unsaved work.");
}

TEST(MemoryFlowsTest, EditorOwnerSkipsAppleFrameworkHosts) {
    auto code = proc(30, "Code", SpawnerKind::editor, "Code");
    code.executablePath = "/opt/code/code";  // no ".app": the editor owns it
    auto host = proc(31, "ExtensionHost", SpawnerKind::editor, "Xcode");
    host.executablePath = "/System/Library/Frameworks/X.framework/Versions/A/ExtensionHost";
    auto server = proc(40, "sourcekit", SpawnerKind::tool, "", {31, 30});
    auto snapshot = snap({code, host, server});
    auto tools = planTools({}, {});
    EXPECT_EQ(editorOwner(40, snapshot, tools), std::optional<std::string>("Code"));
    EXPECT_EQ(editorOwner(40, std::nullopt, tools), std::nullopt);
    host.executablePath = "/Users/me/Tools/X.framework/Host";  // not Apple-signed
    EXPECT_EQ(editorOwner(40, snap({code, host, server}), tools), std::optional<std::string>("Xcode"));
}

TEST(MemoryFlowsTest, BundlePidsAndSecondPassPick) {
    auto helper = proc(61, "Safari Helper");
    helper.executablePath = "/Applications/Safari.app/Contents/XPCServices/Helper.xpc/Contents/MacOS/Helper";
    auto other = proc(62, "x");
    other.executablePath = "/Applications/Safari.app.old/Contents/MacOS/x";
    auto pids = bundlePids(app(60, "Safari", 3, false), {helper, other});
    EXPECT_EQ(pids, (std::set<std::int32_t>{60, 61}));

    // The hidden one writes a file: the visible one is picked in the second pass.
    auto picked = pickAppToQuit({app(60, "Safari", 3, false), app(50, "Mail", 1, true)}, {helper},
                                planTools({}, {}, {50}));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->name, "Safari");
    EXPECT_FALSE(pickAppToQuit({app(60, "Safari", 0.49, false)}, {}, planTools({}, {})));

    // A desktop app's processes are its own through the members the main thread read:
    // one of them writing a file keeps the app out of the plan.
    const std::string entry = "/usr/share/applications/firefox-esr.desktop";
    const AppEntry browser{entry, "Firefox ESR", 70, 2, 0, std::nullopt, false};
    auto content = proc(71, "Isolated Web Co");
    content.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    auto loose = proc(72, "make");
    loose.executablePath = "/usr/bin/make";
    EXPECT_EQ(bundlePids(browser, {content, loose}, {{71, entry}}), (std::set<std::int32_t>{70, 71}));
    auto tools = planTools({}, {}, {71});
    EXPECT_TRUE(pickAppToQuit({browser}, {content, loose}, tools)) << "the writer is no member without the map";
    tools.appOf = {{71, entry}};
    EXPECT_FALSE(pickAppToQuit({browser}, {content, loose}, tools));
}

// The board's apps as the memory figures take them: the main process is the
// first whose parent is not the app's, and only processes in no bundle are
// given to the app.
TEST(MemoryFlowsTest, RunningAppsNowNamesTheMainProcessAndTheMembers) {
    auto launcher = proc(80, "firefox-esr");
    launcher.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    launcher.ppid = 79;  // the desktop's launcher
    auto content = proc(81, "Isolated Web Co");
    content.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    content.ppid = 80;
    auto bundled = proc(90, "Foo");
    bundled.executablePath = "/Applications/Foo.app/Contents/MacOS/Foo";
    const ProcessSnapshot scan = snap({content, launcher, bundled});
    RunningApp browser;
    browser.bundlePath = "/usr/share/applications/firefox-esr.desktop";
    browser.name = "Firefox ESR";
    browser.pids = {81, 80};  // the child first, as the table may list them
    RunningApp foo;
    foo.bundlePath = "/Applications/Foo.app";
    foo.name = "Foo";
    foo.pids = {90};
    auto now = runningAppsNow({browser, foo, RunningApp{}}, &scan);
    ASSERT_EQ(now.apps.size(), 2u);
    EXPECT_EQ(now.apps[0], (RunningAppInfo{80, "Firefox ESR", "/usr/share/applications/firefox-esr.desktop", false}));
    EXPECT_EQ(now.apps[1], (RunningAppInfo{90, "Foo", "/Applications/Foo.app", false}));
    EXPECT_EQ(now.appOf, (std::map<std::int32_t, std::string>{{80, browser.bundlePath}, {81, browser.bundlePath}}));
    // Without a scan the first pid stands for the app.
    EXPECT_EQ(runningAppsNow({browser}, nullptr).apps.front().pid, 81);
}

TEST(MemoryFlowsTest, ClosingSelectedItemsOutcomeTable) {
    auto r = std::make_shared<Recorder>();
    // Only servers, no editor, no gain.
    auto closed = closeIdleProcesses({{41, 1041}}, {}, {}, 4.0, "", tools(r, {4.0}));
    EXPECT_EQ(closed.title, "Closed idle processes");
    EXPECT_EQ(closed.auditLabel, "closed-idle-processes");
    EXPECT_EQ(r->sleeps, std::vector<double>{0.3});
    EXPECT_DOUBLE_EQ(r->graces.back(), 0.6);

    // An editor involved: a longer settle and the editors named.
    r->sleeps.clear();
    auto back = closeIdleProcesses({{40, 1040}}, {"Zed", "Cursor"}, {}, 4.0, "", tools(r, {4.0}));
    EXPECT_EQ(back.title, "Memory came back");
    EXPECT_EQ(back.hold, "Cursor & Zed re-spawned the language servers right after closing \u2014 that's why free "
                         "memory didn't move. Close the project in Cursor & Zed instead, or deselect editor-managed "
                         "items next time.");
    EXPECT_EQ(r->sleeps, std::vector<double>{1.0});

    auto freed = closeIdleProcesses({{41, 1041}}, {}, {}, 4.0, "", tools(r, {4.1}));
    EXPECT_EQ(freed.auditLabel, "freed");
    EXPECT_EQ(freed.hold, "Closed idle apps & servers \u2014 they relaunch when you need them. Nothing of yours was deleted.");

    std::string names = joinedNames({"Safari", "Mail"});
    EXPECT_EQ(names, "Mail & Safari");
    auto quit = closeIdleProcesses({}, {}, {{50, 1050}, {60, 1060}}, 4.0, names, tools(r, {5.0}));
    EXPECT_EQ(quit.title, "Freed " + formatSizeGB(1.0, kEn));
    EXPECT_EQ(quit.hold, "Closed Mail & Safari. Reopen it from the dock or panel when you need it.");
    auto quitSmall = closeIdleProcesses({}, {}, {{50, 1050}}, 4.0, "Mail", tools(r, {4.0}));
    EXPECT_EQ(quitSmall.title, "Closed Mail");
    EXPECT_EQ(quitSmall.auditLabel, "closed-app");

    // An app that will not quit: polled every 0.1 s for 1.5 s.
    r->sleeps.clear();
    r->appsThatStay = {60};
    auto open = closeIdleProcesses({}, {}, {{50, 1050}, {60, 1060}}, 4.0, names, tools(r, {4.0}));
    EXPECT_EQ(open.title, "Mail & Safari is still open");
    EXPECT_EQ(open.auditLabel, "app-still-open");
    EXPECT_EQ(open.hold, "It may be asking you to save something first. Check its window, then try again.");
    EXPECT_GE(r->sleeps.size(), 15u);
    EXPECT_LE(r->sleeps.size(), 17u);
}

}  // namespace
}  // namespace memoryFlowsTest
}  // namespace vantry
