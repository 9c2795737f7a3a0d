#include "ProcessFixtures.h"
#include "monitoring/MonitoringTicks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vantry {
namespace monitoringTicksTest {
namespace {

using namespace std::chrono_literals;
using test::proc;
using test::snap;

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
    for (long tick = 1; tick <= 10; ++tick) {
        EXPECT_TRUE(vitalsSampleDue(tick, true));
        EXPECT_EQ(vitalsSampleDue(tick, false), tick % 5 == 0);
    }
    std::vector<OrphanedProcess> appeared = {{1, "a", 0, {}, "Codex"}, {2, "b", 0, {}, "Claude Code"},
                                             {3, "c", 0, {}, "Codex"}};
    EXPECT_EQ(orphanToastText(appeared), "Orphans appeared \u00b7 1 from Claude Code, 2 from Codex");

    // The age is the monotonic one; the shown date (here as if the wall
    // clock had been set an hour forward or back) never decides.
    Date wall = std::chrono::system_clock::now();
    const double now = 5000;
    std::vector<OrphanedProcess> orphans = {{1, "a", 0, {}, "x", 0, wall + 1h}, {2, "b", 0, {}, "x", 0, wall - 1h},
                                            {3, "c", 0, {}, "x", 0, wall - 1h}, {4, "d", 0, {}, "x", 0, wall}};
    const std::map<std::int32_t, double> foundAt = {{1, now - 60}, {2, now - 59}, {4, now - 61}};
    auto ready = sweepableOrphans(orphans, foundAt, now);
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0].pid, 1);
    EXPECT_EQ(ready[1].pid, 4);  // 2 is too young, 3 was never found: no age
}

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

// Outside any bundle a process counts for the desktop app the lookup names,
// under that app's name; a process no app claims, and this app, count for none.
TEST(MonitoringTicksTest, RankingsCountDesktopAppsUnderTheirNames) {
    auto main = proc(20, "firefox-esr");
    main.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    main.footprintGB = 1.5;
    main.cpuPct = 12;
    auto content = proc(21, "Isolated Web Co");
    content.executablePath = "/usr/lib/firefox-esr/firefox-esr";
    content.footprintGB = 0.5;
    content.cpuPct = 3;
    auto editor = proc(22, "gedit");
    editor.executablePath = "/usr/bin/gedit";
    editor.footprintGB = 0.25;
    auto loose = proc(23, "make");
    loose.executablePath = "/usr/bin/make";
    loose.footprintGB = 4;
    auto own = proc(12, "vantry");
    own.executablePath = "/usr/bin/vantry";
    own.footprintGB = 9;
    const std::map<std::string, ProcessApp> apps{
        {"/usr/lib/firefox-esr/firefox-esr", {"/usr/share/applications/firefox-esr.desktop", "Firefox ESR"}},
        {"/usr/bin/gedit", {"/usr/share/applications/org.gnome.gedit.desktop", "Text Editor"}},
        {"/usr/bin/vantry", {"/usr/share/applications/vantry.desktop", "Vantry"}},
    };
    const ProcessAppLookup lookup = [&apps](const TrackedProcess& p) -> std::optional<ProcessApp> {
        auto found = apps.find(p.executablePath);
        return found == apps.end() ? std::nullopt : std::optional(found->second);
    };
    auto rankings = buildRankings(snap({main, content, editor, loose, own}), 12, lookup);
    ASSERT_EQ(rankings.topAppsByMemory.size(), 2u);
    EXPECT_EQ(rankings.topAppsByMemory[0].bundlePath, "/usr/share/applications/firefox-esr.desktop");
    EXPECT_EQ(rankings.topAppsByMemory[0].name, "Firefox ESR");
    EXPECT_EQ(rankings.topAppsByMemory[0].pids, (std::vector<std::int32_t>{20, 21}));
    EXPECT_DOUBLE_EQ(rankings.topAppsByMemory[0].footprintGB, 2.0);
    EXPECT_EQ(rankings.topAppsByMemory[1].name, "Text Editor");
    ASSERT_EQ(rankings.topAppsByCPU.size(), 1u);  // the editor uses no processor
    EXPECT_EQ(rankings.topAppsByCPU[0].name, "Firefox ESR");
    ASSERT_FALSE(rankings.topConsumers.empty());
    EXPECT_EQ(rankings.topConsumers[0].name, "Firefox ESR");

    // Without a lookup nothing outside a bundle is an app.
    EXPECT_TRUE(buildRankings(snap({main, content, editor, loose, own}), 12).topAppsByMemory.empty());
}

// A program no app owns is ranked under its own name while it keeps a core
// busy on a measured reading: a shell loop is named, a program that idles or
// was only just seen is not, nor the session's own processes, this app or
// another user's program.
TEST(MonitoringTicksTest, AProgramNoAppOwnsIsRankedUnderItsOwnNameWhileItKeepsACoreBusy) {
    auto measured = [](std::int32_t pid, const std::string& comm, double cpu) {
        auto p = proc(pid, comm);
        p.cpuPct = cpu;
        p.cpuSampled = true;
        return p;
    };
    auto editor = measured(30, "gedit", 20);
    const ProcessAppLookup lookup = [](const TrackedProcess& p) -> std::optional<ProcessApp> {
        if (p.executablePath == "/usr/bin/gedit") return ProcessApp{"/usr/share/applications/org.gnome.gedit.desktop", "Text Editor"};
        return std::nullopt;
    };
    auto shell = measured(31, "bash", 99.6);
    auto again = measured(32, "bash", 60);
    auto idle = measured(33, "python3", 49.9);
    // A screenshot tool seen for the first time: no interval measured yet.
    auto shortLived = measured(34, "import", 300);
    shortLived.cpuSampled = false;
    auto shellOfTheSession = measured(35, "gnome-shell", 100);
    shellOfTheSession.sessionPart = true;
    auto kernel = measured(36, "kworker/0:1", 100);
    kernel.executablePath.clear();
    kernel.kernelThread = true;
    auto own = measured(12, "vantry", 100);
    // Another user's compiler at full tilt is not this user's program to name.
    auto othersCompiler = measured(37, "cc1plus", 400);
    othersCompiler.uid = static_cast<std::uint32_t>(::getuid()) + 1;

    const auto rankings = buildRankings(
        snap({editor, shell, again, idle, shortLived, shellOfTheSession, kernel, own, othersCompiler}), 12, lookup);
    ASSERT_EQ(rankings.topAppsByCPU.size(), 2u);
    EXPECT_EQ(rankings.topAppsByCPU[0].name, "bash");
    EXPECT_EQ(rankings.topAppsByCPU[0].bundlePath, "/usr/bin/bash");
    EXPECT_EQ(rankings.topAppsByCPU[0].pids, (std::vector<std::int32_t>{31, 32}));
    EXPECT_DOUBLE_EQ(rankings.topAppsByCPU[0].cpuPct, 159.6);
    EXPECT_EQ(rankings.topAppsByCPU[1].name, "Text Editor");
    ASSERT_FALSE(rankings.topConsumers.empty());
    EXPECT_EQ(rankings.topConsumers[0].name, "bash") << "ranked by processor use when something uses it";

    // Three busier apps and a screenshot tool in its first scan (no interval
    // measured, so no processor figure yet): the loop keeps its place.
    auto tool = proc(34, "gnome-screenshot");
    tool.executablePath = "/opt/Shot.app/Contents/MacOS/shot";
    std::vector<TrackedProcess> many{shell, tool};
    for (std::int32_t pid = 40; pid < 43; ++pid) {
        auto app = measured(pid, "app" + std::to_string(pid), 150);
        app.executablePath = "/opt/App" + std::to_string(pid) + ".app/Contents/MacOS/app";
        many.push_back(app);
    }
    auto slow = measured(44, "slow", 99);
    slow.executablePath = "/opt/Slow.app/Contents/MacOS/slow";
    many.push_back(slow);
    const auto crowded = buildRankings(snap(many), 12);
    ASSERT_EQ(crowded.topAppsByCPU.size(), 4u);
    EXPECT_EQ(crowded.topAppsByCPU[3].name, "bash");
    for (const auto& app : crowded.topAppsByCPU) EXPECT_NE(app.name, "Shot");
}

}  // namespace
}  // namespace monitoringTicksTest
}  // namespace vantry
