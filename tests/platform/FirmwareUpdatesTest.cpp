#include "platform/qt/FirmwareUpdates.h"
#include "support/PrivateBus.h"
#include "support/RecordedBusService.h"
#include "support/TestEnvironment.h"

#include <QDBusMetaType>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace vantry {
namespace firmwareUpdatesTest {
namespace {

// A null name leaves the key out altogether, as for a device that reports none.
QVariantMap device(const char* id, const char* name, qulonglong flags) {
    QVariantMap map;
    map.insert("DeviceId", QString(id));
    if (name) map.insert("Name", QString(name));
    map.insert("Flags", QVariant::fromValue(flags));
    return map;
}

// A size of zero leaves the key out, which the reader is expected to give as nullopt, not as 0.
QVariantMap release(const char* version, qulonglong size) {
    QVariantMap map;
    map.insert("Version", QString(version));
    if (size) map.insert("Size", QVariant::fromValue(size));
    return map;
}

TEST(FirmwareUpdatesTest, TheNewestReleaseOfEachUpdatableDevice) {
    test::ensureApp();
    // QtDBus can carry a list of maps in a reply only once the type is registered.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    test::PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection reader = QDBusConnection::connectToBus(bus.address(), "firmware-reader");
    ASSERT_TRUE(reader.isConnected());

    // fwupd not running: nothing to upgrade, and it is not started.
    auto none = FirmwareUpdates::upgrades(reader);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    {
        test::RecordedBusService fwupd(bus.address(), "org.freedesktop.fwupd", "/");
        ASSERT_TRUE(fwupd.registered());
        fwupd.object().answers["GetDevices"] = [](const QDBusMessage& call) {
            // Device c has no flag set and is expected to be left out; b has no name, so its id
            // has to stand in.
            QList<QVariantMap> devices{device("a", "System Firmware", 2), device("b", nullptr, 2 | 8),
                                       device("c", "Webcam", 0), device("d", "Dock", 2)};
            return test::replyWith(call, QVariant::fromValue(devices));
        };
        fwupd.object().answers["GetUpgrades"] = [](const QDBusMessage& call) {
            const QString id = call.arguments().value(0).toString();
            // The first release is the one expected in the result: 1.2.3 here, not 1.2.2.
            if (id == "a")
                return test::replyWith(call, QVariant::fromValue(QList<QVariantMap>{release("1.2.3", 31'000'000),
                                                                                    release("1.2.2", 30'000'000)}));
            if (id == "b") return test::replyWith(call, QVariant::fromValue(QList<QVariantMap>{release(" 7 ", 0)}));
            return call.createErrorReply("org.freedesktop.fwupd.NothingToDo", "No upgrades for Dock");
        };
        auto upgrades = FirmwareUpdates::upgrades(reader);
        ASSERT_TRUE(upgrades);
        // Device d is missing without failing the whole ask, since its error says there is nothing
        // to do. The version " 7 " comes out trimmed.
        EXPECT_EQ(*upgrades, (std::vector<FirmwareUpgrade>{{"a", "System Firmware", "1.2.3", 31'000'000},
                                                          {"b", "b", "7", std::nullopt}}));

        // A well-formed reply of the wrong type: the error has to say the reply was not recognised
        // and name the call.
        fwupd.object().answers["GetDevices"] = [](const QDBusMessage& call) {
            return test::replyWith(call, QVariant(QStringLiteral("not a list")));
        };
        auto odd = FirmwareUpdates::upgrades(reader);
        ASSERT_FALSE(odd);
        EXPECT_TRUE(odd.error().unrecognisedReply);
        EXPECT_EQ(odd.error().call, "fwupd GetDevices");

        fwupd.object().answers["GetDevices"] = [](const QDBusMessage& call) {
            return call.createErrorReply("org.freedesktop.fwupd.Internal", "broken");
        };
        // An error reply is not an unrecognised one; its text is kept in the detail.
        auto failed = FirmwareUpdates::upgrades(reader);
        ASSERT_FALSE(failed);
        EXPECT_FALSE(failed.error().unrecognisedReply);
        EXPECT_NE(failed.error().detail.find("broken"), std::string::npos);
    }
    // Qt keeps named connections until they are dropped by name.
    QDBusConnection::disconnectFromBus("firmware-reader");
}

}  // namespace
}  // namespace firmwareUpdatesTest
}  // namespace vantry
