/*
 * Drives a real PermissionsService against fakes for whatever it would ask of the system: probes,
 * helper registration, notification settings, the settings program and timers. The fixture's
 * make() wires those fakes into the service, tests set their answers, and results are read back
 * from PermissionsState and from the calls list, which keeps the order of requests and rescans.
 * Work is asynchronous and partly off the main thread, so tests wait on a condition or pump the
 * event loop before they look. Timed re-reads run on a fake clock that moves when a test advances
 * it.
 */
#include "files/ScanScope.h"
#include "base/RawEnum.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "platform/Log.h"
#include "platform/SettingsPane.h"
#include "app/services/PermissionCoordinator.h"
#include "app/services/PermissionProbing.h"
#include "app/services/PermissionsService.h"
#include "app/services/PermissionsState.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace vantry {
namespace permissionsServiceTest {
namespace {

using Status = PermissionStatus;

using test::pump;

// Answers come from plain fields that a test can change between reads, and the counters tell how
// often the service really asked, which a status alone cannot show.
class FakeProbes final : public PermissionProbing {
public:
    Status fullDiskAccess = Status::granted;
    Status inputMonitoring = Status::denied;
    int fullDiskAccessReads = 0;
    int inputMonitoringReads = 0;

    QCoro::Task<Status> fullDiskAccessStatus() override {
        ++fullDiskAccessReads;
        co_return fullDiskAccess;
    }
    QCoro::Task<Status> inputMonitoringStatus() override {
        ++inputMonitoringReads;
        co_return inputMonitoring;
    }
};

// A GNOME desktop whose settings program lists the notifications and privacy panels.
struct Desktop {
    test::TempFolder root;
    std::vector<SettingsPanel> launched;

    // The program must exist under the temporary root and be executable to count as installed; its
    // content is never run, since run and launch are replaced below.
    Desktop() {
        std::string program = root.write("usr/bin/gnome-control-center", "#!/bin/sh\n");
        ::chmod(program.c_str(), 0755);
    }
    // The launch callback keeps a pointer to this Desktop, so the object must stay in place and
    // outlive the opener built from the environment.
    SettingsPaneOpener::Environment environment() {
        SettingsPaneOpener::Environment env;
        env.currentDesktop = "GNOME";
        // Whatever command is asked for, the reply is this panel list. With notifications and
        // privacy as its two names, it decides which settings can be opened in these tests.
        env.run = [](const std::string&, const std::vector<std::string>&) {
            return std::optional<std::string>("Available panels:\n\tnotifications\n\tprivacy\n");
        };
        env.launch = [this](const SettingsPanel& panel) {
            launched.push_back(panel);
            return true;
        };
        return env;
    }
};

// The scan scope and the recent log are process-wide, so they are reset before each test; the
// scope is reset afterwards as well, because a refresh that finds Full Disk Access granted would
// otherwise leave it switched on for later tests.
struct ServiceTest : ::testing::Test {
    void SetUp() override {
        test::ensureApp();
        Log::clearRecent();
        ScanScope::setCurrent(false);
    }
    void TearDown() override { ScanScope::setCurrent(false); }

    // Builds the service on the given state, or on the fixture's own when none is passed. The
    // service holds bare pointers to the state and the opener, so both must outlive it. The
    // returned reference is good until the next make() or service.reset().
    PermissionsService& make(PermissionsState* target = nullptr) {
        PermissionsServiceParts parts;
        parts.state = target ? target : &state;
        parts.needsOnboarding = [this] { return needsOnboarding; };
        parts.probes = probes;
        parts.helperStatus = [this] { return helperRaw.load(); };
        parts.requestInputMonitoring = [this] {
            calls.push_back("requestInputMonitoring");
            return inputMonitoringRequestGrants;
        };
        parts.notificationSettings = [this] {
            // May run on another thread, which is why the canned answer is atomic. A test that
            // needs to control the timing of the read sets notificationRead before the service
            // starts reading.
            return notificationRead ? notificationRead() : notificationAnswer.load();
        };
        parts.requestNotifications = [this] {
            ++notificationRequests;
            return notificationRequestAllows.load();
        };
        parts.registerHelper = [this] { return registering(); };
        parts.rescanDevices = [this] { calls.push_back("rescanDevices"); };
        parts.rescanProtected = [this] { calls.push_back("rescanProtected"); };
        parts.panes = &opener;
        parts.timers = timers;
        service = std::make_unique<PermissionsService>(std::move(parts));
        return *service;
    }

    void refresh() {
        bool done = false;
        // The pointers are passed as parameters and not captured: the lambda object dies at the
        // end of this statement while the coroutine may still be suspended, and parameters are
        // kept in the coroutine's own frame.
        [](PermissionsService* service, bool* done) -> QCoro::Task<> {
            auto refreshing = PermissionsService::refreshAll(QPointer(service));
            co_await refreshing;
            *done = true;
        }(service.get(), &done);
        // A failed ASSERT leaves this helper but not the test that called it, so later checks in
        // the test still run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 10'000));
        // The notification reading lands after the refresh has returned.
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.known().contains(PermissionID::notifications); }, 10'000));
    }

    // Asks through the coordinator and waits for the answer.
    Status ask(PermissionID id) {
        std::optional<Status> answer;
        [](PermissionCoordinator* funnel, PermissionID id, std::optional<Status>* answer) -> QCoro::Task<> {
            auto asking = funnel->requestAndWait(id);
            *answer = co_await asking;
        }(&service->funnel(), id, &answer);
        // ASSERT cannot be used in a function that returns a value, so a timeout is reported by
        // EXPECT and the function goes on to return notDetermined.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
        return answer.value_or(Status::notDetermined);
    }

    // Order matters here. The system root and the opener are initialised from desktop, so it comes
    // first. Members are destroyed in reverse, so service, declared last, goes first, while the
    // state, fakes and flags its callbacks use are still alive.
    Desktop desktop;
    test::ScopedSystemRoot systemRoot{desktop.root.path()};
    SettingsPaneOpener opener{desktop.environment()};
    PermissionsState state;
    std::shared_ptr<FakeProbes> probes = std::make_shared<FakeProbes>();
    std::shared_ptr<test::FakeSchedulerTimers> timers = std::make_shared<test::FakeSchedulerTimers>();
    // The raw helper status as the service reads it. The tests below show the mapping: 0 gives
    // notDetermined, 1 granted and 2 denied.
    std::atomic<int> helperRaw{0};
    // When set, the registration turns the helper on (status 1) only once it
    // has waited, as the administrator prompt does.
    bool registrationEnables = false;
    QCoro::Task<> registering() {
        // Logged before the early return, so a registration that changes nothing still shows up in
        // calls.
        calls.push_back("registerHelper");
        if (!registrationEnables) co_return;
        auto waiting = QCoro::sleepFor(std::chrono::milliseconds(30));
        co_await waiting;
        helperRaw = 1;
    }
    std::atomic<NotificationAuthorization> notificationAnswer{NotificationAuthorization::authorized};
    // When set, the notification settings are read through it.
    std::function<NotificationAuthorization()> notificationRead;
    std::atomic<bool> notificationRequestAllows{true};
    std::atomic<int> notificationRequests{0};
    bool inputMonitoringRequestGrants = false;
    bool needsOnboarding = false;
    std::vector<std::string> calls;
    std::unique_ptr<PermissionsService> service;
};

TEST_F(ServiceTest, ARefreshReadsEveryProbedPermissionAndRescansOnlyWhenFullDiskAccessTurnsOn) {
    make();
    helperRaw = 2;
    notificationAnswer = NotificationAuthorization::denied;
    refresh();
    EXPECT_EQ(state.status(PermissionID::fullDiskAccess), Status::granted);
    EXPECT_EQ(state.status(PermissionID::inputMonitoring), Status::denied);
    EXPECT_EQ(state.status(PermissionID::privilegedHelper), Status::denied);
    EXPECT_EQ(state.status(PermissionID::notifications), Status::denied);
    // A refresh leaves observed permissions alone: App Management and Automation get no entry at
    // all, not even notDetermined.
    EXPECT_FALSE(state.known().contains(PermissionID::appManagement));
    EXPECT_FALSE(state.known().contains(PermissionID::automation));
    EXPECT_TRUE(ScanScope::current().readsOtherAppData);
    // Going from unknown to granted counts as turning on, so the very first refresh already asks
    // for a rescan.
    EXPECT_EQ(calls, std::vector<std::string>{"rescanProtected"});

    helperRaw = 1;
    refresh();  // still granted: no second rescan
    EXPECT_EQ(calls, std::vector<std::string>{"rescanProtected"});
    EXPECT_EQ(state.status(PermissionID::privilegedHelper), Status::granted);

    // The denial closes the scan scope again and asks for no rescan; the grant that follows is a
    // new turn-on and adds the second entry.
    probes->fullDiskAccess = Status::denied;
    refresh();
    EXPECT_FALSE(ScanScope::current().readsOtherAppData);
    probes->fullDiskAccess = Status::granted;
    refresh();
    EXPECT_EQ(calls, (std::vector<std::string>{"rescanProtected", "rescanProtected"}));
}

TEST_F(ServiceTest, EndingTheServiceWhileItReadsOffTheMainThreadWaitsForTheRead) {
    // What the read reads belongs to whoever made the service, and goes
    // right after it: read later, it would be read freed.
    auto answer = std::make_unique<std::atomic<NotificationAuthorization>>(NotificationAuthorization::denied);
    std::atomic<bool> started = false;
    auto ended = std::make_shared<std::atomic<int>>(0);
    // The lambda holds a bare pointer to answer, so the read is valid only while answer lives. The
    // sleep keeps the read in progress long enough for the service to be destroyed in the middle
    // of it.
    notificationRead = [&started, ended, held = answer.get()] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const NotificationAuthorization read = held->load();
        ++*ended;
        return read;
    };
    make().recheck(PermissionID::notifications);
    // Without this wait the service could be destroyed before the read began, and the test would
    // not exercise the overlap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10'000));
    service.reset();
    // The count rises after the value is read, so 1 at this point proves that reset() blocked
    // until the read was over.
    EXPECT_EQ(ended->load(), 1);
    answer.reset();
    pump();
    // The finished read must not be recorded once its service is gone, even after the event loop
    // has had its turns.
    EXPECT_FALSE(state.known().contains(PermissionID::notifications));
}

TEST_F(ServiceTest, OpeningTheSettingsMarksTheWaitAndReadsAProbedPermissionFiveTimes) {
    auto& permissions = make();
    permissions.openSettings(PermissionID::notifications);
    EXPECT_TRUE(state.awaitingGrant().contains(PermissionID::notifications));
    ASSERT_EQ(desktop.launched.size(), 1u);
    EXPECT_EQ(desktop.launched.front().arguments, (std::vector<std::string>{"gnome-control-center", "notifications"}));
    std::vector<double> due;
    for (const auto& [handle, timer] : timers->timers()) due.push_back(timer.due);
    // Five one-shot timers are set at once, all counted from the opening and not from one another,
    // so the last falls due at 20 and not at 40.
    EXPECT_EQ(due, (std::vector<double>{1, 3, 6, 10, 20}));

    // Each re-read that finds the grant ends the wait.
    notificationAnswer = NotificationAuthorization::authorized;
    // Reaches the first timer only, which shows that one re-read is enough to find the grant.
    timers->advance(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.status(PermissionID::notifications) == Status::granted; }, 10'000));
    EXPECT_TRUE(state.awaitingGrant().empty());

    // Full Disk Access's section has no panel here: nothing opens, yet it is awaited and read again.
    permissions.openSettings(PermissionID::fullDiskAccess);
    EXPECT_EQ(desktop.launched.size(), 1u);
    EXPECT_TRUE(state.awaitingGrant().contains(PermissionID::fullDiskAccess));
    // The longest of the five delays is 20, so one step takes in all the re-reads of Full Disk
    // Access.
    timers->advance(20);
    // The reads hop off the main thread and back: a busy machine needs more than a few turns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probes->fullDiskAccessReads >= 5; }, 10'000));
    // The wait above stops at the fifth read; these extra turns give a sixth one the chance to
    // appear before the exact count is checked.
    pump();
    EXPECT_EQ(probes->fullDiskAccessReads, 5);

    // An observed permission has nothing to read again.
    permissions.openSettings(PermissionID::appManagement);
    // Zero shows both that the earlier timers are used up and that opening App Management added
    // none.
    EXPECT_EQ(timers->onceCount(), 0u);
}

TEST_F(ServiceTest, SettlingAfterAVisitNeverCallsARefusalAGrantToRelaunchFor) {
    struct Case {
        PermissionID id;
        std::optional<Status> known;
        std::optional<Status> after;
        bool pendingRelaunch;
    };
    const std::vector<Case> cases{
        // Still denied after the visit: a refusal, not a grant waiting for a relaunch.
        {PermissionID::fullDiskAccess, Status::denied, Status::denied, false},
        {PermissionID::notifications, Status::denied, Status::denied, false},
        {PermissionID::inputMonitoring, std::nullopt, std::nullopt, false},
        // Observed: App Management needs a relaunch, Automation is decided by its next run.
        {PermissionID::appManagement, Status::denied, Status::denied, true},
        {PermissionID::automation, Status::denied, Status::notDetermined, false},
    };
    for (const auto& c : cases) {
        PermissionsState fresh;
        // This service points at the state local to the loop, so it has to be reset before the
        // iteration ends and that state is destroyed.
        auto& permissions = make(&fresh);
        if (c.known) fresh.record(c.id, *c.known);
        permissions.openSettings(c.id);
        // Settling ends the wait for each case but records no grant. Input Monitoring, unknown
        // before, stays unknown, while Automation goes from denied back to notDetermined, so that
        // its next run can decide.
        permissions.settleAwaitingGrants();
        SCOPED_TRACE(rawValue(c.id));
        EXPECT_TRUE(fresh.awaitingGrant().empty());
        EXPECT_EQ(fresh.pendingRelaunch().contains(c.id), c.pendingRelaunch);
        if (c.after) {
            EXPECT_EQ(fresh.status(c.id), *c.after);
        } else {
            EXPECT_FALSE(fresh.known().contains(c.id));
        }
        service.reset();
    }
    // None of the cases has Input Monitoring granted, so settling has asked for no rescan so far.
    EXPECT_TRUE(calls.empty());
    // Input Monitoring granted: every settle asks for a device rescan, awaited or not.
    make();
    state.record(PermissionID::inputMonitoring, Status::granted);
    service->settleAwaitingGrants();
    EXPECT_EQ(calls, std::vector<std::string>{"rescanDevices"});
}

TEST_F(ServiceTest, EachAskDoesWhatItsPermissionNeeds) {
    make();
    // The helper: registered, then read afresh.
    helperRaw = 0;
    // Registration ran but left the raw status at 0, so the answer is notDetermined: registering
    // is not itself taken as a grant.
    EXPECT_EQ(ask(PermissionID::privilegedHelper), Status::notDetermined);
    EXPECT_EQ(calls, std::vector<std::string>{"registerHelper"});
    helperRaw = 2;
    EXPECT_EQ(ask(PermissionID::privilegedHelper), Status::denied);
    // What the system reports once the registration has answered, not before:
    // the registration below turns the helper on only after a while.
    registrationEnables = true;
    helperRaw = 0;
    // The raw status turns to 1 about 30 ms into the registration. A status read before the
    // registration finished would still be 0 and give notDetermined.
    EXPECT_EQ(ask(PermissionID::privilegedHelper), Status::granted);
    registrationEnables = false;

    // Input Monitoring refused at once: the settings, and the status known before.
    calls.clear();
    state.record(PermissionID::inputMonitoring, Status::denied);
    // The request returns false, so the service marks the permission as awaited and answers with
    // the denied recorded just above.
    EXPECT_EQ(ask(PermissionID::inputMonitoring), Status::denied);
    EXPECT_EQ(calls, std::vector<std::string>{"requestInputMonitoring"});
    EXPECT_TRUE(state.awaitingGrant().contains(PermissionID::inputMonitoring));
    inputMonitoringRequestGrants = true;
    EXPECT_EQ(ask(PermissionID::inputMonitoring), Status::granted);
    // The list was not cleared between the two asks, so the first request is the refused one. The
    // grant adds a second request, followed by the device rescan.
    EXPECT_EQ(calls, (std::vector<std::string>{"requestInputMonitoring", "requestInputMonitoring", "rescanDevices"}));

    // Full Disk Access: the settings only; the answer is what was known.
    EXPECT_EQ(ask(PermissionID::fullDiskAccess), Status::notDetermined);
    EXPECT_TRUE(state.awaitingGrant().contains(PermissionID::fullDiskAccess));

    // Notifications: the server's answer, asked for only while undetermined.
    const std::vector<std::tuple<NotificationAuthorization, bool, Status, int>> notifications{
        {NotificationAuthorization::authorized, false, Status::granted, 0},
        {NotificationAuthorization::denied, true, Status::denied, 0},
        {NotificationAuthorization::notDetermined, true, Status::granted, 1},
        {NotificationAuthorization::notDetermined, false, Status::denied, 1},
    };
    for (const auto& [answer, allows, expected, requests] : notifications) {
        notificationAnswer = answer;
        notificationRequestAllows = allows;
        notificationRequests = 0;
        EXPECT_EQ(ask(PermissionID::notifications), expected);
        // The answer must also be recorded in the state, not just returned to the one who asked.
        EXPECT_EQ(state.status(PermissionID::notifications), expected);
        EXPECT_EQ(notificationRequests.load(), requests);
    }
}

TEST_F(ServiceTest, TheFirstNotificationAskWaitsForOnboardingAndAnswersEveryWaiter) {
    auto& permissions = make();
    needsOnboarding = true;
    notificationAnswer = NotificationAuthorization::notDetermined;
    std::vector<bool> answers;
    // Two waiters ask before onboarding is over. They share one parked entry and, later, one
    // system request, yet each gets its own callback.
    permissions.whenNotificationsAllowed(NotificationAuthorization::notDetermined, [&](bool ok) { answers.push_back(ok); });
    permissions.whenNotificationsAllowed(NotificationAuthorization::notDetermined, [&](bool ok) { answers.push_back(ok); });
    pump();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(permissions.funnel().parkedLabels(), std::vector<std::string>{"notifications.first-ask"});
    EXPECT_EQ(notificationRequests.load(), 0);

    needsOnboarding = false;
    // Clearing the flag does not release the parked ask by itself in this test; the funnel is told
    // explicitly, after the flag has changed.
    permissions.funnel().onboardingCompleted();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }, 10'000));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(notificationRequests.load(), 1);

    // Already refused: no ask, the answer at once.
    permissions.whenNotificationsAllowed(NotificationAuthorization::denied, [&](bool ok) { answers.push_back(ok); });
    pump();
    EXPECT_EQ(answers.back(), false);
    EXPECT_EQ(state.status(PermissionID::notifications), Status::denied);
    EXPECT_EQ(notificationRequests.load(), 1);

    // Gone before it could decide: false.
    permissions.whenNotificationsAllowed(NotificationAuthorization::authorized, [&](bool ok) { answers.push_back(ok); });
    service.reset();
    pump();
    EXPECT_EQ(answers, (std::vector<bool>{true, true, false, false}));
}

TEST_F(ServiceTest, OnlyAsksThatCanDoSomethingHereAreOffered) {
    auto& permissions = make();
    struct Row {
        PermissionID id;
        bool canOpen;
        bool canAsk;
    };
    // An ask is worth offering when it can open a panel or act by itself. Full Disk Access and
    // Input Monitoring have neither here, even though the privacy panel is listed, because that
    // panel does not lead to their own section.
    const std::vector<Row> rows{
        {PermissionID::notifications, true, true},      // the notifications panel is listed
        {PermissionID::privilegedHelper, false, true},  // no panel, but the ask turns the helper on
        {PermissionID::fullDiskAccess, false, false},   // a privacy section: no panel of its own
        {PermissionID::inputMonitoring, false, false},
        {PermissionID::appManagement, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(permissions.canOpenSettings(row.id), row.canOpen) << rawValue(row.id);
        EXPECT_EQ(permissions.canAsk(row.id), row.canAsk) << rawValue(row.id);
    }
}

}  // namespace
}  // namespace permissionsServiceTest
}  // namespace vantry
