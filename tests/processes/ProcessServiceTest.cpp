#include "ProcessServiceFixture.h"

#include "model/AppleEventsOutcome.h"
#include "processes/services/ProcessService.h"
#include "processes/ProcessScanner.h"
#include "support/FakeCommandRunner.h"
#include "support/SleepingChild.h"
#include "ui/ActReceipt.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace processServiceTest {
namespace {

using namespace processservicetest;

TEST_F(ProcessServiceTest, ReapingEndsOrphanGroupsAndForgetsThem) {
    SleepingChild leader;
    OrphanedProcess orphan{leader.pid(), "vite", 0.3, "/work/shop", "claude", 77, {}};
    OrphanedProcess other{1, "init", 0, std::nullopt, "nobody", 0, {}};
    state.setOrphans({orphan, other});
    scanned({leader.token()});

    freeMemory.set({2.0, 2.3});
    service->reapOrphanGroup(leader.token());
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Reaped vite · 300 MB freed", ToastStyle::success, "trash"}));
    EXPECT_TRUE(leader.ended());
    EXPECT_EQ(state.orphans(), std::vector<OrphanedProcess>{other});
    EXPECT_EQ(audited().back().action, "reap-orphan-group");

    // Neither an orphan nor in the scan: "agent process", refused.
    ProcessToken ended;
    {
        SleepingChild gone;
        ended = gone.token();
    }
    freeMemory.set({2.0});
    service->reapOrphanGroup(ended);
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].text, "agent process is no longer running");

    // Every pid survives: the list stays, nothing is audited.
    auto auditedBefore = audited().size();
    scanned({initProcess()});
    service->reapOrphans({initProcess()});
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], (Toast{"Couldn't reap orphans — still running", ToastStyle::error, std::nullopt}));
    EXPECT_EQ(state.orphans(), std::vector<OrphanedProcess>{other});
    EXPECT_EQ(audited().size(), auditedBefore);

    SleepingChild a;
    SleepingChild b;
    state.setOrphans({OrphanedProcess{a.pid(), "a"}, OrphanedProcess{b.pid(), "b"}, other});
    scanned({a.token(), b.token()});
    service->reapOrphans({a.token(), b.token(), initProcess()});
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_EQ(toasts[3].text, "Reaped 2 orphans");
    EXPECT_EQ(state.orphans(), std::vector<OrphanedProcess>{other});
    EXPECT_EQ(audited().back(), (AuditEntry{"reap-orphans", "2 agent orphans", 0, false}));
}

TEST_F(ProcessServiceTest, TheLastQuitHogStartsAgainAsItWasWithoutAShell) {
    service->relaunchLastQuitHog();  // nothing quit yet
    settle();
    EXPECT_EQ(refreshes, 0);

    // A program whose path a shell would read as commands.
    auto odd = folder.mkdir("odd $(touch pwned); name");
    auto program = odd + "/sleeper";
    std::filesystem::copy_file("/bin/sleep", program);
    auto workspace = folder.mkdir("workspace");
    SleepingChild hog(program, "61.25", workspace);
    Snapshot reading;
    reading.hogs = {Hog{"sleeper", 1.2, hog.pid(), "Sleeper (tests)", "sleeper 61.25", std::nullopt, {}}};
    memory.setSnapshot(reading);

    scanned({hog.token()});
    service->quitProcess(hog.token(), "sleeper");
    ASSERT_TRUE(waitForToasts(1));
    ASSERT_TRUE(state.lastQuitHog());
    EXPECT_EQ(state.lastQuitHog()->pid, hog.pid());
    ASSERT_TRUE(state.lastQuitLaunch());
    EXPECT_EQ(state.lastQuitLaunch()->arguments, (std::vector<std::string>{program, "61.25"}));

    service->relaunchLastQuitHog();
    EXPECT_TRUE(QTest::qWaitFor([&] { return refreshes == 1; }, 20'000));
    EXPECT_EQ(audited().back(), (AuditEntry{"relaunch", "Sleeper (tests)", 0, false}));

    // A scan finds it (its parent is not this app, whose children scans
    // leave out): the same program, arguments and folder. It left the
    // test's tree, so the scan lists what runs the program besides it.
    ProcessScanner scanner(nullptr, test::ownProcessTable([program] { return test::runningProgram(program); }));
    std::optional<TrackedProcess> relaunched;
    std::vector<TrackedProcess> scanned;
    (void)QTest::qWaitFor(
        [&] {
            scanned = scanner.scan(ScanCursor::empty(), false).snapshot.processes();
            for (const auto& process : scanned) {
                auto recipe = readRelaunchRecipe(process.pid);
                if (recipe && recipe->arguments == state.lastQuitLaunch()->arguments) relaunched = process;
            }
            return relaunched.has_value();
        },
        20'000);
    ASSERT_TRUE(relaunched);
    EXPECT_NE(relaunched->ppid, ::getpid());
    EXPECT_EQ(relaunched->executablePath, program);
    EXPECT_EQ(relaunched->cwd, workspace);
    // Detached on purpose, not left behind: no orphan for that alone, while
    // an unknown program adopted the same way is one.
    EXPECT_FALSE(isAdoptedOrphan(*relaunched, scanned, ::getuid()));
    auto stranger = *relaunched;
    stranger.startTime += 1;
    stranger.ppid = 1;
    EXPECT_TRUE(isAdoptedOrphan(stranger, scanned, ::getuid()));

    ::kill(relaunched->pid, SIGKILL);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(workspace + "/pwned"));
}

TEST_F(ProcessServiceTest, AHogWhosePidWasReusedLeavesNothingToRelaunch) {
    VANTRY_NEEDS_PID_REUSE();
    auto [old, newcomer] = seenThenTakenOver();
    ASSERT_TRUE(newcomer) << "the pid kept going to other processes";
    // The memory reading named the earlier process a hog.
    Snapshot reading;
    reading.hogs = {Hog{"old", 1.2, old.pid, "Old (tests)", "old", std::nullopt, {}}};
    memory.setSnapshot(reading);

    scanned({old});
    service->quit({old});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].text, "Quit 1 process");
    EXPECT_TRUE(isProcessAlive(newcomer->token()));
    // The newcomer's command line is not the quit hog's.
    EXPECT_FALSE(state.lastQuitLaunch());
    EXPECT_FALSE(state.lastQuitHog());
}

// Closing a project ends its processes and leaves the project to the user in
// the editor; no editor is asked from outside, so nothing is run.
TEST_F(ProcessServiceTest, ClosingAProjectEndsItsProcessesAndAsksNoEditor) {
    SleepingChild child;
    scanned({child.token()});
    service->closeProject("shop", {child.token()}, "Cursor");
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[0], (Toast{"Closed 1 process for shop", ToastStyle::success, "checkmark.seal"}));
    EXPECT_EQ(toasts[1], (Toast{"Now close shop in Cursor: Ctrl+Shift+W", ToastStyle::info, "keyboard"}));
    EXPECT_TRUE(child.ended());

    service->closeProject("shop", {}, "Xcode");
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], (Toast{"Now close shop in Xcode: Ctrl+Shift+W", ToastStyle::info, "keyboard"}));

    service->closeProject("shop", {}, std::nullopt);
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_EQ(toasts[3], (Toast{"Nothing to close for shop — already quiet", ToastStyle::info, std::nullopt}));

    // Survivors are not counted as closed.
    scanned({initProcess()});
    service->closeProject("shop", {initProcess()}, std::nullopt);
    ASSERT_TRUE(waitForToasts(5));
    EXPECT_EQ(toasts[4].style, ToastStyle::error);
    EXPECT_TRUE(audited().empty());
    EXPECT_TRUE(commands->calls().empty()) << "no editor is asked from outside";
}

TEST(AppleEventsOutcomeTest, ClassifiesOsascriptRuns) {
    using Kind = AppleEventsOutcome::Kind;
    EXPECT_EQ(AppleEventsOutcome::classify(0, "anything"), (AppleEventsOutcome{Kind::ok, std::nullopt}));
    EXPECT_EQ(AppleEventsOutcome::classify(1, "Not authorized to send Apple events to System Events. (-1743)"),
              (AppleEventsOutcome{Kind::denied, "System Events"}));
    EXPECT_EQ(AppleEventsOutcome::classify(1, "error (-1744)"), (AppleEventsOutcome{Kind::consentRequired, std::nullopt}));
    EXPECT_EQ(AppleEventsOutcome::classify(127, "sh: osascript: not found"), (AppleEventsOutcome{Kind::failed, std::nullopt}));
}

TEST_F(ProcessServiceTest, APauseOnBatteryLeavesAReceiptOfWhatItSaved) {
    SleepingChild child;
    scanned({child.token()});
    power.set({8.4, 6.1});
    setMinutesLeft(60);
    service->pause({child.token()});
    ASSERT_TRUE(waitForToasts(2));
    // 8.4 W × 60 min ÷ 6.1 W = 82.6 → 83 minutes: 23 more.
    EXPECT_EQ(toasts[1], (Toast{"Battery lasts 23 min longer · Power used 8.4 → 6.1 W", ToastStyle::success,
                                "leaf.fill"}));

    // On mains power (0.1 W or less) nothing is scheduled.
    SleepingChild other;
    scanned({other.token()});
    power.set({0.1, 0.0});
    service->pauseProcess(other.token(), "Other");
    ASSERT_TRUE(waitForToasts(3));
    QTest::qWait(100);
    EXPECT_EQ(toasts.size(), 3u);

    // A small change in power and no minutes estimate: no receipt either.
    SleepingChild third;
    scanned({third.token()});
    power.set({5.0, 4.9});
    setMinutesLeft(std::nullopt);
    service->pause({third.token()});
    ASSERT_TRUE(waitForToasts(4));
    QTest::qWait(100);
    EXPECT_EQ(toasts.size(), 4u);
}

TEST_F(ProcessServiceTest, QuitWithReceiptLeavesWhatChangedOnTheSpeedCard) {
    service->quitWithReceipt("Foo", "/Applications/Foo.app", {}, std::nullopt);
    settle();
    EXPECT_TRUE(windowsClosed.empty());
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(receipts.empty());

    const std::string app = "/Applications/Foo.app";
    auto page = static_cast<double>(ProcessTable::pageSize());
    auto scan = [&](ProcessToken token, double pagesPerSecond) {
        auto process = tracked(token.pid, token.startTime, app + "/Contents/MacOS/Foo");
        process.pageinBytesPerSec = pagesPerSecond * page;
        state.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {process}));
    };
    auto memoryReading = [&](double freeGB, MemoryPressureLevel pressure) {
        Snapshot reading;
        reading.totalGB = 16;
        reading.freeGB = freeGB;
        memory.setSnapshot(reading);
        memory.setKernelPressure(pressure);
    };

    SleepingChild child;
    scan(child.token(), 40);
    memoryReading(4.0, MemoryPressureLevel::warn);
    service->quitWithReceipt("Foo", std::nullopt, {child.token()}, app);
    // Readings that arrive while the receipt waits.
    scan(ProcessToken{424'242, 1}, 30);
    memoryReading(4.5, MemoryPressureLevel::normal);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !receipts.empty(); }, 20'000));
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].text, "Quit Foo");
    const auto& [receipt, widget] = receipts.at(0);
    EXPECT_EQ(widget, BentoWidget::speed);
    EXPECT_EQ(receipt.act, "Quit Foo");
    ASSERT_EQ(receipt.lines.size(), 3u);
    EXPECT_EQ(receipt.lines[0].id, "free-memory");
    EXPECT_EQ(receipt.lines[1].id, "short-of-memory");
    EXPECT_EQ(receipt.lines[2], (ActReceipt::Line{"page-ins", app + " reading from the disk", "40 → 30 a second"}));

    // Less than 0.1 GB freed, the same pressure, a drop of 4 page-ins: nothing to tell.
    SleepingChild other;
    scan(other.token(), 40);
    memoryReading(4.0, MemoryPressureLevel::critical);
    service->quitWithReceipt("Bar", std::nullopt, {other.token()}, app);
    scan(ProcessToken{424'242, 1}, 36);
    memoryReading(4.05, MemoryPressureLevel::warn);
    ASSERT_TRUE(waitForToasts(2));
    QTest::qWait(150);
    EXPECT_EQ(receipts.size(), 1u);
}

TEST_F(ProcessServiceTest, AResultArrivingAfterTheServiceIsGoneChangesNothing) {
    SleepingChild child;
    scanned({child.token()});
    service->pause({child.token()});
    // The signal went out: the pause is under way, and the service's end waits for it.
    EXPECT_TRUE(child.waitUntilStopped(true));
    service.reset();
    QTest::qWait(100);
    EXPECT_TRUE(state.suspendedPids().empty());
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(overlay.shown.empty());
}

}  // namespace
}  // namespace processServiceTest
}  // namespace vantry
