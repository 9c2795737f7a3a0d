#include "support/PrivateBus.h"

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace vantry {
namespace privateBusTest {
namespace {

// The socket file a bus address names ("unix:path=/tmp/dbus-…,guid=…").
std::optional<std::filesystem::path> socketFile(const QString& address) {
    const std::string text = address.toStdString();
    const std::string key = "unix:path=";
    const auto at = text.find(key);
    if (at == std::string::npos) return std::nullopt;
    const auto from = at + key.size();
    return text.substr(from, text.find(',', from) - from);
}

// Every suite run starts many of them: each used to leave its socket in /tmp.
TEST(PrivateBus, LeavesNoSocketBehind) {
    std::optional<std::filesystem::path> socket;
    {
        test::PrivateBus bus;
        if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed or did not start";
        socket = socketFile(bus.address());
        if (!socket) GTEST_SKIP() << "the bus listens on no socket file: " << bus.address().toStdString();
        ASSERT_TRUE(std::filesystem::exists(*socket)) << *socket;
    }
    EXPECT_FALSE(std::filesystem::exists(*socket)) << *socket << " is still there";
}

// A bus that starts a portal, a flatpak service or a keyring this machine
// has installed would let a test find them: it offers only what the test names.
TEST(PrivateBus, StartsOnlyTheServicesTheTestNames) {
    test::ensureApp();
    const struct {
        std::vector<test::BusService> named;
        QStringList activatable;
    } cases[] = {
        {{}, {"org.freedesktop.DBus"}},
        {{test::dconfBusService(), {"org.example.Named", "/bin/false"}},
         {"ca.desrt.dconf", "org.example.Named", "org.freedesktop.DBus"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        test::PrivateBus bus(c.named);
        if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed or did not start";
        const QString name = QStringLiteral("private-bus-services-%1").arg(index++);
        {
            QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), name);
            ASSERT_TRUE(connection.isConnected());
            QStringList found = connection.interface()->activatableServiceNames().value();
            found.sort();
            EXPECT_EQ(found, c.activatable);
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

}  // namespace
}  // namespace privateBusTest
}  // namespace vantry
