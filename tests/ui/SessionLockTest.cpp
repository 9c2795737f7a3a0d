#include "KitTesting.h"
#include "support/PrivateBus.h"

#include "ui/services/HoldInterruptions.h"
#include "ui/services/SessionLockNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace vantry {
namespace sessionLockTest {
namespace {

const QString kOurSession = QStringLiteral("/org/freedesktop/login1/session/_32");

// The login manager's one call the watcher makes, answered from its own
// thread (the watcher waits for the answer without running the loop).
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    // Written on the answering thread. The test reads it after the watcher's constructor has
    // returned, when the answer has already been received.
    QString asked;

public slots:
    // Exported by its name, so the slot has to be called exactly what the D-Bus method is called.
    QDBusObjectPath GetSession(const QString& id) {
        asked = id;
        return QDBusObjectPath(kOurSession);
    }
};

using test::PrivateBus;

// Only builds the message; the caller sends it on the login manager's connection.
QDBusMessage sessionSignal(const QString& path, const QString& name) {
    return QDBusMessage::createSignal(path, "org.freedesktop.login1.Session", name);
}

TEST(SessionLock, OnlyThisSessionsLockInterruptsHolds) {
    test::ensureApp();
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";

    QDBusConnection login = QDBusConnection::connectToBus(bus.address(), "fake-login1");
    ASSERT_TRUE(login.isConnected());
    ASSERT_TRUE(login.registerService("org.freedesktop.login1"));
    QThread answering;
    // Has no parent, since an object with a parent cannot be moved to another thread. It is
    // deleted by hand below.
    auto* manager = new FakeLoginManager;
    manager->moveToThread(&answering);
    answering.start();
    ASSERT_TRUE(login.registerObject("/org/freedesktop/login1", manager, QDBusConnection::ExportAllSlots));

    QSignalSpy interrupted(&HoldInterruptions::shared(), &HoldInterruptions::interrupted);
    {
        QDBusConnection watcherBus = QDBusConnection::connectToBus(bus.address(), "lock-watcher");
        SessionLockNotifications lock(watcherBus, HoldInterruptions::shared());
        EXPECT_TRUE(lock.watching());
        EXPECT_EQ(manager->asked, "auto");

        // The two signals that must be ignored go first. Had they been accepted, the count would
        // be above 1 by the time our own Lock is in.
        login.send(sessionSignal("/org/freedesktop/login1/session/_99", "Lock"));  // another session
        login.send(sessionSignal(kOurSession, "Unlock"));
        login.send(sessionSignal(kOurSession, "Lock"));
        ASSERT_TRUE(QTest::qWaitFor([&interrupted] { return interrupted.size() >= 1; }, 10000));
        QTest::qWait(50);  // anything sent before ours has arrived by now
        ASSERT_EQ(interrupted.size(), 1);
        EXPECT_EQ(interrupted.front().front().value<HoldInterruptions::Reason>(),
                  HoldInterruptions::Reason::sessionLocked);
        QDBusConnection::disconnectFromBus("lock-watcher");
    }
    // The order matters: first no more calls can arrive, then the thread ends, and only then is
    // the object that lived in it deleted.
    login.unregisterObject("/org/freedesktop/login1");
    answering.quit();
    answering.wait();
    delete manager;
    QDBusConnection::disconnectFromBus("fake-login1");
}

TEST(SessionLock, WithoutALoginManagerNothingIsWatched) {
    test::ensureApp();
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection empty = QDBusConnection::connectToBus(bus.address(), "empty-watcher");
    SessionLockNotifications lock(empty, HoldInterruptions::shared());
    // The bus works but nobody owns the login manager's name, so the question gets no session
    // path.
    EXPECT_FALSE(lock.watching());
    QDBusConnection::disconnectFromBus("empty-watcher");
    // A name that was never connected gives an unconnected QDBusConnection, which must be taken as
    // nothing to watch.
    SessionLockNotifications none(QDBusConnection(QStringLiteral("never-connected")), HoldInterruptions::shared());
    EXPECT_FALSE(none.watching());
}

}  // namespace
}  // namespace sessionLockTest
}  // namespace vantry

#include "SessionLockTest.moc"
