#include "model/BuildPhase.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/DiagnoseService.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace diagnoseServiceTest {
namespace {

struct PhaseLog final : AutopilotAccess {
    BuildPhase phase = BuildPhase::watching;
    std::vector<BuildPhase> writes;
    AutopilotValues settings() const override { return {}; }
    BuildPhase buildPhase() const override { return phase; }
    void setBuildPhase(BuildPhase p) override {
        phase = p;
        writes.push_back(p);
    }
    std::vector<AutopilotSweep> todaySweeps() const override { return {}; }
    void setTodaySweeps(std::vector<AutopilotSweep>) override {}
    void setFreedTodayGB(double) override {}
};

TEST(DiagnoseServiceTest, CopiesTheMemoryDiagnosisOfTheCurrentReading) {
    test::ensureApp();
    MemoryState memory;
    Snapshot s;
    s.totalGB = 16;
    s.health = Health::clogged;
    memory.setSnapshot(s);
    QString copied;
    DiagnoseService service({&memory, nullptr, [&](const QString& t) { copied = t; }});
    service.copyMemoryDiagnosis();
    EXPECT_TRUE(copied.contains("Status: Your computer is clogged."));
    EXPECT_TRUE(copied.endsWith('\n'));
}

TEST(DiagnoseServiceTest, DemoWalksThroughThePhasesAndStopCancelsIt) {
    test::ensureApp();
    PhaseLog autopilot;
    DiagnoseService service({nullptr, &autopilot, {}, std::chrono::milliseconds(10), std::chrono::milliseconds(10)});
    QSignalSpy finished(&service, &DiagnoseService::demoFinished);
    service.startBuildDemo();
    EXPECT_TRUE(service.demoRunning());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(autopilot.writes, (std::vector<BuildPhase>{BuildPhase::warming, BuildPhase::running, BuildPhase::doneIdle}));

    autopilot.writes.clear();
    DiagnoseService slow({nullptr, &autopilot, {}, std::chrono::milliseconds(30), std::chrono::milliseconds(30)});
    QSignalSpy slowFinished(&slow, &DiagnoseService::demoFinished);
    slow.startBuildDemo();
    slow.stopBuildDemo();
    EXPECT_FALSE(slow.demoRunning());
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 150) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(slowFinished.count(), 0);
    EXPECT_EQ(autopilot.writes, (std::vector<BuildPhase>{BuildPhase::warming, BuildPhase::watching}));
}

}  // namespace
}  // namespace diagnoseServiceTest
}  // namespace vantry
