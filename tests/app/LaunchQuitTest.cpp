// A quit at any moment of the launch, by a termination signal or by the
// menu's Quit, leaves nothing of the launch behind: the launch is wired as
// the app wires it (its real event-loop timers, the quit requests caught
// from the signals, a wait for the first frame) and ends as the app ends:
// the event loop stops, what waited for a first frame runs, the delegate
// goes and no event loop runs again.
#include "DelegateHarness.h"

#include "app/services/LaunchPhases.h"
#include "app/services/QuitRequests.h"
#include "app/services/VantryMenuCommands.h"
#include "base/services/EventLoopTimers.h"
#include "monitoring/PollingScheduler.h"
#include "support/GenProperty.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantry {
namespace launchQuitTest {
namespace {

using test::RecordingServiceCalls;

// The application side whose quit ends the event loop the launch runs in.
class LoopApplication final : public ApplicationControl {
public:
    explicit LoopApplication(QEventLoop& loop) : loop_(loop) {}
    void setActivationPolicy(ActivationPolicy) override {}
    void activate() override {}
    void bringDashboardForward() override {}
    DashboardPresence dashboardPresence() const override { return DashboardPresence::none; }
    void openExternalURL(std::string_view) override {}
    void showAlert(std::string_view, std::string_view) override {}
    void quit() override {
        ++quits;
        loop_.exit(0);
    }
    int quits = 0;

private:
    QEventLoop& loop_;
};

enum class QuitBy { signal, menu };

// When the quit and the first frame come, in milliseconds after the event
// loop starts. A signal at -1 is raised before the loop's first turn (while
// the app still starts up); a frame at -1 does not come before the quit.
struct Moment {
    QuitBy by = QuitBy::signal;
    int quitMs = 0;
    int frameMs = -1;
};

std::string describe(const Moment& moment) {
    return std::string(moment.by == QuitBy::signal ? "SIGTERM" : "menu Quit") + " at " +
           std::to_string(moment.quitMs) + " ms, first frame at " + std::to_string(moment.frameMs) + " ms";
}

// What was left once the app had ended.
struct Ending {
    bool launched = false;
    bool quitAnswered = false;
    std::size_t jobTimersAtQuit = 0;
    bool jobsRunningAtQuit = false;
    std::size_t jobTimersAfterDeferredWork = 0;
    int statusItemsMadeAfterQuit = 0;
    // QTimers of the event-loop timers still in memory once the delegate is gone.
    long timersLeft = 0;
    std::vector<std::string> calls;
};

Ending launchAndQuit(const Moment& moment, QuitRequests& quitRequests) {
    const std::size_t timersBefore = EventLoopTimers::timersInMemory();
    Ending ending;
    {
        test::TempFolder folder;
        QEventLoop loop;
        LoopApplication application(loop);
        LaunchPhases phases;
        // Watched as the app watches: the launch's scans and jobs wait for the first frame.
        phases.printAtFirstFrame();

        VantryAppDelegateParts parts;
        parts.application = &application;
        parts.anotherCopyRuns = [] { return false; };
        parts.serviceCalls = [&ending](VantryAppDelegate&) { return std::make_unique<RecordingServiceCalls>(ending.calls); };
        parts.launchPhases = &phases;
        parts.audit = std::make_shared<AuditLog>(folder / "audit.jsonl");
        parts.suspension = std::make_shared<SuspensionManager>(folder / "suspended-processes.json");
        parts.commands = std::make_shared<test::FakeCommandRunner>();
        parts.awakeLauncher = std::make_shared<test::FakeAwakeLauncher>();
        parts.notifications = std::make_shared<test::FakeNotificationCenter>();
        DesktopApplications::Folders xdg;
        xdg.configHome = folder / "config";
        parts.loginItem = std::make_shared<AutostartLoginItem>(xdg, "/opt/vantry/bin/vantry");
        parts.restart = std::make_shared<test::FakeRestart>();
        parts.shortcutBackends = GlobalShortcutRegistrar::Backends{};
        parts.panes = &test::panelessDesktop();
        auto notchWindow = std::make_shared<test::FakeNotchWindow>();
        parts.notchWindow = [notchWindow] { return notchWindow; };
        int statusItems = 0;
        parts.statusItem = [&statusItems](VantryAppDelegate&) -> std::unique_ptr<StatusItemControlling> {
            ++statusItems;
            return nullptr;
        };
        auto delegate = std::make_unique<VantryAppDelegate>(std::move(parts));
        VantryMenuCommands menu(*delegate);
        auto connection = QObject::connect(&quitRequests, &QuitRequests::requested, delegate.get(),
                                           [&delegate] { delegate->requestQuit(); });

        // As the app's main(): the launch runs on the loop's first turn.
        delegate->willFinishLaunching();
        QTimer::singleShot(0, delegate.get(), [&delegate] { delegate->didFinishLaunching(); });
        // The first frame's expose posts what waited for it.
        if (moment.frameMs >= 0) QTimer::singleShot(moment.frameMs, &phases, [&phases] { phases.runDeferredWork(); });
        if (moment.by == QuitBy::signal && moment.quitMs < 0) {
            ::raise(SIGTERM);
        } else if (moment.by == QuitBy::signal) {
            QTimer::singleShot(moment.quitMs, &loop, [] { ::raise(SIGTERM); });
        } else {
            QTimer::singleShot(moment.quitMs, &loop, [&menu] { menu.perform(MenuCommand::quit); });
        }
        // A quit that never ends the loop is a failure, not a hang.
        QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
        ending.quitAnswered = loop.exec() == 0;
        const int statusItemsAtQuit = statusItems;
        // What the app's event loop does as it returns: it frees what was handed to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        ending.launched = delegate->didStartUp();
        ending.jobTimersAtQuit = delegate->scheduler().timerCount();
        ending.jobsRunningAtQuit = delegate->scheduler().isRunning();
        // As the app after its loop: what still waits for a first frame runs.
        phases.runDeferredWork();
        ending.jobTimersAfterDeferredWork = delegate->scheduler().timerCount();
        ending.statusItemsMadeAfterQuit = statusItems - statusItemsAtQuit;
        QObject::disconnect(connection);
        delegate.reset();
        // No event loop turns after this in the app: what is still made now stays behind.
        ending.timersLeft = static_cast<long>(EventLoopTimers::timersInMemory()) - static_cast<long>(timersBefore);
    }
    return ending;
}

bool made(const Ending& ending, const std::string& call) {
    return std::find(ending.calls.begin(), ending.calls.end(), call) != ending.calls.end();
}

// What the launch starts and the quit must end, each with its end.
const std::vector<std::pair<std::string, std::string>> kStartsAndEnds{
    {"watchdog.start", "watchdog.stop"},
    {"apps.startWatching", "apps.stopWatching"},
    {"devices.start", "devices.stop"},
    {"hangs.start", "hangs.stop"},
};

void expectNothingLeft(const Moment& moment, const Ending& ending) {
    RC_ASSERT(ending.quitAnswered);
    RC_ASSERT(ending.jobTimersAtQuit == 0u);
    RC_ASSERT(!ending.jobsRunningAtQuit);
    RC_ASSERT(ending.jobTimersAfterDeferredWork == 0u);
    RC_ASSERT(ending.statusItemsMadeAfterQuit == 0);
    RC_ASSERT(ending.timersLeft == 0L);
    RC_ASSERT(ending.launched);
    for (const auto& [start, end] : kStartsAndEnds) {
        if (made(ending, start)) RC_ASSERT(made(ending, end));
    }
    // The first frame's work ran before the quit (a frame that came first,
    // or with it on the first turn): the jobs and watches had started.
    const bool frameFirst = moment.frameMs >= 0 && (moment.frameMs < moment.quitMs || moment.frameMs == 0);
    if (frameFirst) RC_ASSERT(made(ending, "watchdog.start"));
}

class LaunchQuitTest : public test::DelegateTest {
protected:
    void SetUp() override {
        test::DelegateTest::SetUp();
        test::ensureApp();
        AppDefaults::store().set("vantry.onboarded", true);
    }
    void TearDown() override { AppDefaults::store().removeAll(); }
};

// The moments a reader should see, named: before the launch, between the
// launch and its first frame, with the first frame, after the deferred
// work, and with no frame at all.
TEST_F(LaunchQuitTest, AQuitAtANamedMomentOfTheLaunchLeavesNothingBehind) {
    QuitRequests quitRequests;
    const struct {
        const char* name;
        Moment moment;
        // Whether the first frame's work (the first scans, the jobs and the
        // watches) ran before the quit; unset where either may come first.
        std::optional<bool> workRan;
    } cases[] = {
        {"a signal before the event loop's first turn, the frame on it", {QuitBy::signal, -1, 0}, true},
        {"a signal before the event loop's first turn, no frame", {QuitBy::signal, -1, -1}, false},
        {"a signal after the launch, before the first frame", {QuitBy::signal, 5, 40}, false},
        {"a signal with the first frame", {QuitBy::signal, 10, 10}, std::nullopt},
        {"a signal after the first frame's work", {QuitBy::signal, 30, 5}, true},
        {"the menu's Quit before the first frame", {QuitBy::menu, 0, 20}, false},
        {"the menu's Quit after the first frame's work", {QuitBy::menu, 30, 0}, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const Ending ending = launchAndQuit(entry.moment, quitRequests);
        EXPECT_TRUE(ending.quitAnswered);
        EXPECT_TRUE(ending.launched);
        EXPECT_EQ(ending.jobTimersAtQuit, 0u);
        EXPECT_FALSE(ending.jobsRunningAtQuit);
        EXPECT_EQ(ending.jobTimersAfterDeferredWork, 0u);
        EXPECT_EQ(ending.statusItemsMadeAfterQuit, 0);
        EXPECT_EQ(ending.timersLeft, 0L);
        if (entry.workRan) {
            EXPECT_EQ(made(ending, "watchdog.start"), *entry.workRan);
        }
        for (const auto& [start, end] : kStartsAndEnds) {
            if (made(ending, start)) {
                EXPECT_TRUE(made(ending, end)) << start;
            }
        }
    }
}

// Any moment, from before the launch to well after its deferred work, by
// either way of quitting.
TEST_F(LaunchQuitTest, AQuitAtAnyMomentOfTheLaunchLeavesNothingBehind) {
    QuitRequests quitRequests;
    const auto run = test::runProperty(
        "LaunchQuit.AnyMomentLeavesNothingBehind",
        [&quitRequests] {
            Moment moment;
            moment.by = *rc::gen::element(QuitBy::signal, QuitBy::menu);
            moment.quitMs = *rc::gen::inRange(moment.by == QuitBy::signal ? -1 : 0, 25);
            moment.frameMs = *rc::gen::inRange(-1, 25);
            RC_LOG() << describe(moment) << "\n";
            expectNothingLeft(moment, launchAndQuit(moment, quitRequests));
        },
        500);
    EXPECT_TRUE(run.passed) << run.report;
    EXPECT_GE(run.cases, 500);
}

}  // namespace
}  // namespace launchQuitTest
}  // namespace vantry
