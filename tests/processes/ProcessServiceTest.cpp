#include "processes/services/ProcessService.h"

#include "model/AuditLog.h"
#include "model/AuditRecord.h"
#include "monitoring/SuspensionManager.h"
#include "monitoring/services/MemoryState.h"
#include "monitoring/services/ProcessState.h"
#include "monitoring/services/VitalsState.h"
#include "platform/AtomicFile.h"
#include "processes/MemoryHogFinders.h"
#include "processes/ProcessScanner.h"
#include "processes/services/PauseOverlayPresenting.h"
#include "support/FakeCommandRunner.h"
#include "support/PidReuse.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"
#include "ui/ActReceipt.h"

#include "support/RecordedToast.h"

#include <QTest>

#include <map>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <mutex>

namespace vantry {
namespace {

using test::SleepingChild;
using ::testing::ElementsAre;
using namespace std::chrono_literals;

using Toast = test::RecordedToast;

struct AuditEntry {
    std::string action;
    std::string label;
    double sizeGB;
    bool restorable;
    friend bool operator==(const AuditEntry&, const AuditEntry&) = default;
};

std::ostream& operator<<(std::ostream& out, const AuditEntry& entry) {
    return out << entry.action << " / " << entry.label << " / " << entry.sizeGB << " / " << entry.restorable;
}

// What the audit file holds, line by line.
std::vector<AuditEntry> readAudit(const std::string& path) {
    std::vector<AuditEntry> entries;
    auto text = readWholeFile(path).value_or("");
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        auto record = auditRecordFromJson(nlohmann::json::parse(text.substr(start, end - start)));
        EXPECT_TRUE(record);
        if (record) {
            EXPECT_EQ(record->detail, "");
            entries.push_back({record->action, record->label, record->sizeGB, record->restorable});
        }
        start = end + 1;
    }
    return entries;
}

class RecordingOverlay final : public PauseOverlayPresenting {
public:
    void showPaused(const std::set<std::int32_t>& pids) override { shown.push_back(pids); }
    std::vector<std::set<std::int32_t>> shown;
};

// Hands out the given readings in order, repeating the last one.
class Readings {
public:
    explicit Readings(std::vector<std::optional<double>> values) { set(std::move(values)); }
    void set(std::vector<std::optional<double>> values) {
        std::lock_guard lock(mutex_);
        values_.assign(values.begin(), values.end());
    }
    std::optional<double> next() {
        std::lock_guard lock(mutex_);
        if (values_.size() > 1) {
            auto value = values_.front();
            values_.pop_front();
            return value;
        }
        return values_.empty() ? std::nullopt : values_.front();
    }

private:
    std::mutex mutex_;
    std::deque<std::optional<double>> values_;
};

// pid 1 as it runs now: never signalled, so it keeps running.
ProcessToken initProcess() { return currentProcessToken(1).value_or(ProcessToken{1, 1}); }

TrackedProcess tracked(std::int32_t pid, std::uint64_t startTime, std::string executablePath = "") {
    TrackedProcess process;
    process.pid = pid;
    process.startTime = startTime;
    process.executablePath = std::move(executablePath);
    return process;
}

class ProcessServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        registry = std::make_shared<SuspensionManager>(folder / "Vantry/suspended-processes.json");
        audit = std::make_shared<AuditLog>(folder / "audit.jsonl");
        commands = std::make_shared<test::FakeCommandRunner>();
        makeService();
    }
    void TearDown() override {
        service.reset();
        registry->resumeAll();
    }

    void makeService() {
        ProcessServiceParts parts;
        parts.process = &state;
        parts.memory = &memory;
        parts.suspension = registry;
        parts.pausedOverlay = &overlay;
        parts.audit = audit;
        parts.commands = commands;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.freeMemoryGB = [this] { return freeMemory.next().value_or(0); };
        parts.batteryPowerW = [this] { return power.next(); };
        parts.vitals = &vitals;
        // The fake window server: each pid's windows are numbered after it
        // and stay listed (an app asking to save, a window manager that never
        // closes them), unless the display is lost.
        parts.closeWindows = [this](const std::vector<std::int32_t>& pids) {
            WindowCloseRequest request;
            request.answered = !displayLost;
            for (std::int32_t pid : pids) {
                windowsClosed.push_back(pid);
                const int count = windowsOf.contains(pid) ? windowsOf.at(pid) : 0;
                for (int i = 0; i < count; ++i) request.asked.push_back(static_cast<std::uint32_t>(pid * 10 + i));
            }
            return request;
        };
        parts.openWindows = [this]() -> std::optional<std::vector<std::uint32_t>> {
            if (displayLost) return std::nullopt;
            std::vector<std::uint32_t> listed;
            for (const auto& [pid, count] : windowsOf)
                for (int i = 0; i < count; ++i) listed.push_back(static_cast<std::uint32_t>(pid * 10 + i));
            return listed;
        };
        parts.noteAppleEventsOutcome = [this](const AppleEventsOutcome& outcome) { outcomes.push_back(outcome); };
        parts.refreshAfterQuit = [this] { ++refreshes; };
        parts.setReceipt = [this](const ActReceipt& receipt, BentoWidget widget, Date) {
            receipts.emplace_back(receipt, widget);
        };
        parts.timings.quitReceiptDelay = 50ms;
        parts.timings.batteryReceiptDelay = 20ms;
        parts.timings.relaunchRefreshDelay = 10ms;
        parts.timings.quitGraceSeconds = 0.05;
        parts.timings.closeProjectGraceSeconds = 0.05;
        parts.timings.quitReadBack = 300ms;
        parts.timings.quitFollowUp = 300ms;
        service = std::make_unique<ProcessService>(std::move(parts));
    }

    // Runs the event loop until the service has shown this many toasts.
    ::testing::AssertionResult waitForToasts(std::size_t expected) {
        (void)QTest::qWaitFor([&] { return toasts.size() >= expected; }, 20'000);
        if (toasts.size() == expected) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << toasts.size() << " toasts instead of " << expected;
    }
    // Lets pending work finish where nothing is expected to show.
    void settle() { QTest::qWait(100); }
    // The latest scan holds these processes as well: callers take their
    // tokens from a scan, and the service acts only on what the latest holds.
    void scanned(std::initializer_list<ProcessToken> tokens) {
        std::vector<TrackedProcess> processes;
        if (state.snapshot()) processes = state.snapshot()->processes();
        for (const auto& token : tokens) {
            std::erase_if(processes, [&](const TrackedProcess& p) { return p.pid == token.pid; });
            processes.push_back(tracked(token.pid, token.startTime));
        }
        state.setSnapshot(ProcessSnapshot(std::chrono::system_clock::now(), std::move(processes)));
    }

    // The fake window server: the windows each pid owns, and whose windows
    // were asked to close, in order.
    std::map<std::int32_t, int> windowsOf;
    std::vector<std::int32_t> windowsClosed;
    std::atomic<bool> displayLost{false};
    test::TempFolder folder;
    ProcessState state;
    MemoryState memory;
    RecordingOverlay overlay;
    std::shared_ptr<SuspensionManager> registry;
    std::shared_ptr<AuditLog> audit;
    std::vector<AuditEntry> audited() const { return readAudit(audit->path()); }
    std::shared_ptr<test::FakeCommandRunner> commands;
    Readings freeMemory{{4.0}};
    Readings power{{std::nullopt}};
    VitalsState vitals;
    void setMinutesLeft(std::optional<int> minutes) {
        auto now = VitalsSnapshot::empty();
        now.battery = BatteryInfo{};
        now.battery->timeRemainingMin = minutes;
        vitals.setNow(now);
    }
    std::vector<AppleEventsOutcome> outcomes;
    int refreshes = 0;
    std::vector<std::pair<ActReceipt, BentoWidget>> receipts;
    std::vector<Toast> toasts;
    std::unique_ptr<ProcessService> service;
};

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

// Ends the process the caller saw and gives its pid to a newcomer.
std::unique_ptr<SleepingChild> newcomerInPlaceOf(std::unique_ptr<SleepingChild> seen) {
    pid_t pid = seen->pid();
    seen.reset();  // ended and reaped: the pid is free
    return test::sleeperWithPid(pid);
}

TEST_F(ProcessServiceTest, EveryActionLeavesAloneTheProcessThatTookOverThePid) {
    VANTRY_NEEDS_PID_REUSE();
    auto seen = std::make_unique<SleepingChild>();
    const ProcessToken old = seen->token();
    auto newcomer = newcomerInPlaceOf(std::move(seen));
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

TEST_F(ProcessServiceTest, QuitEndsTheProcessesAndReportsTheMemoryFreed) {
    SleepingChild first;
    SleepingChild second;
    scanned({first.token(), second.token()});
    service->pause({first.token()});
    ASSERT_TRUE(waitForToasts(1));

    freeMemory.set({4.0, 4.5});
    service->quit({first.token(), second.token()});
    ASSERT_TRUE(waitForToasts(2));
    EXPECT_EQ(toasts[1], (Toast{"Quit 2 processes · 512 MB freed", ToastStyle::success, "xmark.circle"}));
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

TEST_F(ProcessServiceTest, ReapingEndsOrphanGroupsAndForgetsThem) {
    SleepingChild leader;
    OrphanedProcess orphan{leader.pid(), "vite", 0.3, "/work/shop", "claude", 77, {}};
    OrphanedProcess other{1, "init", 0, std::nullopt, "nobody", 0, {}};
    state.setOrphans({orphan, other});
    scanned({leader.token()});

    freeMemory.set({2.0, 2.3});
    service->reapOrphanGroup(leader.token());
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"Reaped vite · 307 MB freed", ToastStyle::success, "trash"}));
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
    // leave out): the same program, arguments and folder.
    ProcessScanner scanner(nullptr);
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
    auto seen = std::make_unique<SleepingChild>();
    const ProcessToken old = seen->token();
    // The memory reading named the earlier process a hog.
    Snapshot reading;
    reading.hogs = {Hog{"old", 1.2, old.pid, "Old (tests)", "old", std::nullopt, {}}};
    memory.setSnapshot(reading);
    auto newcomer = newcomerInPlaceOf(std::move(seen));
    ASSERT_TRUE(newcomer) << "the pid kept going to other processes";

    scanned({old});
    service->quit({old});
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0].text, "Quit 1 process");
    EXPECT_TRUE(isProcessAlive(newcomer->token()));
    // The newcomer's command line is not the quit hog's.
    EXPECT_FALSE(state.lastQuitLaunch());
    EXPECT_FALSE(state.lastQuitHog());
}

TEST_F(ProcessServiceTest, ClosingAProjectEndsItsProcessesAndAsksXcodeForExactlyThatProject) {
    commands->answerAny("/usr/bin/osascript",
                        ShellResult{"", "execution error: Not authorized to send Apple events to Xcode. (-1743)", 1});
    service->closeProject("shop", {}, "Xcode");
    ASSERT_TRUE(waitForToasts(1));
    EXPECT_EQ(toasts[0], (Toast{"The system blocked Vantry from controlling Xcode — close the project with Ctrl+Shift+W.",
                                ToastStyle::info, "checkmark.seal"}));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], (AppleEventsOutcome{AppleEventsOutcome::Kind::denied, "Xcode"}));
    ASSERT_EQ(commands->calls().size(), 1u);
    EXPECT_THAT(commands->calls()[0].arguments, ElementsAre("-e", ProcessService::closeProjectScript("shop")));

    SleepingChild child;
    scanned({child.token()});
    service->closeProject("shop", {child.token()}, "Cursor");
    ASSERT_TRUE(waitForToasts(3));
    EXPECT_EQ(toasts[1], (Toast{"Closed 1 process for shop", ToastStyle::success, "checkmark.seal"}));
    EXPECT_EQ(toasts[2], (Toast{"Now close shop in Cursor: Ctrl+Shift+W", ToastStyle::info, "keyboard"}));
    EXPECT_TRUE(child.ended());

    service->closeProject("shop", {}, "xcode");  // not Xcode: not asked
    ASSERT_TRUE(waitForToasts(4));
    EXPECT_EQ(toasts[3].text, "Now close shop in xcode: Ctrl+Shift+W");
    EXPECT_EQ(commands->calls().size(), 1u);

    service->closeProject("shop", {}, std::nullopt);
    ASSERT_TRUE(waitForToasts(5));
    EXPECT_EQ(toasts[4], (Toast{"Nothing to close for shop — already quiet", ToastStyle::info, std::nullopt}));

    // Survivors are not counted as closed.
    scanned({initProcess()});
    service->closeProject("shop", {initProcess()}, std::nullopt);
    ASSERT_TRUE(waitForToasts(6));
    EXPECT_EQ(toasts[5].style, ToastStyle::error);
    EXPECT_TRUE(audited().empty());

    // A missing osascript is a plain failure.
    commands = std::make_shared<test::FakeCommandRunner>();
    service.reset();
    makeService();
    service->closeProject("shop", {}, "Xcode");
    ASSERT_TRUE(waitForToasts(7));
    EXPECT_EQ(toasts[6].text, "Xcode didn't close the project automatically (Ctrl+Shift+W).");
    EXPECT_EQ(outcomes.back().kind, AppleEventsOutcome::Kind::failed);
}

TEST(CloseProjectScriptTest, QuotesTheNameForAnAppleScriptString) {
    EXPECT_EQ(ProcessService::closeProjectScript(R"(my "app" \ o'k)"),
              R"(tell application "Xcode" to close (every workspace document whose name is "my \"app\" \\ o'k")"
              R"( or name is "my \"app\" \\ o'k.xcodeproj" or name is "my \"app\" \\ o'k.xcworkspace"))");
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
    service.reset();
    EXPECT_TRUE(child.waitUntilStopped(true));  // the signal already went out
    QTest::qWait(100);
    EXPECT_TRUE(state.suspendedPids().empty());
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(overlay.shown.empty());
}

}  // namespace
}  // namespace vantry
