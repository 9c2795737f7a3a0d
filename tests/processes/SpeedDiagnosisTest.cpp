#include "processes/SpeedDiagnosis.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace speedDiagnosisTest {
namespace {

using namespace std::chrono_literals;

SpeedActor actor(std::string name, double residentGB, WorkingState state = WorkingState::unknown(),
                 double cpu = 0, bool translated = false) {
    return SpeedActor{"/Applications/" + name + ".app", name, residentGB, cpu, state, translated};
}

SpeedEvidence evidence(MemoryPressureLevel pressure, double swap = 0) {
    SpeedEvidence e;
    e.pressure = pressure;
    e.swapGB = swap;
    e.installedGB = 100;
    e.front = actor("Front", 20, WorkingState::inFront());
    return e;
}

TEST(SpeedDiagnosisTest, ContentionNeedsAnIdleOtherAppWithEnoughMemory) {
    auto idle = WorkingState::idle(Date(100s));
    auto e = evidence(MemoryPressureLevel::warn);
    e.others = {actor("Small", 8.4, idle), actor("Exactly", 8.5, idle)};
    EXPECT_EQ(SpeedSubject::diagnose(e), (SpeedSubject{SpeedSubject::Contention{e.others[1], *e.front}}));

    e.others = {actor("Small", 8.4, idle)};
    EXPECT_EQ(SpeedSubject::diagnose(e), (SpeedSubject{SpeedSubject::Pressure{e.front, MemoryPressureLevel::warn}}))
        << "no contention: the largest holder, the front app included";

    e.others = {actor("A", 10, idle), actor("B", 10, idle)};
    EXPECT_EQ(std::get<SpeedSubject::Contention>(SpeedSubject::diagnose(e)->value).holding.name, "A")
        << "the earlier wins a tie";

    e.others = {actor("Busy", 30, WorkingState::working())};
    EXPECT_EQ(std::get<SpeedSubject::Pressure>(SpeedSubject::diagnose(e)->value).holding->name, "Busy");
}

TEST(SpeedDiagnosisTest, OrderOfTheRules) {
    auto job = SystemJobRun{SystemJobKind::spotlight, std::nullopt};
    auto e = evidence(MemoryPressureLevel::normal, 0.01);
    e.systemJob = job;
    EXPECT_EQ(SpeedSubject::diagnose(e), (SpeedSubject{SpeedSubject::SystemJob{job}})) << "swap makes memory tight";

    e.systemJob.reset();
    e.installedGB = 0;
    EXPECT_EQ(SpeedSubject::diagnose(e),
              (SpeedSubject{SpeedSubject::Pressure{std::nullopt, MemoryPressureLevel::normal}}));

    auto calm = evidence(MemoryPressureLevel::unknown);
    calm.others = {actor("Rosetta", 1, WorkingState::unknown(), 1.0, true)};
    EXPECT_EQ(SpeedSubject::diagnose(calm), (SpeedSubject{SpeedSubject::Translated{calm.others[0]}}));
    calm.others[0].cpuPct = 0.9;
    EXPECT_EQ(SpeedSubject::diagnose(calm), std::nullopt);

    auto frontWins = evidence(MemoryPressureLevel::critical);
    frontWins.others = {actor("Same", 20)};
    EXPECT_EQ(std::get<SpeedSubject::Pressure>(SpeedSubject::diagnose(frontWins)->value).holding->name, "Front");
}

TEST(SpeedDiagnosisTest, AProgramKeepingACoreBusyIsNamedAfterContentionAndASystemJobAndBeforePressure) {
    const SpeedActor loop{"/usr/bin/bash", "bash", 0.004, 99.6, WorkingState::unknown(), false};
    auto tight = evidence(MemoryPressureLevel::critical, 2);
    tight.others = {actor("Hoarder", 30)};
    tight.busy = loop;
    EXPECT_EQ(SpeedSubject::diagnose(tight), (SpeedSubject{SpeedSubject::Busy{loop}}));
    tight.others = {actor("Idle", 30, WorkingState::idle(Date(100s)))};
    EXPECT_TRUE(std::holds_alternative<SpeedSubject::Contention>(SpeedSubject::diagnose(tight)->value));

    auto calm = evidence(MemoryPressureLevel::normal);
    calm.busy = loop;
    calm.others = {actor("Rosetta", 1, WorkingState::unknown(), 80, true)};
    EXPECT_EQ(SpeedSubject::diagnose(calm), (SpeedSubject{SpeedSubject::Busy{loop}}));
    calm.systemJob = SystemJobRun{SystemJobKind::backup, std::nullopt};
    EXPECT_TRUE(std::holds_alternative<SpeedSubject::SystemJob>(SpeedSubject::diagnose(calm)->value));
}

TEST(SpeedDiagnosisTest, DominantCause) {
    using enum HealthPenalty;
    struct Case {
        std::vector<HealthTerm> terms;
        std::optional<HealthPenalty> expected;
    };
    for (const auto& c : std::vector<Case>{
             {{{cpuLoad, 5.9, {}}, {swapping, 5.9, {}}}, std::nullopt},
             {{{swapping, 10, {}}, {diskAlmostFull, 10, {}}}, swapping},
             {{{cpuLoad, 12, {}}, {memoryPressure, 12, {}}}, memoryPressure},
             {{{runningHot, 20, {}}, {memoryPressure, 19, {}}}, runningHot},
             {{{runningHot, 6, {}}}, runningHot},
         }) {
        EXPECT_EQ(dominantHealthCause(c.terms), c.expected);
    }
}

TEST(SpeedDiagnosisTest, ReadingsAndWording) {
    TrackedProcess app;
    app.pid = 5;
    app.executablePath = "/Applications/Foo.app/Contents/MacOS/Foo";
    app.pageinBytesPerSec = 8192;
    TrackedProcess helper = app;
    helper.pid = 6;
    helper.executablePath = "/Applications/Foo.app/Contents/MacOS/Helper";
    helper.pageinBytesPerSec.reset();
    ProcessSnapshot snapshot(Date(1s), {app, helper});
    EXPECT_EQ(pageinsPerSecond(&snapshot, "/Applications/Foo.app", 4096), 2.0);
    EXPECT_EQ(pageinsPerSecond(&snapshot, "/Applications/Bar.app", 4096), std::nullopt);
    EXPECT_EQ(pageinsPerSecond(nullptr, "/Applications/Foo.app", 4096), std::nullopt);

    Snapshot memory;
    memory.totalGB = 16;
    memory.freeGB = 3;
    memory.pressureLevel = MemoryPressureLevel::warn;
    EXPECT_EQ(makeSpeedReading(memory, MemoryPressureLevel::unknown, 2.0),
              (SpeedReading{3.0, MemoryPressureLevel::warn, 2.0}));
    memory.totalGB = 0;
    EXPECT_EQ(makeSpeedReading(memory, MemoryPressureLevel::normal, std::nullopt),
              (SpeedReading{std::nullopt, MemoryPressureLevel::normal, std::nullopt}));

    EXPECT_EQ(systemJobTitle(SystemJobKind::backup) + " is " + systemJobActivity(SystemJobKind::backup),
              "Your backup tool is backing up this computer");
    EXPECT_EQ(enumFromRaw<SystemJobKind>("spotlight"), SystemJobKind::spotlight);
    EXPECT_EQ(enumFromRaw<SystemJobKind>("mail"), std::nullopt);

    test::TempFolder folder;
    folder.mkdir("real");
    folder.symlink("link", folder / "real");
    EXPECT_TRUE(isRealDirectory(folder / "real"));
    EXPECT_FALSE(isRealDirectory(folder / "link"));
    EXPECT_FALSE(isRealDirectory(folder / "missing"));
}

}  // namespace
}  // namespace speedDiagnosisTest
}  // namespace vantry
