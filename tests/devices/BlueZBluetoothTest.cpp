/*
 * Runs the BlueZ reader against a fake daemon on a private bus, so the machine's own Bluetooth
 * plays no part. The fake answers from a second thread while the test waits for each reply, and
 * the test changes its answers between calls to act out a missing adapter, a refusal and a slow
 * daemon. What is read is turned into report text, parsed back and classified by kind. The icon
 * test needs no bus and checks only the way from icon to device class.
 */
#include "devices/services/BlueZBluetooth.h"

#include "devices/DeviceProbes.h"
#include "support/PrivateBus.h"
#include "support/RecordedBusService.h"
#include "support/TestEnvironment.h"

#include <QDBusArgument>
#include <QDBusMetaType>

#include <gtest/gtest.h>

namespace vantry {
namespace blueZBluetoothTest {
namespace {

// A stand-in for bluetoothd on a private bus: every object path answers,
// from a thread of its own.
class FakeBlueZ {
public:
    explicit FakeBlueZ(const QString& address) {
        connection_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "fake-bluez"));
        // Registered before it moves: a sub-path registration gives the object
        // a helper child, which must move along and go with it.
        registered_ = connection_->registerService("org.bluez") &&
                      connection_->registerVirtualObject("/", &object_, QDBusConnection::SubPath);
        thread_.start();
        // From here on calls are handled in the other thread. Left in the test's thread, the
        // object could not answer while that thread is blocked waiting for the reply, and each
        // read would time out.
        object_.moveToThread(&thread_);
    }
    // The name is given up first so that no new caller finds the service. wait then lets a handler
    // that is still running finish, such as the 800 ms sleeper at the end of the report test,
    // before the connection it replies on is dropped. Qt keeps named connections until they are
    // disconnected, hence the last line.
    ~FakeBlueZ() {
        connection_->unregisterService("org.bluez");
        thread_.quit();
        thread_.wait();
        connection_.reset();
        QDBusConnection::disconnectFromBus("fake-bluez");
    }
    bool registered() const { return registered_; }
    // Calls read the answers on the fake's thread, so a test should replace one only while no call
    // is under way.
    test::RecordedBusObject& object() { return object_; }

private:
    std::unique_ptr<QDBusConnection> connection_;
    QThread thread_;
    test::RecordedBusObject object_;
    bool registered_ = false;
};

// One adapter and four devices, of which three are paired. Only the mouse has a battery and only
// the mouse is connected, so each of those values has a counterpart without it.
BlueZManagedObjects machine() {
    BlueZManagedObjects objects;
    objects[QDBusObjectPath("/org/bluez/hci0")]["org.bluez.Adapter1"] = {{"Address", "00:1A:7D:DA:71:13"}};
    objects[QDBusObjectPath("/org/bluez/hci0/dev_AA")]["org.bluez.Device1"] = {
        {"Address", "AA:BB:CC:00:11:22"}, {"Alias", "MX Master 3"}, {"Icon", "input-mouse"},
        {"Connected", true}, {"Paired", true}, {"Adapter", QVariant::fromValue(QDBusObjectPath("/org/bluez/hci0"))}};
    // The battery is a separate interface on the same object path, so the reader has to join the
    // two. The value is a uchar because D-Bus tells a byte from an int, and a plain 64 would be
    // sent as another type.
    objects[QDBusObjectPath("/org/bluez/hci0/dev_AA")]["org.bluez.Battery1"] = {{"Percentage", QVariant::fromValue(uchar(64))}};
    objects[QDBusObjectPath("/org/bluez/hci0/dev_BB")]["org.bluez.Device1"] = {
        {"Address", "AA:BB:CC:00:11:33"}, {"Alias", "WH-1000XM4"}, {"Icon", "audio-headset"},
        {"Connected", false}, {"Paired", true}, {"Adapter", QVariant::fromValue(QDBusObjectPath("/org/bluez/hci0"))}};
    // Seen nearby but never paired: not listed.
    objects[QDBusObjectPath("/org/bluez/hci0/dev_CC")]["org.bluez.Device1"] = {
        {"Address", "AA:BB:CC:00:11:44"}, {"Alias", "Neighbour's TV"}, {"Paired", false}};
    // A device missing its properties keeps the defaults.
    objects[QDBusObjectPath("/org/bluez/hci0/dev_DD")]["org.bluez.Device1"] = {{"Paired", true}};
    return objects;
}

TEST(BlueZBluetoothTest, PairedDevicesBecomeTheReport) {
    test::ensureApp();
    test::PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    // The nested map types have to be known to Qt D-Bus before a reply containing them is built or
    // read.
    registerBlueZTypes();
    QDBusConnection reader = QDBusConnection::connectToBus(bus.address(), "bluez-reader");
    ASSERT_TRUE(reader.isConnected());

    // No BlueZ on the bus: Bluetooth is not running, which is no empty list.
    const auto none = readBlueZDevices(reader, 2000);
    // A reading is present even without BlueZ. nullopt is kept for a daemon that does not answer
    // in time, as the end of this test checks.
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->running);
    EXPECT_TRUE(none->devices.empty());
    EXPECT_FALSE(blueZAdapterPresent(reader, 2000));

    FakeBlueZ bluez(bus.address());
    ASSERT_TRUE(bluez.registered());
    QString removed;
    QString removedAt;
    bluez.object().answers["GetManagedObjects"] = [](const QDBusMessage& call) {
        return test::replyWith(call, QVariant::fromValue(machine()));
    };
    // Keeps both the device path passed as the argument and the object path called, since the
    // removal has to go to the adapter and not to the device itself.
    bluez.object().answers["RemoveDevice"] = [&removed, &removedAt](const QDBusMessage& call) {
        removed = qvariant_cast<QDBusObjectPath>(call.arguments().value(0)).path();
        removedAt = call.path();
        return call.createReply();
    };

    // BlueZ running without an adapter: not running either.
    bluez.object().answers["GetManagedObjects"] = [](const QDBusMessage& call) {
        BlueZManagedObjects objects = machine();
        // Only the adapter goes and the paired devices stay in the answer, which shows that
        // running depends on the adapter and not on finding devices.
        objects.remove(QDBusObjectPath("/org/bluez/hci0"));
        return test::replyWith(call, QVariant::fromValue(objects));
    };
    const auto noAdapter = readBlueZDevices(reader, 2000);
    ASSERT_TRUE(noAdapter);
    EXPECT_FALSE(noAdapter->running);
    bluez.object().answers["GetManagedObjects"] = [](const QDBusMessage& call) {
        return test::replyWith(call, QVariant::fromValue(machine()));
    };

    const auto reading = readBlueZDevices(reader, 2000);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(reading->running);
    const auto& devices = reading->devices;
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_TRUE(blueZAdapterPresent(reader, 2000));

    // The devices go through text and back, so this checks that the writer and the parser agree as
    // well as what was read.
    const auto report = parseBluetoothReport(bluetoothReportText(devices));
    ASSERT_EQ(report.size(), 3u);
    // The connected mouse comes first. The device without a name follows, ahead of "WH-1000XM4",
    // although its path dev_DD sorts after dev_BB, so the order of the object paths is not what
    // decides here.
    EXPECT_EQ(report[0].name, "MX Master 3");
    EXPECT_TRUE(report[0].connected);
    EXPECT_EQ(report[0].kind, "Mouse");
    EXPECT_EQ(report[0].battery, 64);
    EXPECT_EQ(report[0].id, "AA:BB:CC:00:11:22");
    EXPECT_EQ(classifyDevice(report[0].kind), BluetoothDeviceClass::mouse);
    EXPECT_EQ(report[1].name, "");  // the one without properties: no name, no address
    EXPECT_EQ(report[2].name, "WH-1000XM4");
    EXPECT_EQ(classifyDevice(report[2].kind), BluetoothDeviceClass::headphones);
    // Without a battery interface the level is absent, not zero.
    EXPECT_EQ(report[2].battery, std::nullopt);

    // The address is given in lower case while the device reports it in upper case, so the match
    // must ignore case.
    ASSERT_TRUE(removeBlueZDevice(reader, "aa:bb:cc:00:11:33", 2000));
    EXPECT_EQ(removed, "/org/bluez/hci0/dev_BB");
    EXPECT_EQ(removedAt, "/org/bluez/hci0");

    bluez.object().answers["RemoveDevice"] = [](const QDBusMessage& call) {
        return call.createErrorReply("org.bluez.Error.DoesNotExist", "Does Not Exist");
    };
    EXPECT_EQ(removeBlueZDevice(reader, "AA:BB:CC:00:11:33", 2000).error(), "Does Not Exist");
    // No device has this address. The fake would still answer "Does Not Exist", so the different
    // message shows that the lookup failed before any removal was requested.
    EXPECT_EQ(removeBlueZDevice(reader, "AA:BB:CC:00:11:99", 2000).error(), "The device is no longer paired");

    // A daemon that does not answer in time reads as a time-out, not as no devices.
    bluez.object().answers["GetManagedObjects"] = [](const QDBusMessage& call) {
        QThread::msleep(800);
        return test::replyWith(call, QVariant::fromValue(machine()));
    };
    // The limit of 300 ms ends well before the 800 ms sleep, so the late reply cannot turn this
    // into a normal reading.
    EXPECT_EQ(readBlueZDevices(reader, 300), std::nullopt);
    QDBusConnection::disconnectFromBus("bluez-reader");
}

TEST(BlueZBluetoothTest, IconsGiveTheKindsTheClassesRead) {
    struct Case {
        const char* icon;
        BluetoothDeviceClass want;
    };
    // Several icons may share a class, as headset and headphones do. An empty icon and one with no
    // matching kind both end as unknown.
    const std::vector<Case> cases{
        {"input-keyboard", BluetoothDeviceClass::keyboard}, {"input-mouse", BluetoothDeviceClass::mouse},
        {"input-tablet", BluetoothDeviceClass::pen},        {"input-gaming", BluetoothDeviceClass::gamepad},
        {"audio-headset", BluetoothDeviceClass::headphones}, {"audio-headphones", BluetoothDeviceClass::headphones},
        {"audio-card", BluetoothDeviceClass::speaker},      {"phone", BluetoothDeviceClass::phone},
        {"computer", BluetoothDeviceClass::desktop},        {"video-display", BluetoothDeviceClass::display},
        {"camera-video", BluetoothDeviceClass::camera},     {"printer", BluetoothDeviceClass::printer},
        {"scanner", BluetoothDeviceClass::scanner},         {"", BluetoothDeviceClass::unknown},
        {"multimedia-player", BluetoothDeviceClass::unknown},
    };
    // Only the final class is compared, so the kind's wording may change as long as classifyDevice
    // still recognises it.
    for (const auto& c : cases) EXPECT_EQ(classifyDevice(kindForIcon(c.icon)), c.want) << c.icon;
}

}  // namespace
}  // namespace blueZBluetoothTest
}  // namespace vantry
