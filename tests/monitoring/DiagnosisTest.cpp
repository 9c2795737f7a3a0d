#include "ProcessFixtures.h"
#include "monitoring/Diagnosis.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry {
namespace diagnosisTest {
namespace {

using namespace std::chrono_literals;
using namespace DiagnosisActions;
using test::proc;
using test::snap;

const Date kNow = std::chrono::sys_days{std::chrono::year{2026} / 5 / 4} + 15h;

Snapshot memory(MemoryPressureLevel level, double swap = 0) {
    Snapshot s;
    s.totalGB = 16;
    s.freeGB = 4;
    s.pressureLevel = level;
    s.swapUsedGB = swap;
    return s;
}

TrackedProcess withCpu(TrackedProcess p, double cpu) {
    p.cpuPct = cpu;
    return p;
}

TEST(DiagnosisTest, WithoutAScanItIsStillWarmingUpEvenUnderPressure) {
    auto report = diagnose(memory(MemoryPressureLevel::critical, 8), std::nullopt, nullptr, {}, kNow, "en_US");
    EXPECT_EQ(report.headline, "Still warming up.");
    EXPECT_EQ(report.summary, "Vantry needs about a minute of history to compare against. Try again shortly.");
    EXPECT_TRUE(report.findings.empty());
    EXPECT_EQ(report.at, kNow);
}

TEST(DiagnosisTest, NormalPressureWithoutPagerIsNormalEvenWithHeavySwap) {
    auto report = diagnose(memory(MemoryPressureLevel::normal, 12), snap({proc(10, "Safari", SpawnerKind::user, "", {}, 6)}, kNow),
                           nullptr, {}, kNow, "en_US");
    EXPECT_TRUE(report.findings.empty());
    EXPECT_EQ(report.headline, "Everything looks normal.");
}

TEST(DiagnosisTest, APagerAloneMakesAWarnStrainFocusedOnIt) {
    auto pager = proc(20, "Photos", SpawnerKind::user, "", {}, 1.0);
    pager.pageinBytesPerSec = 5'000'000;
    auto big = proc(21, "Xcode", SpawnerKind::user, "", {}, 3.0);
    auto report = diagnose(memory(MemoryPressureLevel::normal, 0.75), snap({big, pager}, kNow), nullptr, {}, kNow, "en_US");
    ASSERT_EQ(report.findings.size(), 1u);
    const auto& f = report.findings[0];
    EXPECT_EQ(f.id, "memory-strain");
    EXPECT_EQ(f.severity, DiagnosisSeverity::warn);
    EXPECT_EQ(f.action, DiagnosisAction(QuitPid{20, "Photos", 1020}));
    EXPECT_EQ(f.detail, "The system has moved " + formatSizeGB(0.75, "en_US") +
                            " to disk to keep apps running, which can slow things down. Photos is what's slowing you "
                            "down \u2014 it's pulling " + byteCountFormatter().string(5'000'000, "en_US") +
                            "/s back off the disk. Xcode holds more (" + formatSizeGB(3.0, "en_US") +
                            ") but it's sitting still.");
    EXPECT_EQ(report.headline, "Memory is running low.");
}

TEST(DiagnosisTest, StrainFocusAndCoachingFollowTheSpawner) {
    // Critical, no pager: the biggest non-system process at 2 GB or more is the focus.
    auto editorChild = proc(30, "tsserver", SpawnerKind::editor, "Visual Studio Code", {}, 2.0);
    auto daemonChild = proc(31, "mds", SpawnerKind::daemon, "", {}, 9.0);
    auto report = diagnose(memory(MemoryPressureLevel::critical), snap({daemonChild, editorChild}, kNow), nullptr, {},
                           kNow, "en_US");
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].severity, DiagnosisSeverity::error);
    EXPECT_EQ(report.findings[0].detail, "tsserver holds the most (" + formatSizeGB(2.0, "en_US") + ").");
    EXPECT_EQ(report.findings[0].action,
              DiagnosisAction(Coach{"This is part of an active Visual Studio Code session. Quitting it here would "
                                    "interrupt that work, and the memory comes back when you stop it."}));

    // Below 2 GB there is no focus: the action is the memory plan.
    auto small = proc(32, "Notes", SpawnerKind::user, "", {}, 1.9);
    report = diagnose(memory(MemoryPressureLevel::warn), snap({small}, kNow), nullptr, {}, kNow, "en_US");
    EXPECT_EQ(report.findings[0].action, DiagnosisAction(FreeMemory{}));

    // No process at all: the fallback detail.
    report = diagnose(memory(MemoryPressureLevel::warn), snap({}, kNow), nullptr, {}, kNow, "en_US");
    EXPECT_EQ(report.findings[0].detail,
              "No single app stands out. Closing browser windows or paused builds is usually the right move.");

    struct Case { SpawnerKind kind; std::string name; std::string message; };
    Case cases[] = {
        {SpawnerKind::agent, "Claude Code", "Claude Code is still working. The memory comes back when the task finishes."},
        {SpawnerKind::shell, "zsh", "A command is still running in zsh. The memory comes back when it ends."},
        {SpawnerKind::container, "Docker", "Docker is running this. Stop it from Docker so it shuts down cleanly."},
        {SpawnerKind::tool, "git", "The system manages this one. It is released when the system is done with it."},
        {SpawnerKind::agent, "", "worker is still working. The memory comes back when the task finishes."},
    };
    for (const auto& c : cases) {
        auto p = proc(40, "worker", c.kind, "");
        p.spawner.name = c.name;
        EXPECT_EQ(diagnosisAction(&p), DiagnosisAction(Coach{c.message})) << c.message;
    }
}

TEST(DiagnosisTest, BaselineFindingsAgainstFifteenMinutesAgo) {
    ProcessHistory history;
    auto old = snap({withCpu(proc(50, "render", SpawnerKind::user, "", {}, 1.0), 10),
                     withCpu(proc(51, "script", SpawnerKind::user, "", {}, 0.5), 5)},
                    kNow - 5min);  // only a recent history: the oldest entry serves
    history.record(old);
    auto now = snap({withCpu(proc(50, "render", SpawnerKind::user, "", {}, 2.5), 30),
                     withCpu(proc(51, "script", SpawnerKind::user, "", {}, 1.49), 24.9)},
                    kNow);
    auto report = diagnose(memory(MemoryPressureLevel::normal), now, &history, {}, kNow, "en_US");
    ASSERT_EQ(report.findings.size(), 2u);
    EXPECT_EQ(report.findings[0].id, "cpu-storm:50:render");
    EXPECT_EQ(report.findings[0].title, "render is burning a lot more CPU than 15 min ago.");
    EXPECT_EQ(report.findings[0].detail, "Up 20 pp to 30% \u2014 usually a runaway script or a stuck render.");
    EXPECT_EQ(report.findings[0].action, DiagnosisAction(QuitPid{50, "render", 1050}));
    EXPECT_EQ(report.findings[1].id, "memory-growth:50:render");
    EXPECT_EQ(report.findings[1].title, "render grew " + formatSizeGB(1.5, "en_US") + " in the last 15 min.");
    EXPECT_EQ(report.summary, report.findings[0].detail + " " + report.findings[1].detail);

    // A baseline not older than the current snapshot is not used.
    auto sameTime = snap(now.processes(), kNow - 5min);
    EXPECT_TRUE(diagnose(memory(MemoryPressureLevel::normal), sameTime, &history, {}, kNow, "en_US").findings.empty());
}

TEST(DiagnosisTest, OnlyAProcessTheUserMayEndGetsAQuit) {
    // Whatever rose, only the user's own process is offered a quit; the rest
    // are said for what they are.
    auto kernel = proc(60, "kswapd0", SpawnerKind::daemon);
    kernel.ppid = 2;
    kernel.kernelThread = true;
    auto init = proc(1, "systemd");
    auto stranger = proc(61, "postgres");
    stranger.uid += 1;
    auto bus = proc(62, "dbus-daemon");
    bus.sessionPart = true;
    auto unit = proc(63, "syncthing");
    unit.unitManaged = true;
    const struct {
        TrackedProcess process;
        bool quit;
    } cases[] = {{kernel, false}, {init, false}, {stranger, false}, {bus, false}, {unit, false}, {proc(64, "render"), true}};
    for (const auto& c : cases) {
        ProcessHistory history;
        history.record(snap({withCpu(c.process, 1)}, kNow - 20min));
        const auto now = snap({withCpu(c.process, 90)}, kNow);
        const auto report = diagnose(memory(MemoryPressureLevel::normal), now, &history, {}, kNow, "en_US");
        ASSERT_EQ(report.findings.size(), 1u) << c.process.comm;
        const auto& action = report.findings[0].action;
        ASSERT_TRUE(action) << c.process.comm;
        EXPECT_EQ(std::holds_alternative<QuitPid>(*action), c.quit) << c.process.comm;
        EXPECT_EQ(std::holds_alternative<QuitPid>(*diagnosisAction(&c.process)), c.quit) << c.process.comm;
    }
}

TEST(DiagnosisTest, WindowServerOrphansAndTheThreeMostSevere) {
    auto ws = withCpu(proc(60, "WindowServer", SpawnerKind::daemon), 19.9);
    EXPECT_TRUE(diagnose(memory(MemoryPressureLevel::normal), snap({ws}, kNow), nullptr, {}, kNow, "en_US").findings.empty());
    ws.cpuPct = 20;
    auto r = diagnose(memory(MemoryPressureLevel::normal), snap({ws}, kNow), nullptr, {}, kNow, "en_US");
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(r.findings[0].title, "WindowServer is unusually busy (20%).");

    std::vector<OrphanedProcess> orphans = {{1, "a", 0.25}, {2, "b", 0.15}};
    EXPECT_TRUE(diagnose(memory(MemoryPressureLevel::normal), snap({}, kNow), nullptr, orphans, kNow, "en_US").findings.empty());
    orphans[1].footprintGB = 0.25;
    r = diagnose(memory(MemoryPressureLevel::normal), snap({}, kNow), nullptr, orphans, kNow, "en_US");
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(r.findings[0].title, "2 agent orphans holding " + formatSizeGB(0.5, "en_US") + ".");
    EXPECT_EQ(r.findings[0].severity, DiagnosisSeverity::info);
    EXPECT_FALSE(r.findings[0].action);

    // Five findings: strain (error), cpu, growth, windowserver (warn), orphans (info) → the first three.
    ProcessHistory history;
    history.record(snap({withCpu(proc(50, "render", SpawnerKind::user, "", {}, 1.0), 10)}, kNow - 20min));
    auto now = snap({withCpu(proc(50, "render", SpawnerKind::user, "", {}, 3.0), 50), ws}, kNow);
    r = diagnose(memory(MemoryPressureLevel::critical), now, &history, orphans, kNow, "en_US");
    ASSERT_EQ(r.findings.size(), 3u);
    EXPECT_EQ(r.findings[0].id, "memory-strain");
    EXPECT_EQ(r.findings[1].id, "cpu-storm:50:render");
    EXPECT_EQ(r.findings[2].id, "memory-growth:50:render");
    EXPECT_EQ(r.headline, "Memory is running low.");
}

}  // namespace
}  // namespace diagnosisTest
}  // namespace vantry
