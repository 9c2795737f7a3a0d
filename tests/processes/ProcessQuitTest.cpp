#include "ProcessServiceFixture.h"

#include "support/GenLocales.h"
#include "support/SleepingChild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantry {
namespace processQuitTest {
namespace {

using namespace processservicetest;

TEST_F(ProcessServiceTest, QuitEndsTheProcessesAndReportsTheMemoryFreed) {
    SleepingChild first;
    SleepingChild second;
    scanned({first.token(), second.token()});
    service->pause({first.token()});
    ASSERT_TRUE(waitForToasts(1));

    freeMemory.set({4.0, 4.5});
    service->quit({first.token(), second.token()});
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Quit 2 processes · 500 MB freed", ToastStyle::success, "xmark.circle"}));
    EXPECT_TRUE(first.ended());
    EXPECT_TRUE(second.ended());
    EXPECT_TRUE(state.suspendedPids().empty());
    EXPECT_TRUE(overlay.shown.back().empty());
    EXPECT_EQ(audited().back(), (AuditEntry{"quit-batch", "2 processes", 0.5, false}));
}

TEST_F(ProcessServiceTest, QuitReportsSmallOrNegativeGainsWithoutAnAmount) {
    struct Case {
        double before, after, recorded;
    } cases[] = {{4.0, 3.0, 0.0}, {4.0, 4.05, 0.05}};
    std::size_t shown = 0;
    for (const auto& c : cases) {
        SleepingChild child;
        scanned({child.token()});
        freeMemory.set({c.before, c.after});
        service->quit({child.token()});
        ASSERT_TRUE(waitForToasts(++shown));
        EXPECT_EQ(toasts.back().text, "Quit 1 process");
        EXPECT_NEAR(audited().back().sizeGB, c.recorded, 1e-9);
    }
}

TEST_F(ProcessServiceTest, AQuitThatEndsNothingIsNeverASuccess) {
    // pid 1 is never signalled and keeps running.
    scanned({initProcess()});
    service->quit({initProcess()});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Couldn't quit 1 process — still running", ToastStyle::error, std::nullopt}));
    EXPECT_TRUE(audited().empty());

    ProcessToken ended;
    {
        SleepingChild gone;
        ended = gone.token();
        scanned({ended});
    }
    service->quitProcess(ended, "Ghost");  // gone since the scan: counts as quit
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Quit Ghost", ToastStyle::success, "xmark.circle"}));

    service->quitProcess(initProcess(), "init");
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], (Toast{"Couldn't quit init — still running", ToastStyle::error, std::nullopt}));
}

TEST_F(ProcessServiceTest, QuitAppAsksTheCopiesShownAndSaysQuitOnlyOnceTheyAreGone) {
    // Nothing shown: nothing is asked.
    service->quitApp("Foo", false, "/Applications/Foo.app", {});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Couldn't quit Foo", ToastStyle::error, std::nullopt}));

    // Two copies shown, neither with a window: each is sent SIGTERM, and the
    // quit is said after the process table shows both gone.
    SleepingChild first;
    SleepingChild second;
    scanned({first.token(), second.token()});
    service->quitApp("Foo", false, "/Applications/Foo.app", {first.token(), second.token()});
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Quit Foo", ToastStyle::success, "xmark.circle"}));
    EXPECT_FALSE(isProcessAlive(first.token()));
    EXPECT_FALSE(isProcessAlive(second.token()));
    EXPECT_THAT(windowsClosed, ElementsAre(first.pid(), second.pid()));

    // A record without its start time is no proof: refused, never signalled.
    SleepingChild unproven;
    service->quitApp("Foo", false, "/Applications/Foo.app", {ProcessToken{unproven.pid(), 0}});
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], (Toast{"Couldn't quit Foo", ToastStyle::error, std::nullopt}));
    EXPECT_FALSE(unproven.ended());
    toasts.erase(toasts.begin() + 2);

    // Without a bundle path: two of three end, pid 1 keeps running.
    SleepingChild third;
    SleepingChild fourth;
    scanned({third.token(), fourth.token(), initProcess()});
    service->quitApp("Bar", false, std::nullopt, {third.token(), fourth.token(), initProcess()});
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], (Toast{"Quit Bar · 1 still running", ToastStyle::info, std::nullopt}));
    EXPECT_THAT(audited(), ElementsAre(AuditEntry{"quit", "Bar", 0, false}));
}

TEST_F(ProcessServiceTest, ACopyStartedAfterTheLookSurvivesTheQuit) {
    SleepingChild shown;
    scanned({shown.token()});
    // A second copy starts after the page was drawn, before the press; the
    // next scan holds it too, but the press carries only what was shown.
    SleepingChild later;
    scanned({later.token()});
    service->quitApp("Foo", false, "/Applications/Foo.app", {shown.token()});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Quit Foo", ToastStyle::success, "xmark.circle"}));
    EXPECT_FALSE(isProcessAlive(shown.token()));
    settle();
    EXPECT_TRUE(isProcessAlive(later.token())) << "the copy nobody saw is left alone";
    EXPECT_THAT(windowsClosed, ElementsAre(shown.pid()));
}

TEST_F(ProcessServiceTest, ACopyThatKeepsItsWindowsIsAskedThenSaidStillOpenAndAStrongerQuitEndsIt) {
    SleepingChild windowed;
    SleepingChild bare;
    windowsOf[windowed.pid()] = 2;
    scanned({windowed.token(), bare.token()});
    service->quitApp("Foo", false, "/Applications/Foo.app", {windowed.token(), bare.token()});
    ASSERT_TRUE(waitForToasts(2));
    // Each close is asked while every copy still runs: no signal goes first.
    EXPECT_THAT(windowsClosed, ElementsAre(windowed.pid(), bare.pid()));
    EXPECT_EQ(toasts[0], (Toast{"Asked Foo to quit", ToastStyle::success, "xmark.circle"}));
    EXPECT_EQ(toasts[1], (Toast{"Foo is still open, perhaps asking to save. Quit it again to end it without saving.",
                                ToastStyle::info, "exclamationmark.triangle"}));
    // The windowed copy was only asked to close; the bare one was sent SIGTERM.
    EXPECT_TRUE(bare.waitUntilEnded());
    EXPECT_FALSE(windowed.ended());

    // Quit again: the stronger quit ends it by signals.
    service->quitApp("Foo", false, "/Applications/Foo.app", {windowed.token(), bare.token()});
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], (Toast{"Quit Foo", ToastStyle::success, "xmark.circle"}));
    EXPECT_TRUE(windowed.waitUntilEnded());
}

TEST_F(ProcessServiceTest, AQuitIsNeverSaidForAReusedPidOrALostDisplay) {
    // The pid names another process since the look: neither closed nor signalled.
    SleepingChild reused;
    const ProcessToken seen{reused.pid(), reused.token().startTime + 1};
    scanned({seen});
    service->quitApp("Foo", false, "/Applications/Foo.app", {seen});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Foo is no longer running", ToastStyle::info, std::nullopt}));
    EXPECT_TRUE(windowsClosed.empty());
    settle();
    EXPECT_FALSE(reused.ended());

    // The display is lost mid-act: the windows asked cannot be read back, so
    // the copy counts as open while it runs.
    SleepingChild windowed;
    windowsOf[windowed.pid()] = 1;
    scanned({windowed.token()});
    displayLost = true;
    service->quitApp("Foo", false, "/Applications/Foo.app", {windowed.token()});
    ASSERT_TRUE(waitForToasts(2));
    // Unanswered, the close request counts for nothing: the copy was sent
    // SIGTERM instead, and the quit is said once it is gone.
    EXPECT_EQ(toasts[1], (Toast{"Quit Foo", ToastStyle::success, "xmark.circle"}));
    EXPECT_TRUE(windowed.waitUntilEnded());
}

// The toast is an English sentence: the system's reason in it is the C
// locale's, never the German desktop's "Kein passender Prozess gefunden".
TEST_F(ProcessServiceTest, ASignalRefusedUnderAGermanDesktopIsSaidInEnglish) {
    test::ScopedLocale german({"de_DE.UTF-8", std::nullopt, std::nullopt});
    if (!german.problem().empty()) GTEST_SKIP() << german.problem();
    ProcessToken ended;
    {
        SleepingChild gone;
        ended = gone.token();
        scanned({ended});
    }
    service->signal(ended, true);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, "Couldn't signal pid " + std::to_string(ended.pid) + " (No such process)");
}

TEST_F(ProcessServiceTest, SignalSendsTheNamedSignalOnlyToALiveProcess) {
    service->signal(ProcessToken{0, 1}, false);
    service->signal(initProcess(), true);
    settle();
    EXPECT_TRUE(toasts.empty());

    ProcessToken ended;
    {
        SleepingChild gone;
        ended = gone.token();
        scanned({ended});
    }
    service->signal(ended, false);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], (Toast{"Couldn't signal pid " + std::to_string(ended.pid) + " (No such process)",
                                ToastStyle::error, "exclamationmark.triangle"}));

    SleepingChild child;
    scanned({child.token()});
    service->signal(child.token(), false);
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[1], (Toast{"Sent pid " + std::to_string(child.pid()) + " the termination signal",
                                ToastStyle::info, "xmark.circle"}));
    EXPECT_TRUE(child.waitUntilEnded());

    service->signal(*currentProcessToken(::getpid()), true);
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_EQ(toasts[2].style, ToastStyle::error);
}

}  // namespace
}  // namespace processQuitTest
}  // namespace vantry
