/*
 * Checks when background monitoring posts a notice, first in the plain alert functions, then in
 * the service that runs on ticks. The functions keep what was on or already announced in arguments
 * passed by reference, so a notice marks a change and not a lasting state. For the service, a
 * fixture stands in for the switches, devices and notifier, and the test moves time by calling
 * tick(). It then waits for the checked signal, since a check may end during the tick or after it.
 */
#include "monitoring/BackgroundAlerts.h"
#include "monitoring/services/MonitorsService.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>

namespace vantry {
namespace backgroundAlertsTest {
namespace {

struct FakeNotifier final : UserNotifying {
    std::vector<AlertNotice> posted;
    int authorizationRequests = 0;
    void post(const QString& title, const QString& body, const QString& identifier) override {
        posted.push_back({title.toStdString(), body.toStdString(), identifier.toStdString()});
    }
    void requestAuthorization() override { ++authorizationRequests; }
    bool isAvailable() const override { return true; }
};

TEST(BackgroundAlertsTest, LowBatteryThresholdsAndOneAnnouncementPerDrop) {
    EXPECT_TRUE(isLowBattery({"Mouse", 19, std::nullopt}));
    EXPECT_FALSE(isLowBattery({"Mouse", 20, std::nullopt}));
    // An accessory's own threshold replaces the general 20: 15 would be low without it but isn't
    // against 10. Both limits are strict, so 20 itself is not low.
    EXPECT_FALSE(isLowBattery({"Keys", 15, 10}));
    EXPECT_TRUE(isLowBattery({"Keys", 9, 10}));

    // Carries the announced names from call to call. A name enters with its notice, which keeps
    // the drop from 19 to 15 silent, and leaves once the accessory reads 80, so the next low
    // reading is announced again.
    std::set<std::string> notified;
    auto first = lowBatteryAlerts({{"Mouse", 19, std::nullopt}, {"Keys", 50, std::nullopt}}, notified);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (AlertNotice{"Mouse battery low", "19% remaining \u2014 time to charge.", "vantry.bt.Mouse"}));
    EXPECT_TRUE(lowBatteryAlerts({{"Mouse", 15, std::nullopt}}, notified).empty());
    EXPECT_TRUE(lowBatteryAlerts({{"Mouse", 80, std::nullopt}}, notified).empty());  // charged
    EXPECT_TRUE(notified.empty());
    EXPECT_EQ(lowBatteryAlerts({{"Mouse", 10, std::nullopt}}, notified).size(), 1u);  // low again
    // An accessory that is no longer listed is forgotten too.
    EXPECT_TRUE(lowBatteryAlerts({}, notified).empty());
    EXPECT_TRUE(notified.empty());
}

TEST(BackgroundAlertsTest, CameraBeforeMicrophoneOnlyOnTheirWayOn) {
    // These hold the last state seen and are updated by each call.
    bool cam = false, mic = false;
    auto both = privacyAlerts(true, true, cam, mic);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].identifier, "vantry.privacy.camera");
    EXPECT_EQ(both[0].title, "Camera turned on");
    EXPECT_EQ(both[1].identifier, "vantry.privacy.mic");
    EXPECT_EQ(both[1].body, "An app just started using your microphone.");
    EXPECT_TRUE(privacyAlerts(true, true, cam, mic).empty());
    // Turning off posts nothing but is remembered, so the next call announces the camera alone;
    // the microphone stayed on throughout.
    EXPECT_TRUE(privacyAlerts(false, true, cam, mic).empty());
    EXPECT_EQ(privacyAlerts(true, true, cam, mic).size(), 1u);
}

struct MonitorsFixture : ::testing::Test {
    MonitorsFixture() { test::ensureApp(); }
    AlertingMonitors switches;
    // Atomic, so that a check on another thread can read these while the test changes them.
    std::atomic<bool> camera = false;
    std::atomic<bool> mic = false;
    std::vector<BluetoothAccessory> accessories;
    std::atomic<int> accessoryReads = 0;
    int begun = 0, ended = 0;
    std::shared_ptr<FakeNotifier> notifier = std::make_shared<FakeNotifier>();

    std::unique_ptr<MonitorsService> make() {
        MonitorsServiceParts parts;
        // The callbacks capture the fixture and read its fields when called, so a test can flip a
        // switch or a device after make(). The service must not outlive the fixture; the tests
        // keep it in a local variable.
        parts.switches = [this] { return switches; };
        parts.notifier = notifier;
        parts.cameraInUse = [this] { return camera.load(); };
        parts.micInUse = [this] { return mic.load(); };
        parts.accessories = [this] {
            ++accessoryReads;
            return accessories;
        };
        parts.beginBackgroundActivity = [this] { ++begun; };
        parts.endBackgroundActivity = [this] { ++ended; };
        return std::make_unique<MonitorsService>(std::move(parts));
    }

    void tickAndWait(MonitorsService& service) {
        // Must be connected before the tick, or a check that finishes inside tick() would go
        // unseen.
        QSignalSpy spy(&service, &MonitorsService::checked);
        service.tick();
        // A quick check may already have finished inside tick().
        ASSERT_TRUE(spy.count() > 0 || spy.wait(5000));
    }
};

TEST_F(MonitorsFixture, ACameraAlreadyOnWhenPrivacyAlertsStartIsNotAnnounced) {
    switches.privacyAlerts = true;
    camera = true;
    auto service = make();
    // The camera is already on at this point, which counts as the starting state and not as a
    // change. It has to go off and on again before a notice appears.
    service->start();
    tickAndWait(*service);
    EXPECT_TRUE(notifier->posted.empty());
    camera = false;
    tickAndWait(*service);
    camera = true;
    mic = true;
    tickAndWait(*service);
    ASSERT_EQ(notifier->posted.size(), 2u);
    EXPECT_EQ(notifier->posted[0].identifier, "vantry.privacy.camera");
    EXPECT_EQ(notifier->posted[1].identifier, "vantry.privacy.mic");
}

TEST_F(MonitorsFixture, BluetoothIsCheckedOnEveryTwelfthTickOnly) {
    switches.bluetoothLowBattery = true;
    accessories = {{"Trackpad", 5, std::nullopt}};
    auto service = make();
    service->start();
    QSignalSpy spy(service.get(), &MonitorsService::checked);
    // With only the Bluetooth switch on, the first eleven ticks have nothing to check: no
    // accessory is read and no signal sent. Pending events are processed before the count is
    // taken, so a queued signal would show.
    for (int i = 1; i <= 11; ++i) service->tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(accessoryReads, 0);
    service->tick();
    ASSERT_TRUE(spy.count() > 0 || spy.wait(5000));
    EXPECT_EQ(accessoryReads, 1);
    ASSERT_EQ(notifier->posted.size(), 1u);
    EXPECT_EQ(notifier->posted[0].title, "Trackpad battery low");
    EXPECT_TRUE(service->lowBTNotified().contains("Trackpad"));
}

TEST_F(MonitorsFixture, ActivityFollowsTheSwitchesAndPermissionIsAskedOncePerRun) {
    auto service = make();
    // Gives the service a first value with the switches off, so that the change below is seen as
    // turning one on, which is what asks for permission.
    service->updateBackgroundActivity();
    EXPECT_FALSE(service->holdsBackgroundActivity());
    switches.privacyAlerts = true;
    service->switchesChanged();
    EXPECT_TRUE(service->holdsBackgroundActivity());
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(notifier->authorizationRequests, 1);
    switches.privacyAlerts = false;
    service->switchesChanged();
    EXPECT_FALSE(service->holdsBackgroundActivity());
    EXPECT_EQ(ended, 1);
    switches.privacyAlerts = true;
    service->switchesChanged();
    // The activity begins a second time, but permission was already asked for in this run.
    EXPECT_EQ(notifier->authorizationRequests, 1);
    EXPECT_EQ(begun, 2);
}

TEST_F(MonitorsFixture, TheFirstUpdateWithoutAPreviousValueAsksNothing) {
    switches.autopilot = true;
    auto service = make();
    // Nothing came before this call to compare with, so a switch that is already on starts the
    // activity without counting as just turned on.
    service->switchesChanged();
    EXPECT_TRUE(service->holdsBackgroundActivity());
    EXPECT_EQ(notifier->authorizationRequests, 0);
}

TEST_F(MonitorsFixture, TurningBluetoothOffForgetsAnnouncedAccessories) {
    switches.bluetoothLowBattery = true;
    accessories = {{"Mouse", 3, std::nullopt}};
    auto service = make();
    // Eleven ticks without a check; the twelfth, inside tickAndWait, reads the accessories and
    // announces the mouse.
    for (int i = 1; i < 12; ++i) service->tick();
    tickAndWait(*service);
    EXPECT_EQ(service->lowBTNotified().size(), 1u);
    switches.bluetoothLowBattery = false;
    // Starting again with the switch off clears the announced names.
    service->start();
    EXPECT_TRUE(service->lowBTNotified().empty());
}

}  // namespace
}  // namespace backgroundAlertsTest
}  // namespace vantry
