#include "app/services/SleepNotifications.h"
#include "support/PrivateBus.h"
#include "support/StandInLogin.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace vantry {
namespace sleepInhibitorFollowsLoginTest {
namespace {

// The delay inhibitors this process holds, as the login manager lists them.
int ownDelays(test::StandInLogin& login) {
    int count = 0;
    for (const test::LoginInhibitor& each : login.held())
        count += each.mode == QStringLiteral("delay") && each.what == QStringLiteral("sleep") &&
                 each.pid == static_cast<uint>(::getpid());
    return count;
}

// The login manager comes and goes after the watch began (started with the
// app, before logind or after it): each time it is there, the app holds one
// delay inhibitor of its own within moments, never two, so what is paused is
// resumed before any sleep.
TEST(SleepInhibitorFollowsLogin, HeldOnceWheneverTheLoginManagerIsThere) {
    test::ensureApp();
    struct Case {
        std::string name;
        bool upAtStart;
        int comings;  // times it goes and comes back after the start
    };
    const std::vector<Case> cases{{"up before the watch", true, 0},
                                  {"comes after the watch", false, 1},
                                  {"up, then gone and back", true, 1},
                                  {"comes late, then gone and back twice", false, 3}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        test::PrivateBus bus;
        if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
        test::StandInLogin login(bus.address());
        if (!each.upAtStart) login.stop();
        const QString connectionName = QStringLiteral("sleep-watcher");
        {
            SleepNotifications notifications(QDBusConnection::connectToBus(bus.address(), connectionName));
            ASSERT_TRUE(notifications.watching());
            for (int coming = 0; coming <= each.comings; ++coming) {
                if (coming > 0 || !each.upAtStart) {
                    login.stop();
                    QTest::qWait(100);
                    login.start();
                    ASSERT_TRUE(login.owned());
                }
                const bool held = QTest::qWaitFor([&] { return ownDelays(login) == 1; }, 5000);
                EXPECT_TRUE(held) << "arrival " << coming << ": the app holds " << ownDelays(login)
                                  << " delay inhibitors";
                QTest::qWait(200);
                EXPECT_EQ(ownDelays(login), 1) << "arrival " << coming;
            }
        }
        QDBusConnection::disconnectFromBus(connectionName);
    }
}

}  // namespace
}  // namespace sleepInhibitorFollowsLoginTest
}  // namespace vantry
