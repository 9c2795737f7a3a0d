#include "model/BuildPhase.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/DiagnoseService.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "support/TestEnvironment.h"

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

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

Snapshot cloggedReading() {
    Snapshot s;
    s.totalGB = 16;
    s.appGB = 14.5;
    s.swapUsedGB = 2.25;
    s.health = Health::clogged;
    return s;
}

// Save… writes the text Copy would put on the clipboard, byte for byte, for
// the user alone; a folder that is not there is said, not passed over.
TEST(DiagnoseServiceTest, SaveWritesTheDiagnosisTextThatCopyWouldCopy) {
    test::ensureApp();
    test::TempFolder folder;
    MemoryState memory;
    memory.setSnapshot(cloggedReading());
    QString copied;
    std::vector<std::string> toasts;
    DiagnoseServiceParts parts{&memory, nullptr, [&](const QString& t) { copied = t; }};
    parts.showToast = [&](const std::string& text, ToastStyle style, std::optional<std::string>) {
        EXPECT_EQ(style, ToastStyle::error);
        toasts.push_back(text);
    };
    DiagnoseService service(parts);
    service.copyMemoryDiagnosis();
    const std::string path = folder / "Memory diagnosis.txt";
    ASSERT_TRUE(service.saveMemoryDiagnosis(path));
    std::ifstream saved(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, copied.toStdString());
    EXPECT_NE(written.find("Status: Your computer is clogged."), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_TRUE(toasts.empty());

    EXPECT_FALSE(service.saveMemoryDiagnosis(folder / "gone/Memory diagnosis.txt"));
    EXPECT_EQ(toasts, (std::vector<std::string>{"The diagnosis couldn't be saved: No such file or directory."}));
}

// Email… is there only where xdg-email is, and hands the mail client the
// same text as a new message's body, with no address and no subject.
TEST(DiagnoseServiceTest, EmailHandsTheTextToXdgEmailWhereItIsInstalled) {
    test::ensureApp();
    MemoryState memory;
    memory.setSnapshot(cloggedReading());
    QString copied;
    std::string found;
    std::vector<std::vector<std::string>> launched;
    std::vector<std::string> toasts;
    DiagnoseServiceParts parts{&memory, nullptr, [&](const QString& t) { copied = t; }};
    parts.findCommand = [&](std::string_view name) { return name == "xdg-email" ? found : std::string(); };
    parts.launch = [&](const std::string& program, const std::vector<std::string>& arguments) {
        launched.push_back(arguments);
        launched.back().insert(launched.back().begin(), program);
        return true;
    };
    parts.showToast = [&](const std::string& text, ToastStyle, std::optional<std::string>) { toasts.push_back(text); };
    DiagnoseService service(parts);
    EXPECT_FALSE(service.canEmailMemoryDiagnosis());
    service.emailMemoryDiagnosis();
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(toasts, (std::vector<std::string>{"The mail client couldn't be started."}));

    found = "/usr/bin/xdg-email";
    EXPECT_TRUE(service.canEmailMemoryDiagnosis());
    service.copyMemoryDiagnosis();
    service.emailMemoryDiagnosis();
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{
                            {"/usr/bin/xdg-email", "xdg-email", "--utf8", "--body", copied.toStdString()}}));
    EXPECT_EQ(toasts.size(), 1u);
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
