#include "RunningFixtures.h"

#include "monitoring/ProcessFixtures.h"
#include "running/AppCondition.h"
#include "running/AppTile.h"
#include "running/RunningApp.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vantry {
namespace runningAppsTest {
namespace {

using namespace std::chrono_literals;
using test::proc;
using test::snap;

using test::kRunningNow;

TrackedProcess appProcess(std::int32_t pid, std::string exe, double resident = 0.5, double cpu = 0) {
    TrackedProcess p = proc(pid, "p" + std::to_string(pid));
    p.executablePath = std::move(exe);
    p.uid = ::getuid();
    p.residentGB = resident;
    p.footprintGB = resident;
    p.cpuPct = cpu;
    p.cpuSampled = true;
    return p;
}

TEST(RunningApps, GroupsByOwningBundleLeavingOutOwnProcessAndToolsOutsideBundles) {
    auto helper = appProcess(12, "/Applications/Foo.app/Contents/Frameworks/Helper.app/Contents/MacOS/Helper");
    auto snapshot = snap({appProcess(10, "/Applications/Foo.app/Contents/MacOS/Foo", 1.0, 2),
                          appProcess(11, "/usr/bin/zsh"), helper,
                          appProcess(13, "/Applications/Vantry.app/Contents/MacOS/Vantry"),
                          appProcess(14, "/Applications/Bar.app.bundle/Contents/MacOS/Bar")});
    auto apps = groupRunningApps(snapshot, {}, {}, std::nullopt, {"/Applications/Foo.app"}, kRunningNow, 13);
    ASSERT_EQ(apps.size(), 1u);  // Bar is not a regular app while the list is given
    EXPECT_EQ(apps[0].name, "Foo");
    EXPECT_EQ(apps[0].pids, (std::vector<std::int32_t>{10, 12}));
    EXPECT_EQ(apps[0].startTimes, (std::vector<std::uint64_t>{1010, 1012}));
    EXPECT_DOUBLE_EQ(apps[0].residentGB, 1.5);

    auto names = [&](const std::set<std::string>& regular) {
        std::set<std::string> out;
        for (const auto& app : groupRunningApps(snapshot, {}, {}, std::nullopt, regular, kRunningNow, 13)) out.insert(app.name);
        return out;
    };
    // A ".app.bundle" owns its processes only as a known app.
    EXPECT_EQ(names({}), (std::set<std::string>{"Foo"}));
    EXPECT_EQ(names({"/Applications/Foo.app", "/Applications/Bar.app.bundle"}), (std::set<std::string>{"Foo", "Bar"}));
    EXPECT_TRUE(groupRunningApps(std::nullopt, {}, {}, std::nullopt, {}, kRunningNow, 1).empty());
}

TEST(RunningApps, ProcessOutsideEveryBundleJoinsTheDesktopAppItRunsAs) {
    auto snapshot = snap({appProcess(20, "/usr/lib/firefox/firefox", 1.0), appProcess(21, "/usr/bin/zsh")});
    ProcessAppLookup lookup = [](const TrackedProcess& p) -> std::optional<ProcessApp> {
        if (p.executablePath == "/usr/lib/firefox/firefox")
            return ProcessApp{"/usr/share/applications/firefox.desktop", "Firefox"};
        return std::nullopt;
    };
    auto apps = groupRunningApps(snapshot, {}, {}, std::nullopt, {}, kRunningNow, 1, lookup);
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].bundlePath, "/usr/share/applications/firefox.desktop");
    EXPECT_EQ(apps[0].name, "Firefox");
    EXPECT_EQ(apps[0].tokens(), (std::vector<ProcessToken>{{20, 1020}}));
}

TEST(RunningApps, AProgramNoAppOwnsCountsUnderItsOwnNameWhileItKeepsACoreBusy) {
    auto loop = appProcess(22, "/usr/bin/bash", 0.004, 99.6);
    loop.comm = "bash";
    auto idleShell = appProcess(23, "/usr/bin/zsh", 0.01, 49.9);
    auto firstSeen = appProcess(24, "/usr/bin/import", 0.02, 0);
    firstSeen.cpuSampled = false;
    auto panel = appProcess(25, "/usr/bin/gnome-shell", 0.5, 100);
    panel.sessionPart = true;
    auto othersCompiler = appProcess(27, "/usr/libexec/gcc/cc1plus", 0.6, 400);
    othersCompiler.uid = ::getuid() + 1;
    auto snapshot = snap({loop, idleShell, firstSeen, panel, appProcess(26, "/usr/bin/bash", 0.004, 70), othersCompiler});
    auto apps = groupRunningApps(snapshot, {}, {}, std::nullopt, {}, kRunningNow, 1);
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].bundlePath, "/usr/bin/bash");
    EXPECT_EQ(apps[0].name, "bash");
    EXPECT_EQ(apps[0].pids, (std::vector<std::int32_t>{22, 26}));
    EXPECT_DOUBLE_EQ(apps[0].cpuPct, 169.6);
    // Only the known apps, when they are given.
    EXPECT_TRUE(groupRunningApps(snapshot, {}, {}, std::nullopt, {"/Applications/Foo.app"}, kRunningNow, 1).empty());
}

TEST(RunningApps, PauseStateAndLastUseFollowTheRules) {
    auto own = appProcess(30, "/A/Foo.app/Contents/MacOS/Foo");
    auto other = appProcess(31, "/A/Foo.app/Contents/MacOS/Sub");
    other.uid = ::getuid() + 1;
    auto daemon = appProcess(32, "/A/Foo.app/Contents/MacOS/D");
    daemon.spawner.kind = SpawnerKind::daemon;
    auto paused = appProcess(33, "/A/Foo.app/Contents/MacOS/P");
    paused.uid = ::getuid() + 1;
    auto low = appProcess(1, "/A/Foo.app/Contents/MacOS/L");
    auto state = PauseState::of({own, other, daemon, paused, low}, {33});
    EXPECT_EQ(state.pausable, (std::vector<std::int32_t>{30}));
    EXPECT_EQ(state.paused, (std::vector<std::int32_t>{33}));

    const struct {
        std::chrono::seconds ago;
        bool frontmost;
        bool lastUsed;
    } cases[] = {{7200s, false, true}, {7199s, false, false}, {99999s, true, false}};
    for (const auto& c : cases) {
        auto app = makeRunningApp("/A/Foo.app", {own}, {}, {{"/A/Foo.app", kRunningNow - c.ago}},
                                  c.frontmost ? std::optional<std::string>("/A/Foo.app") : std::nullopt, kRunningNow);
        EXPECT_EQ(app.lastUsed.has_value(), c.lastUsed) << c.ago.count();
        EXPECT_EQ(*app.lastInFront, c.frontmost ? kRunningNow : kRunningNow - c.ago);
    }
    EXPECT_EQ(runningAppName("/x/Bar.app.bundle"), "Bar");
    EXPECT_EQ(runningAppName("/x/tool"), "tool");
}

TEST(RunningApps, ConditionTakesTheFirstRuleThatHolds) {
    RunningApp base;
    base.bundlePath = "/A/Foo.app";
    base.residentGB = 1.36;  // 8.5 % of 16
    base.cpuPct = 1.0;
    base.cpuSampled = true;
    AppBentoEvidence evidence;
    evidence.installedGB = 16;
    using K = AppCondition::Kind;

    auto paused = base;
    paused.pause.paused = {1};
    paused.lastUsed = kRunningNow - 3h;
    EXPECT_EQ(AppCondition::decide(paused, evidence, kRunningNow).kind, K::quiet);

    auto awakeEvidence = evidence;
    awakeEvidence.awake["/A/Foo.app"] = {kRunningNow - 7200s, 7200};
    auto forgotten = base;
    forgotten.lastUsed = kRunningNow - 3h;
    EXPECT_EQ(AppCondition::decide(forgotten, awakeEvidence, kRunningNow).kind, K::keepingAwake);
    awakeEvidence.awake["/A/Foo.app"].held = 7199;
    EXPECT_EQ(AppCondition::decide(forgotten, awakeEvidence, kRunningNow).kind, K::forgotten);
    auto smaller = forgotten;
    smaller.residentGB = 1.34;
    EXPECT_EQ(AppCondition::decide(smaller, evidence, kRunningNow).kind, K::working);
    auto noMemory = evidence;
    noMemory.installedGB = 0;
    EXPECT_EQ(AppCondition::decide(forgotten, noMemory, kRunningNow).kind, K::working);

    auto playing = evidence;
    playing.playing.insert("/A/Foo.app");
    auto recent = base;
    recent.lastInFront = kRunningNow - 60s;
    EXPECT_EQ(AppCondition::decide(recent, playing, kRunningNow).kind, K::playing);
    EXPECT_EQ(AppCondition::decide(recent, evidence, kRunningNow).kind, K::inUse);
    recent.lastInFront = kRunningNow - 301s;
    EXPECT_EQ(AppCondition::decide(recent, evidence, kRunningNow).kind, K::working);
    auto unsampled = base;
    unsampled.cpuSampled = false;
    EXPECT_EQ(AppCondition::decide(unsampled, evidence, kRunningNow).kind, K::quiet);
}

TEST(RunningApps, TilesOrderByGroupThenWeightPausedLastThenName) {
    auto app = [](std::string name, double resident, bool paused = false, double cpu = 0) {
        RunningApp a;
        a.bundlePath = "/A/" + name + ".app";
        a.name = std::move(name);
        a.residentGB = resident;
        a.cpuPct = cpu;
        a.cpuSampled = true;
        if (paused) a.pause.paused = {5};
        return a;
    };
    auto tiles = composeAppTiles({app("App 10", 1), app("Paused", 9, true), app("App 2", 1), app("Busy", 0.1, false, 50),
                                  app("Heavy", 3)},
                                 {}, RunningReading::memory, kRunningNow);
    std::vector<std::string> names;
    for (const auto& tile : tiles) names.push_back(tile.app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Busy", "Heavy", "App 2", "App 10", "Paused"}));
    EXPECT_EQ(tiles[0].size, AppTileSize::single);
    EXPECT_EQ(tiles[4].size, AppTileSize::half);
    EXPECT_FALSE(tiles[0].value.empty());
}

TEST(RunningApps, StripFitTable) {
    // width = lane - 48 as the stripe passes it.
    const struct {
        double width;
        int running, paused;
        RunningStripFit fit;
    } cases[] = {
        {952, 6, 0, {4, 0, true, 2}},  {884, 5, 0, {5, 0, false, 0}}, {884, 3, 1, {3, 1, false, 0}},
        {884, 3, 2, {2, 1, true, 2}},  {0, 3, 0, {1, 0, true, 2}},    {1252, 7, 0, {7, 0, false, 0}},
        {884, 0, 3, {0, 1, true, 2}},  {100, 2, 0, {1, 0, true, 1}},  {1000, 3, 2, {3, 1, true, 1}},
        {884, 6, 0, {4, 0, true, 2}},
        // Two tiles and the paused group take 565: at 552 one of them goes.
        {552, 2, 1, {1, 1, true, 1}},  {565, 2, 1, {2, 1, false, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fitStripTiles(c.width, c.running, c.paused), c.fit) << c.width << " " << c.running << " " << c.paused;
    }
}

}  // namespace
}  // namespace runningAppsTest
}  // namespace vantry
