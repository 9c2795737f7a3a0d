/*
 * Exercises the fan service against two kinds of helper: a real helper process working on a
 * temporary hwmon tree, and a scripted fake that answers each request with a chosen reply or with
 * silence. The fixture wires a service to a daemon client, a shared power state and recording
 * callbacks, and a test then calls the service and polls until the state, toasts or recorded
 * permissions show the outcome. Results arrive asynchronously, so most checks follow a
 * QTest::qWaitFor, which keeps handling Qt events while it polls. The helper has to be listening
 * and the registration status set before the service call that depends on them.
 */
#include "FakeHelperServer.h"
#include "HelperTestSupport.h"

#include "helper/services/FanService.h"
#include "model/services/PowerState.h"

#include "support/RecordedToast.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace vantry::test {
namespace fanServiceTest {
namespace {

using nlohmann::json;
using Action = FakeHelperServer::Action;
using ::testing::ElementsAre;

using Toast = test::RecordedToast;

// Builds one entry of a capabilities reply with a fixed range of 1200 to 5000 RPM. An empty manual
// leaves the key out altogether instead of sending null or false, which is how a fan of unknown
// control state is put to the service.
json fan(int index, bool controllable, std::optional<bool> manual) {
    json record{{"index", index}, {"minRPM", 1200}, {"maxRPM", 5000}, {"currentRPM", 1500},
                {"controllable", controllable}};
    if (manual) record["manual"] = *manual;
    return record;
}

// Holds what the service reads and writes, plus a recorder for each callback. A test starts its
// helper first and then calls start() with that helper's socket path; until then daemon and
// service are null.
class FanServiceTest : public ::testing::Test {
protected:
    // QTest::qWaitFor processes events and so needs a Qt application object before any test body
    // runs.
    void SetUp() override { ensureApp(); }

    // Builds a new client and a new service on the given socket while power, registration and the
    // recorders carry over. A second call therefore yields a service with no memory of earlier
    // attempts, but toasts and permissions keep their old entries unless the test clears them.
    void start(const std::string& socketPath) {
        daemon = std::make_unique<FanDaemon>(endpointAt(socketPath), registration);
        FanServiceParts parts;
        parts.power = &power;
        parts.daemon = daemon.get();
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.helperDidBecomeReachable = [this] { ++becameReachable; };
        // Entries here also serve as a count of status refreshes: tests wait for the vector to
        // reach a given size to know that scheduled rechecks have run.
        parts.recordHelperPermission = [this](HelperPermission permission) { permissions.push_back(permission); };
        // The limits are in whole seconds, so a helper that never answers costs a test about two
        // seconds per ping. Waits that must outlast a ping have to be longer than this.
        parts.timings.pingSeconds = 2;
        parts.timings.writeSeconds = 2;
        parts.timings.capabilitySeconds = 2;
        // Millisecond delays let the scheduled rechecks finish inside a test. The number of
        // entries matters as well: four rechecks and two recovery refreshes are what the
        // permission counts below rely on.
        parts.timings.rechecks = {10ms, 20ms, 30ms, 40ms};
        parts.timings.recoveryRefreshes = {10ms, 20ms};
        service = std::make_unique<FanService>(std::move(parts));
    }

    bool settle() {
        return QTest::qWaitFor([&] { return !power.fanBusy(); }, 20'000);
    }

    TempFolder folder;
    std::shared_ptr<FakeRegistration> registration = std::make_shared<FakeRegistration>();
    // The service gets raw pointers to power and daemon, so both are declared before it: members
    // are destroyed in reverse order, and the service goes first.
    PowerState power;
    std::unique_ptr<FanDaemon> daemon;
    std::unique_ptr<FanService> service;
    std::vector<Toast> toasts;
    std::vector<HelperPermission> permissions;
    int becameReachable = 0;
};

TEST(FanServiceRules, TargetsForcedFansAndFailureText) {
    FanCapability fan{0, 1200, 5000, 1500, true, false};
    // Cool aims at 60 percent of the way from minimum to maximum: 1200 + 0.6 * (5000 - 1200) =
    // 1200 + 2280 = 3480. Max takes the upper limit, and automatic gives 0 because no speed is
    // requested.
    EXPECT_EQ(FanService::targetRPM(FanMode::cool, fan), 3480);
    EXPECT_EQ(FanService::targetRPM(FanMode::max, fan), 5000);
    EXPECT_EQ(FanService::targetRPM(FanMode::automatic, fan), 0);
    // Halves round away from zero: 1001 + 0.6 * 1 = 1001.6, 1000 + 0.6 * 5 = 1003.
    EXPECT_EQ(FanService::targetRPM(FanMode::cool, FanCapability{0, 1001, 1002, 0, true, false}), 1002);

    // Either condition is enough: a mode other than automatic, or a fan that reports manual as
    // true. A fan with no manual value does not count as forced, so the last case stays false.
    EXPECT_FALSE(FanService::fansAreForced(FanMode::automatic, {fan}));
    EXPECT_TRUE(FanService::fansAreForced(FanMode::cool, {fan}));
    EXPECT_TRUE(FanService::fansAreForced(FanMode::automatic, {FanCapability{0, 1, 2, 0, true, true}}));
    EXPECT_FALSE(FanService::fansAreForced(FanMode::automatic, {FanCapability{0, 1, 2, 0, true, std::nullopt}}));

    // The flag says whether the hand-back worked and selects the ending; the error text is
    // inserted unchanged in both cases.
    EXPECT_EQ(FanService::failureText("Fan control timed out", true),
              "Fan control failed: Fan control timed out — your fans are back on their normal setting");
    EXPECT_EQ(FanService::failureText("x", false),
              "Fan control failed: x — and Vantry couldn't put your fans back. Quit and reopen Vantry, or restart "
              "your computer.");
}

TEST_F(FanServiceTest, ModesPickedWhileBusyEndInTheLastPickOnTheHardware) {
    DaemonProcess helper(folder, {.hwmonRoot = writeFanHwmonTree(folder)});
    // The helper is a separate process, so its socket appears some time after launch; a refresh
    // sent earlier would find nobody listening.
    ASSERT_TRUE(waitForSocket(helper.socketPath()));
    start(helper.socketPath());

    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.fanDaemonState() == FanDaemonState::enabled; }, 20'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.helperReachable(); }, 20'000));
    EXPECT_TRUE(power.helperApproved());
    EXPECT_EQ(becameReachable, 1);
    EXPECT_EQ(permissions.front(), HelperPermission::granted);
    EXPECT_THAT(toasts, ElementsAre(Toast{"Fan control ready · 1 controllable fan", ToastStyle::success,
                                          "fanblades.fill"}));
    toasts.clear();

    // Three picks without returning to the event loop: the first starts a write, and the later
    // ones arrive while it is pending. Only the newest waiting pick is kept, so automatic replaces
    // max and two toasts result, not three.
    service->setMode(FanMode::cool);
    service->setMode(FanMode::max);
    service->setMode(FanMode::automatic);
    EXPECT_TRUE(power.fanBusy());
    EXPECT_EQ(power.fanMode(), FanMode::automatic);  // unchanged until written
    // Waiting for the toast count alone could stop while the service is still busy, and waiting
    // for idle alone could stop between the two writes, so both are required.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 2 && !power.fanBusy(); }, 20'000));
    EXPECT_THAT(toasts, ElementsAre(Toast{"Fans set to Cool", ToastStyle::success, "fanblades.fill"},
                                    Toast{"Fans handed back to the system", ToastStyle::success, "fanblades.fill"}));
    EXPECT_EQ(power.fanMode(), FanMode::automatic);
    EXPECT_EQ(readFile(folder / "hwmon/hwmon0/fan1_target"), "3480\n");  // cool wrote it; max never ran
    // In hwmon, 1 in pwm1_enable means manual control and 2 means automatic. Handing back changes
    // this file only, which is why fan1_target above still holds the cool speed.
    EXPECT_EQ(readFile(folder / "hwmon/hwmon0/pwm1_enable"), "2\n");
    ASSERT_EQ(power.fanCapabilities().size(), 1u);
    EXPECT_EQ(power.fanCapabilities()[0].manual, std::optional<bool>(false));

    service->setMode(FanMode::max);
    // The toasts were not cleared after the previous step, so the one for max is the third.
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 3 && !power.fanBusy(); }, 20'000));
    EXPECT_EQ(power.fanMode(), FanMode::max);
    EXPECT_EQ(readFile(folder / "hwmon/hwmon0/pwm1_enable"), "1\n");
    EXPECT_EQ(readFile(folder / "hwmon/hwmon0/fan1_target"), "5000\n");
    EXPECT_TRUE(FanService::fansAreForced(power.fanMode(), power.fanCapabilities()));
    // The call blocks until the helper has answered or the limit has passed, so the file can be
    // read right away without polling.
    EXPECT_TRUE(daemon->resetAllToAutoBlocking(2));
    EXPECT_EQ(readFile(folder / "hwmon/hwmon0/pwm1_enable"), "2\n");
}

TEST_F(FanServiceTest, AFailedWriteStillWritesTheOthersThenHandsEveryFanBack) {
    FakeHelperServer fake(folder, [](const DaemonRequest& request) {
        switch (request.operation) {
            case DaemonOperation::setFan:
                // Fans 1 and 2 fail with different texts, so the toast reveals which error is
                // reported: the first one, not the last.
                if (request.arguments.index == 1) {
                    return Action{Action::reply, json{{"ok", false}, {"error", "Target-RPM write failed for fan 1"}}};
                }
                if (request.arguments.index == 2) {
                    return Action{Action::reply, json{{"ok", false}, {"error", "a later failure"}}};
                }
                return Action{Action::reply, json{{"ok", true}, {"error", nullptr}}};
            case DaemonOperation::resetAllToAuto: return Action{Action::reply, json{{"ok", true}, {"error", nullptr}}};
            case DaemonOperation::capabilities:
                // The list says manual is false on every read, including the one after the failed
                // change. That is what lets the service fall back to showing automatic.
                return Action{Action::reply,
                              json{{"data", json::array({fan(0, true, false), fan(1, true, false), fan(2, true, false)})}}};
            case DaemonOperation::ping: return Action{Action::reply, json{{"text", "16"}}};
            default: return Action{Action::silent};
        }
    });
    start(fake.path());
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.fanCapabilities().size() == 3; }, 20'000));
    toasts.clear();

    service->setMode(FanMode::cool);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty() && !power.fanBusy(); }, 20'000));
    std::vector<std::pair<DaemonOperation, std::int64_t>> sent;
    // Pings and capability reads may fall between the writes, so only the two operations under
    // test are kept. The reset names no particular fan and is expected with index 0.
    for (const auto& request : fake.requests()) {
        if (request.operation == DaemonOperation::setFan || request.operation == DaemonOperation::resetAllToAuto) {
            sent.emplace_back(request.operation, request.arguments.index);
        }
    }
    EXPECT_THAT(sent, ElementsAre(std::pair{DaemonOperation::setFan, 0}, std::pair{DaemonOperation::setFan, 1},
                                  std::pair{DaemonOperation::setFan, 2}, std::pair{DaemonOperation::resetAllToAuto, 0}));
    EXPECT_EQ(toasts.front(),
              (Toast{"Fan control failed: Target-RPM write failed for fan 1 — your fans are back on their normal setting",
                     ToastStyle::error, "exclamationmark.triangle"}));
    // Every fan reports automatic again, so the mode shown is Auto.
    EXPECT_EQ(power.fanMode(), FanMode::automatic);
}

TEST_F(FanServiceTest, AFailedHandBackKeepsTheRequestedModeSoQuitHandsBackAgain) {
    FakeHelperServer fake(folder, [](const DaemonRequest& request) {
        switch (request.operation) {
            // A failure with a null error has no text to show, so the toast below reads "unknown
            // error".
            case DaemonOperation::setFan: return Action{Action::reply, json{{"ok", false}, {"error", nullptr}}};
            case DaemonOperation::resetAllToAuto: return Action{Action::reply, json{{"ok", false}, {"error", "no"}}};
            case DaemonOperation::capabilities:
                // The fan stays manual in every reply, as it would after a hand-back that did not
                // take effect.
                return Action{Action::reply, json{{"data", json::array({fan(0, true, true)})}}};
            case DaemonOperation::ping: return Action{Action::reply, json{{"text", "16"}}};
            default: return Action{Action::silent};
        }
    });
    start(fake.path());
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.fanDaemonState() == FanDaemonState::enabled; }, 20'000));
    toasts.clear();
    service->setMode(FanMode::max);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty() && !power.fanBusy(); }, 20'000));
    EXPECT_EQ(toasts.front().text,
              "Fan control failed: unknown error — and Vantry couldn't put your fans back. Quit and reopen Vantry, or "
              "restart your computer.");
    // Keeping max, not automatic, means fansAreForced still answers true, so code that asks it can
    // tell that the fans need handing back.
    EXPECT_EQ(power.fanMode(), FanMode::max);
    EXPECT_TRUE(FanService::fansAreForced(power.fanMode(), power.fanCapabilities()));
}

TEST_F(FanServiceTest, NoControllableFanMeansAModeChangeDoesNothing) {
    FakeHelperServer fake(folder, [](const DaemonRequest& request) {
        if (request.operation == DaemonOperation::capabilities) {
            return Action{Action::reply, json{{"data", json::array({fan(0, false, std::nullopt)})}}};
        }
        return Action{Action::reply, json{{"text", "16"}}};
    });
    registration->current = HelperRegistrationStatus::requiresApproval;
    start(fake.path());
    service->refresh();
    // Checked without waiting: while approval is pending, refresh() sets the state and records the
    // permission before it returns.
    EXPECT_EQ(power.fanDaemonState(), FanDaemonState::requiresApproval);
    EXPECT_EQ(permissions.back(), HelperPermission::notDetermined);
    EXPECT_FALSE(power.helperApproved());

    // Approved: a list without control keys is told once.
    registration->current = HelperRegistrationStatus::enabled;
    service->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.fanDaemonState() == FanDaemonState::unavailable; }, 20'000));
    // A second refresh with the same answer must not repeat the toast; the short wait gives a
    // duplicate time to show up before the exact list is compared.
    service->refresh();
    QTest::qWait(50);
    EXPECT_THAT(toasts, ElementsAre(Toast{"Daemon connected — but these fans expose no control keys",
                                          ToastStyle::info, "fanblades"}));

    // Only requests after this point are inspected. Reads left over from the refresh may still
    // arrive, so the loop rules out setFan and tolerates the rest.
    auto before = fake.requests().size();
    service->setMode(FanMode::max);
    EXPECT_FALSE(power.fanBusy());
    QTest::qWait(50);
    EXPECT_EQ(toasts.size(), 1u);
    for (std::size_t at = before; at < fake.requests().size(); ++at) {
        EXPECT_NE(fake.requests()[at].operation, DaemonOperation::setFan);
    }
}

TEST_F(FanServiceTest, AnOutdatedHelperIsAskedToQuitAndRecheckedFourTimes) {
    FakeHelperServer fake(folder, [](const DaemonRequest& request) {
        // The helper answers 15 where the service expects 16, and this mismatch alone starts the
        // update path.
        if (request.operation == DaemonOperation::ping) return Action{Action::reply, json{{"text", "15"}}};
        if (request.operation == DaemonOperation::terminateForUpdate) return Action{Action::reply, json{{"ok", true}}};
        return Action{Action::reply, json{{"data", json::array()}}};
    });
    start(fake.path());
    service->verifyHelperVersion();
    // Each scheduled recheck records a permission, so four entries show that all the delays set in
    // start() have been used.
    ASSERT_TRUE(QTest::qWaitFor([&] { return permissions.size() >= 4; }, 20'000));
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts.front(),
              (Toast{"Updating fan helper (v15 → v16)…", ToastStyle::info, "arrow.triangle.2.circlepath"}));
    bool terminated = false;
    for (const auto& request : fake.requests()) terminated |= request.operation == DaemonOperation::terminateForUpdate;
    EXPECT_TRUE(terminated);
    // An outdated helper that still answers is told to quit over the socket; its registration is
    // left alone.
    EXPECT_TRUE(registration->actions().empty());
}

TEST_F(FanServiceTest, TheCurrentHelperVersionChangesNothing) {
    FakeHelperServer fake(folder, [](const DaemonRequest&) { return Action{Action::reply, json{{"text", "16"}}}; });
    start(fake.path());
    service->verifyHelperVersion();
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.helperReachable(); }, 20'000));
    // Nothing can signal that something did not happen, so the test allows time for a stray toast,
    // refresh or request before checking for none.
    QTest::qWait(100);
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(permissions.empty());
    EXPECT_EQ(becameReachable, 1);
    for (const auto& request : fake.requests()) EXPECT_EQ(request.operation, DaemonOperation::ping);

    // Not enabled: no check at all.
    registration->current = HelperRegistrationStatus::notRegistered;
    auto pings = fake.requests().size();
    service->verifyHelperVersion();
    QTest::qWait(50);
    EXPECT_EQ(fake.requests().size(), pings);
}

TEST_F(FanServiceTest, ASilentHelperIsReRegisteredOncePerRun) {
    FakeHelperServer fake(folder, [](const DaemonRequest&) { return Action{Action::silent}; });
    start(fake.path());
    service->verifyHelperVersion();
    // The unanswered ping first has to run into its two-second limit; only then is the helper
    // unregistered and registered again, in that order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return registration->actions().size() == 2; }, 20'000));
    EXPECT_THAT(registration->actions(), ElementsAre("unregister", "register"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return permissions.size() >= 2; }, 20'000));  // refreshes at +3 s and +8 s

    service->verifyHelperVersion();
    // Longer than the two-second ping limit, so the second check has also timed out by now and
    // would have registered again if it were allowed to.
    QTest::qWait(2500);
    EXPECT_EQ(registration->actions().size(), 2u);

    // An unregister that fails is not followed by a register.
    registration->clearActions();
    registration->unregisterResult = std::unexpected(std::string("denied"));
    // The new service has not yet used its single re-registration, so it tries again and reaches
    // the refused unregister.
    start(fake.path());
    service->verifyHelperVersion();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !registration->actions().empty(); }, 20'000));
    QTest::qWait(100);
    EXPECT_THAT(registration->actions(), ElementsAre("unregister"));
}

TEST_F(FanServiceTest, EnablingAndRemovingTheHelper) {
    // No server listens on this path; the steps below depend on the registration alone.
    start(folder / "none.sock");
    registration->current = HelperRegistrationStatus::notFound;
    registration->registerResult = std::unexpected(std::string("Vantry's helper is not installed."));
    service->enableHelper(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
    EXPECT_EQ(toasts.back(), (Toast{"Couldn't enable Vantry's privileged helper: Vantry's helper is not installed.",
                                    ToastStyle::error, std::nullopt}));
    // A status of notFound is shown as notRegistered, the same state as a helper that was never
    // registered.
    EXPECT_EQ(power.fanDaemonState(), FanDaemonState::notRegistered);

    // The registration threw but took effect: no error, and the user is
    // taken to the approval.
    toasts.clear();
    registration->clearActions();
    registration->current = HelperRegistrationStatus::notRegistered;
    registration->registerResult = std::unexpected(std::string("late"));
    // The fake reports an error yet moves the status to requiresApproval. The service goes by the
    // status it reads afterwards, so it opens the approval step and drops the error.
    registration->afterRegister = HelperRegistrationStatus::requiresApproval;
    service->enableHelper(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return registration->actions().size() >= 2; }, 20'000));
    EXPECT_THAT(registration->actions(), ElementsAre("register", "approve"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return power.fanDaemonState() == FanDaemonState::requiresApproval; }, 20'000));
    EXPECT_TRUE(toasts.empty());

    service->removeHelper();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toasts.empty(); }, 20'000));
    EXPECT_EQ(toasts.back(), (Toast{"Removed Vantry's privileged helper.", ToastStyle::success, "checkmark.seal"}));
    // A refused removal gives an error toast with the reason and no icon. The earlier success
    // toast is still in the list, hence the wait for two.
    registration->unregisterResult = std::unexpected(std::string("dismissed"));
    service->removeHelper();
    ASSERT_TRUE(QTest::qWaitFor([&] { return toasts.size() == 2; }, 20'000));
    EXPECT_EQ(toasts.back(), (Toast{"Couldn't remove the helper: dismissed", ToastStyle::error, std::nullopt}));
}

}  // namespace
}  // namespace fanServiceTest
}  // namespace vantry::test
