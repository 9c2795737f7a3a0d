// Restarting through a stand-in for logind on a private message bus.
#include "platform/qt/SystemRestart.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace systemRestartTest {
namespace {

// org.freedesktop.login1.Manager's Reboot: noted, then answered with success or an error.
class StandInLogind final : public QDBusVirtualObject {
public:
    explicit StandInLogind(const QString& address) : bus_(QDBusConnection::connectToBus(address, "stand-in-logind")) {
        bus_.registerVirtualObject("/org/freedesktop/login1", this);
        bus_.registerService("org.freedesktop.login1");
    }
    ~StandInLogind() override {
        bus_.unregisterObject("/org/freedesktop/login1");
        QDBusConnection::disconnectFromBus("stand-in-logind");
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.login1.Manager" || message.member() != "Reboot") return false;
        reboots.push_back(message.arguments().value(0).toBool());
        connection.send(errorName.isEmpty() ? message.createReply() : message.createErrorReply(errorName, "no"));
        return true;
    }

    QString errorName;
    std::vector<bool> reboots;  // the interactive flag of each request

private:
    QDBusConnection bus_;
};

TEST(LogindRestartTest, RebootIsAskedInteractivelyAndItsRefusalsAreTold) {
    test::ensureApp();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection client = QDBusConnection::connectToBus(privateBus.address(), "restart-client");
    LogindRestart restart(client);

    auto ask = [&restart] {
        bool answered = false;
        std::optional<RestartError> outcome;
        restart.restart([&](std::optional<RestartError> error) {
            answered = true;
            outcome = error;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10'000));
        return outcome;
    };

    // No login manager on the bus.
    EXPECT_EQ(ask(), RestartError::managerAbsent);

    StandInLogind logind(privateBus.address());
    struct Case {
        const char* errorName;
        std::optional<RestartError> expected;
    };
    const std::vector<Case> cases{
        {"", std::nullopt},
        {"org.freedesktop.DBus.Error.AccessDenied", RestartError::refused},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", RestartError::refused},
        {"org.freedesktop.login1.OperationInProgress", RestartError::failed},
    };
    for (const auto& c : cases) {
        logind.errorName = c.errorName;
        EXPECT_EQ(ask(), c.expected) << c.errorName;
    }
    EXPECT_EQ(logind.reboots, std::vector<bool>(cases.size(), true));
    QDBusConnection::disconnectFromBus("restart-client");

    LogindRestart unconnected(QDBusConnection(QStringLiteral("never-connected")));
    std::optional<RestartError> outcome;
    unconnected.restart([&](std::optional<RestartError> error) { outcome = error; });
    EXPECT_EQ(outcome, RestartError::managerAbsent);
}

}  // namespace
}  // namespace systemRestartTest
}  // namespace vantry
