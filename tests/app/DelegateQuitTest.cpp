#include "DelegateHarness.h"

#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "base/services/BackgroundLane.h"
#include "disk/services/DiskService.h"
#include "disk/services/DiskState.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "processes/ChildProcess.h"
#include "processes/services/PauseOverlayPresenting.h"
#include "processes/services/ProcessService.h"
#include "processes/services/ProcessState.h"
#include "support/LetGo.h"
#include "support/SleepingChild.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace vantry {
namespace delegateQuitTest {
namespace {

using test::DelegateTest;
using test::DelegateHarness;

// MARK: - Quit

TEST_F(DelegateTest, QuitStepsRunInOrderAndFansAreHandedBackOnlyWhenForced) {
    DelegateHarness harness;
    harness.launch();
    harness.calls->log.clear();
    harness.delegate->requestQuit();
    EXPECT_EQ(harness.application.quits, 1);
    const std::vector<std::string> calm{"watchdog.stop", "memory.saveTrend", "suspension.resumeAll",
                                        "fanDaemon.closeConnection", "networkHistory.flush", "apps.stopWatching",
                                        "devices.stop", "quickTools.stop",
                                        "hangs.stop"};
    EXPECT_EQ(harness.calls->log, calm);
    for (const auto& record : Log::recent()) EXPECT_EQ(record.message.find("hand-back"), std::string::npos);

    for (bool confirmed : {true, false}) {
        DelegateHarness forced;
        forced.launch();
        forced.model().power().setFanMode(FanMode::cool);
        forced.calls->fansConfirm = confirmed;
        forced.calls->log.clear();
        Log::clearRecent();
        forced.delegate->requestQuit();
        const std::vector<std::string> steps{"watchdog.stop",
                                             "memory.saveTrend",
                                             "suspension.resumeAll",
                                             "fanDaemon.handBackFans(2.0)",
                                             "fanDaemon.closeConnection",
                                             "networkHistory.flush",
                                             "apps.stopWatching",
                                             "devices.stop", "quickTools.stop",
                                             "hangs.stop"};
        EXPECT_EQ(forced.calls->log, steps);
        bool logged = false;
        for (const auto& record : Log::recent()) {
            logged = logged || record.message == std::string("quitting with forced fans; hand-back ") +
                                                     (confirmed ? "confirmed" : "FAILED");
        }
        EXPECT_TRUE(logged);
        auto crumbs = test::breadcrumbsOf(*forced.delegate);
        ASSERT_GE(crumbs.size(), 2u);
        EXPECT_EQ(crumbs[crumbs.size() - 2].kind, Breadcrumb::Kind::daemonCall);
        EXPECT_EQ(crumbs.back().kind, Breadcrumb::Kind::daemonReturned);
    }
}

TEST_F(DelegateTest, AQuitWaitsForTheLastUninstallBatch) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    {
        auto first = delegate.beginDestructiveBatch();
        auto second = delegate.beginDestructiveBatch();
        EXPECT_EQ(delegate.destructiveBatchesInFlight(), 2);
        delegate.requestQuit();
        delegate.requestQuit();
        EXPECT_TRUE(delegate.terminationDeferred());
        ASSERT_TRUE(harness.model().toast());
        EXPECT_EQ(harness.model().toast()->text, "Finishing an uninstall before quitting\u2026");
        EXPECT_EQ(harness.application.quits, 0);
        first.finish();
        EXPECT_EQ(harness.application.quits, 0);
        EXPECT_TRUE(delegate.terminationDeferred());
    }  // the second batch ends as its guard goes
    EXPECT_EQ(harness.application.quits, 1);
    EXPECT_FALSE(delegate.terminationDeferred());
    EXPECT_EQ(harness.calls->count("hangs.stop"), 1u);
}

// The apps service the container hands out uninstalls through the real
// funnel, holds a quit while its batch runs, and leaves its audit record and
// the Trash prompt behind.
TEST_F(DelegateTest, AnUninstallThroughTheContainerHoldsAQuitAndLeavesItsRecord) {
    DelegateHarness harness;
    harness.launch();
    const std::string name = "vantry-e2e-" + std::to_string(::getpid());
    const std::string bundle = Places::current().home() + "/Applications/" + name + ".app";
    std::filesystem::create_directories(bundle + "/Contents/MacOS");
    std::ofstream(bundle + "/Contents/MacOS/tool") << std::string(64 * 1024, 'x');
    InstalledApp app(bundle, "E2E", bundle, "org.example.e2e", "1", 64 * 1024, 0, {}, std::nullopt, std::nullopt,
                     false, false, "", false, std::nullopt);
    harness.model().apps().setInstalled({app});

    AppsServicing* apps = harness.delegate->services().apps;
    ASSERT_TRUE(apps);
    bool completed = false;
    apps->uninstallBatch({app}, {}, false, {}, [&] { completed = true; });
    EXPECT_EQ(harness.delegate->destructiveBatchesInFlight(), 1);
    harness.delegate->requestQuit();
    EXPECT_TRUE(harness.delegate->terminationDeferred());
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed; }, 30'000));
    EXPECT_EQ(harness.delegate->destructiveBatchesInFlight(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.application.quits == 1; }, 10'000));

    EXPECT_FALSE(std::filesystem::exists(bundle));
    const std::string trashed = Places::current().home() + "/.local/share/Trash/files/" + name + ".app";
    EXPECT_TRUE(std::filesystem::exists(trashed));
    EXPECT_TRUE(harness.model().apps().installed().empty());
    EXPECT_EQ(harness.model().apps().uninstallRun().stages.at(bundle), UninstallStage::done("Moved to the Trash"));
    ASSERT_TRUE(harness.model().disk().trash().emptyTrashPromptGB());
    EXPECT_GT(*harness.model().disk().trash().emptyTrashPromptGB(), 0);
    std::ifstream audit(harness.delegate->audit()->path());
    std::string line;
    ASSERT_TRUE(std::getline(audit, line));
    EXPECT_NE(line.find("\"uninstall\""), std::string::npos) << line;
    EXPECT_NE(line.find("E2E"), std::string::npos) << line;
    std::filesystem::remove_all(trashed);
    std::filesystem::remove(Places::current().home() + "/.local/share/Trash/info/" + name + ".app.trashinfo");
}

TEST_F(DelegateTest, EndingABatchWithoutAQuitAnswersNothing) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    { auto batch = delegate.beginDestructiveBatch(); }
    { auto moved = std::move(*std::make_unique<DestructiveBatch>(delegate.beginDestructiveBatch())); }
    EXPECT_EQ(delegate.destructiveBatchesInFlight(), 0);
    EXPECT_EQ(harness.application.quits, 0);
    delegate.requestQuit();
    EXPECT_EQ(harness.application.quits, 1);
}

TEST_F(DelegateTest, AHeldQuitGoesAheadWhenTheWaitRunsOutAndSaysSo) {
    DelegateHarness harness;
    harness.launch();
    auto batch = harness.delegate->beginDestructiveBatch();
    harness.delegate->requestQuit();
    EXPECT_EQ(harness.application.quits, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.application.quits == 1; }, 10'000));
    EXPECT_EQ(harness.calls->count("suspension.resumeAll"), 1u);
    bool logged = false;
    for (const auto& record : Log::recent()) {
        logged = logged || (record.level == LogLevel::error && record.message.find("did not end") != std::string::npos);
    }
    EXPECT_TRUE(logged);
    batch.finish();  // late: the app has already quit once
    EXPECT_EQ(harness.application.quits, 1);
}

TEST_F(DelegateTest, APauseStillUnderWayWhenTheAppQuitsLeavesNothingStopped) {
    DelegateHarness harness;
    harness.launch();
    auto& delegate = *harness.delegate;
    harness.calls->onResumeAllPaused = [&delegate] { delegate.suspension()->resumeAll(); };
    test::SleepingChild child;

    // Every thread for work the user waits on is busy, so the pause waits its turn.
    QThreadPool& pool = BackgroundLane::shared().userInitiatedPool();
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int busy = 0;
    auto letThemGo = [&] {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
        pool.waitForDone();
    };
    const test::LetGo failed(letThemGo);
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
        (void)QtConcurrent::run(&pool, [&] {
            std::unique_lock lock(mutex);
            ++busy;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
        });
    }
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return busy == pool.maxThreadCount(); }));
    }
    delegate.processes().pause({child.token()});
    delegate.requestQuit();
    ASSERT_EQ(harness.application.quits, 1);
    letThemGo();  // as the app's end does: the queued pause runs now

    EXPECT_FALSE(child.stopped());
    EXPECT_TRUE(delegate.suspension()->paused().empty());
}

TEST_F(DelegateTest, QuittingAnAppByItsBundleOrDesktopEntryAsksTheCopyShown) {
    DelegateHarness harness;
    test::TempFolder& folder = harness.folder;
    test::ScopedEnv dataHome("XDG_DATA_HOME", folder / "data");
    const std::string foo = test::makeAppShapedSleep(folder, "Foo");
    const std::string napper = folder / "bin/napper";
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::copy_file("/bin/sleep", napper);
    const std::string entry = folder.write("data/applications/org.example.Napper.desktop",
                                           "[Desktop Entry]\nType=Application\nName=Napper\nExec=" + napper + " %U\n");
    struct Case {
        std::string name;
        std::string app;  // a bundle path or a desktop id
        std::string executable;
    };
    for (const Case& c : std::vector<Case>{{"Foo", folder / "Foo.app", foo},
                                           {"Napper", entry, napper},
                                           {"Napper", "org.example.Napper", napper}}) {
        test::SleepingChild child(c.executable);
        // The copy the page showed, as its scan saw it.
        TrackedProcess shown;
        shown.pid = child.pid();
        shown.startTime = child.token().startTime;
        shown.executablePath = c.executable;
        harness.model().process().setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), {shown}));
        const auto before = harness.model().toast() ? std::optional(harness.model().toast()->id) : std::nullopt;
        harness.delegate->processes().quitApp(c.name, false, c.app, {child.token()});
        // Said once the process table shows it gone.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return harness.model().toast() && std::optional(harness.model().toast()->id) != before; }, 20'000))
            << c.app;
        EXPECT_EQ(harness.model().toast()->text, "Quit " + c.name) << c.app;
        EXPECT_FALSE(isProcessAlive(child.token())) << c.app;
    }
}

TEST_F(DelegateTest, TheOverlaysResumeReachesThePausedProcessByItsRecordedStartTime) {
    struct Overlay final : PauseOverlayPresenting {
        std::vector<std::set<std::int32_t>> syncs;
        void showPaused(const std::set<std::int32_t>& paused) override { syncs.push_back(paused); }
    } overlay;
    DelegateHarness harness(false, false, {}, &overlay);
    test::SleepingChild child;
    ASSERT_TRUE(harness.delegate->suspension()->suspend(child.pid(), child.token().startTime));
    harness.model().process().setSuspendedPids({child.pid()});
    // The stop is a signal: the child takes it when next scheduled.
    ASSERT_TRUE(child.waitUntilStopped(true));

    harness.delegate->resumePausedApp(child.pid() + 100000);  // not paused by the app: nothing
    harness.delegate->resumePausedApp(child.pid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !child.stopped(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay.syncs.empty(); }, 10000));
    EXPECT_EQ(overlay.syncs.back(), std::set<std::int32_t>{});
    EXPECT_TRUE(harness.delegate->suspension()->paused().empty());
}

}  // namespace
}  // namespace delegateQuitTest
}  // namespace vantry
