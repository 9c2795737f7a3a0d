#include "ProcessServiceFixture.h"

#include "support/SleepingChild.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantry {
namespace processPauseTest {
namespace {

using namespace processservicetest;

TEST_F(ProcessServiceTest, PauseShowsTheProcessStoppedAndResumeContinuesIt) {
    SleepingChild first;
    SleepingChild second;
    scanned({first.token(), second.token()});
    service->pause({first.token(), second.token()});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Paused 2 processes", ToastStyle::success, "pause.circle"}));
    EXPECT_TRUE(first.waitUntilStopped(true));
    EXPECT_TRUE(second.waitUntilStopped(true));
    std::set<std::int32_t> paused{first.pid(), second.pid()};
    EXPECT_EQ(state.suspendedPids(), paused);
    EXPECT_EQ(overlay.shown.back(), paused);
    EXPECT_EQ(registry->paused().size(), 2u);
    EXPECT_THAT(audited(), ElementsAre(AuditEntry{"pause-batch", "2 processes", 0, true}));

    service->resume({first.token(), second.token(), ProcessToken{999'999, 1}});
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Resumed 3 processes", ToastStyle::info, "play.circle"}));
    EXPECT_TRUE(first.waitUntilStopped(false));
    EXPECT_TRUE(second.waitUntilStopped(false));
    EXPECT_TRUE(state.suspendedPids().empty());
    EXPECT_TRUE(overlay.shown.back().empty());
    EXPECT_TRUE(registry->paused().empty());
    EXPECT_EQ(audited().size(), 1u);  // resumes are not audited
}

TEST_F(ProcessServiceTest, PausingNothingStoppableSaysSo) {
    service->pause({});
    settle();
    EXPECT_TRUE(toasts.empty());

    scanned({ProcessToken{0, 1}, initProcess(), ProcessToken{-3, 1}, *currentProcessToken(::getpid())});
    service->pause({ProcessToken{0, 1}, initProcess(), ProcessToken{-3, 1}, *currentProcessToken(::getpid())});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Nothing to pause", ToastStyle::info, std::nullopt}));
    EXPECT_TRUE(audited().empty());
    EXPECT_EQ(overlay.shown.size(), 1u);  // the overlay is synced all the same
}

TEST_F(ProcessServiceTest, OneProcessIsPausedByNameOrReportedAsNotPaused) {
    ProcessToken ended;
    {
        SleepingChild gone;
        ended = gone.token();
        scanned({ended});  // seen by the scan, gone since
    }
    service->pauseProcess(ended, "Ghost");
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Couldn't pause Ghost", ToastStyle::error, "exclamationmark.triangle"}));

    SleepingChild child;
    scanned({child.token()});
    service->pauseProcess(child.token(), "Sleeper");
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Paused Sleeper — frozen, not quit", ToastStyle::success, "pause.circle"}));
    EXPECT_TRUE(child.waitUntilStopped(true));
    EXPECT_THAT(audited(), ElementsAre(AuditEntry{"pause", "Sleeper", 0, true}));

    service->resumeProcess(child.token(), "Sleeper");
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2], (Toast{"Resumed Sleeper", ToastStyle::info, "play.circle"}));
    EXPECT_TRUE(child.waitUntilStopped(false));
}

TEST_F(ProcessServiceTest, EveryActionLeavesAloneTheProcessThatTookOverThePid) {
    VANTRY_NEEDS_PID_REUSE();
    auto [old, newcomer] = seenThenTakenOver();
    ASSERT_TRUE(newcomer) << "the pid kept going to other processes";
    ASSERT_EQ(newcomer->pid(), old.pid);
    ASSERT_NE(newcomer->token(), old);
    scanned({old});  // the scan saw the process that has gone since

    service->pause({old});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].text, "Nothing to pause");
    service->pauseProcess(old, "Old");
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].text, "Couldn't pause Old");
    EXPECT_FALSE(newcomer->stopped());
    EXPECT_TRUE(registry->paused().empty());

    // Stopped by someone else: resuming what the caller saw does not continue it.
    ASSERT_EQ(::kill(newcomer->pid(), SIGSTOP), 0);
    ASSERT_TRUE(newcomer->waitUntilStopped(true));
    service->resumeProcess(old, "Old");
    ASSERT_TRUE(waitForToasts(3));
    QTest::qWait(50);
    EXPECT_TRUE(newcomer->stopped());
    ::kill(newcomer->pid(), SIGCONT);
    ASSERT_TRUE(newcomer->waitUntilStopped(false));

    // The process the caller saw is gone: it counts as quit, and the
    // newcomer keeps running.
    service->quitProcess(old, "Old");
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_EQ(toasts[3].text, "Quit Old");
    service->reapOrphans({old});
    ASSERT_TRUE(waitForToasts(5));
    service->signal(old, true);
    ASSERT_TRUE(waitForToasts(6));
    EXPECT_EQ(toasts[5].style, ToastStyle::error);
    EXPECT_TRUE(isProcessAlive(newcomer->token()));
}

TEST_F(ProcessServiceTest, APidWithoutItsStartTimeIsRefusedNotLookedUp) {
    SleepingChild child;
    const ProcessToken bare{child.pid(), 0};

    service->pauseProcess(bare, "Sleeper");
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].text, "Couldn't pause Sleeper");
    service->pause({bare});
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].text, "Nothing to pause");
    EXPECT_FALSE(child.stopped());

    // Never reported as ended: nothing was done to it.
    service->quitProcess(bare, "Sleeper");
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2].text, "Couldn't quit Sleeper — still running");
    service->quit({bare});
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_EQ(toasts[3].style, ToastStyle::error);
    service->reapOrphanGroup(bare);
    ASSERT_TRUE(waitForToasts(5));
    EXPECT_EQ(toasts[4].style, ToastStyle::error);
    service->signal(bare, true);
    ASSERT_TRUE(waitForToasts(6));
    EXPECT_EQ(toasts[5].style, ToastStyle::error);
    EXPECT_TRUE(isProcessAlive(child.token()));
    EXPECT_TRUE(audited().empty());
}

// Views hand over the tokens they showed; the service alone decides, by the
// latest scan, which may still be acted on.
TEST_F(ProcessServiceTest, ATokenTheLatestScanNoLongerHoldsIsRefused) {
    SleepingChild stale;
    SleepingChild current;
    service->pause({stale.token()});  // no scan read yet: nothing can be held
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Those processes are no longer running", ToastStyle::info, std::nullopt}));

    scanned({stale.token(), current.token()});
    // A newer scan no longer holds the stale process.
    state.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {tracked(current.pid(), current.token().startTime)}));

    service->pauseProcess(stale.token(), "Stale");
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Stale is no longer running", ToastStyle::info, std::nullopt}));
    service->quitProcess(stale.token(), "Stale");
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2].text, "Stale is no longer running");
    service->quitApp("Stale", false, "/Applications/Stale.app", {stale.token()});
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_EQ(toasts[3].text, "Stale is no longer running");
    EXPECT_TRUE(windowsClosed.empty()) << "no running copy was asked";
    service->signal(stale.token(), true);
    ASSERT_TRUE(waitForToasts(5));
    EXPECT_EQ(toasts[4].text, "Couldn't signal pid " + std::to_string(stale.pid()) + " (No such process)");
    service->reapOrphans({stale.token()});
    ASSERT_TRUE(waitForToasts(6));
    EXPECT_EQ(toasts[5].text, "Those processes are no longer running");
    service->closeProject("shop", {stale.token()}, std::nullopt);
    ASSERT_TRUE(waitForToasts(7));
    EXPECT_EQ(toasts[6].text, "Nothing to close for shop — already quiet");
    settle();
    EXPECT_FALSE(stale.stopped());
    EXPECT_TRUE(isProcessAlive(stale.token()));
    EXPECT_TRUE(registry->paused().empty());

    // A mixed batch acts on what is held and only that.
    service->quit({stale.token(), current.token()});
    ASSERT_TRUE(waitForToasts(8));
    EXPECT_EQ(toasts[7].text, "Quit 1 process");
    EXPECT_TRUE(current.ended());
    EXPECT_TRUE(isProcessAlive(stale.token()));
    EXPECT_THAT(audited(), ElementsAre(AuditEntry{"quit-batch", "1 process", 0, false}));

    // Resuming is never refused: the start time alone guards it.
    ASSERT_TRUE(registry->suspend(stale.pid(), stale.token().startTime));
    ASSERT_TRUE(stale.waitUntilStopped(true));
    service->resumeProcess(stale.token(), "Stale");
    ASSERT_TRUE(waitForToasts(9));
    EXPECT_TRUE(stale.waitUntilStopped(false));
}

TEST_F(ProcessServiceTest, ResumeAllClearsThePausedSetAndCountsWhatViewsShowed) {
    SleepingChild first;
    SleepingChild second;
    scanned({first.token(), second.token()});
    service->pause({first.token(), second.token()});
    ASSERT_TRUE(waitForToasts(1));
    service->resumeAll();
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Resumed 2 processes", ToastStyle::success, "play.circle"}));
    EXPECT_TRUE(first.waitUntilStopped(false));
    EXPECT_TRUE(second.waitUntilStopped(false));
    EXPECT_TRUE(state.suspendedPids().empty());

    // Nothing shown as paused: no toast, but the registry still continues
    // what it holds and the overlay is synced.
    ASSERT_TRUE(registry->suspend(first.pid(), first.token().startTime));
    auto syncs = overlay.shown.size();
    service->resumeAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return overlay.shown.size() > syncs; }, 20'000));
    EXPECT_TRUE(first.waitUntilStopped(false));
    EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(ProcessServiceTest, ResumeAppResumesThePausedProcessesOfTheOutermostBundle) {
    SleepingChild main;
    SleepingChild helper;
    SleepingChild unrelated;
    state.setSnapshot(ProcessSnapshot(
        std::chrono::system_clock::now(),
        {tracked(main.pid(), main.token().startTime, "/Applications/Foo.app/Contents/MacOS/Foo"),
         tracked(helper.pid(), helper.token().startTime,
                 "/Applications/Foo.app/Contents/Frameworks/Helper.app/Contents/MacOS/Helper"),
         tracked(unrelated.pid(), unrelated.token().startTime, "/Applications/Bar.app/Contents/MacOS/Bar")}));
    service->pause({main.token(), helper.token(), unrelated.token()});
    ASSERT_TRUE(waitForToasts(1));

    service->resumeApp(helper.token());
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].text, "Resumed 2 processes");
    EXPECT_TRUE(main.waitUntilStopped(false));
    EXPECT_TRUE(helper.waitUntilStopped(false));
    EXPECT_TRUE(unrelated.waitUntilStopped(true));
    EXPECT_EQ(state.suspendedPids(), std::set<std::int32_t>{unrelated.pid()});

    // A pid the scan does not know is resumed alone, named "app".
    service->resumeApp(ProcessToken{424'242, 1});
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2].text, "Resumed app");
}

// An app of this desktop has no bundle: the desktop app each process was
// found to belong to groups them, so resuming one window's process thaws the
// app's other processes too, and nothing of another app.
TEST_F(ProcessServiceTest, ResumeAppResumesThePausedProcessesOfTheSameDesktopApp) {
    SleepingChild main;
    SleepingChild content;
    SleepingChild other;
    SleepingChild loose;
    desktopApps["/usr/lib/firefox-esr/firefox-esr"] = {"firefox-esr", "Firefox ESR"};
    desktopApps["/usr/bin/gedit"] = {"org.gnome.gedit", "Text Editor"};
    state.setSnapshot(ProcessSnapshot(
        std::chrono::system_clock::now(),
        {tracked(main.pid(), main.token().startTime, "/usr/lib/firefox-esr/firefox-esr"),
         tracked(content.pid(), content.token().startTime, "/usr/lib/firefox-esr/firefox-esr"),
         tracked(other.pid(), other.token().startTime, "/usr/bin/gedit"),
         tracked(loose.pid(), loose.token().startTime, "/usr/local/bin/tool")}));
    service->pause({main.token(), content.token(), other.token(), loose.token()});
    ASSERT_TRUE(waitForToasts(1));

    service->resumeApp(main.token());
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1].text, "Resumed 2 processes");
    EXPECT_TRUE(main.waitUntilStopped(false));
    EXPECT_TRUE(content.waitUntilStopped(false));
    EXPECT_TRUE(other.waitUntilStopped(true));
    EXPECT_TRUE(loose.waitUntilStopped(true));
    EXPECT_EQ(state.suspendedPids(), (std::set<std::int32_t>{other.pid(), loose.pid()}));

    // A process no desktop app claims is resumed alone, named "app".
    service->resumeApp(loose.token());
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[2].text, "Resumed app");
    EXPECT_TRUE(loose.waitUntilStopped(false));
    EXPECT_TRUE(other.waitUntilStopped(true));
}

}  // namespace
}  // namespace processPauseTest
}  // namespace vantry
