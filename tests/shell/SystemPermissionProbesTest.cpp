#include "helper/SystemdHelperRegistration.h"
#include "platform/qt/UserNotifications.h"
#include "app/PermissionProbes.h"
#include "app/services/PermissionProbing.h"
#include "support/FakeCommandRunner.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace systemPermissionProbesTest {
namespace {

using Status = PermissionStatus;
using test::ScopedEnv;
using test::ScopedSystemRoot;
using test::TempFolder;

template <class T>
T await(QCoro::Task<T> task) {
    std::optional<T> result;
    [](QCoro::Task<T> task, std::optional<T>* result) -> QCoro::Task<> { *result = co_await task; }(std::move(task),
                                                                                                   &result);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10'000));
    return result.value_or(T{});
}

// Notifications: granted exactly while a server owns the name on the bus.
TEST(SystemPermissionProbes, NotificationsFollowTheServerOnTheBus) {
    test::ensureApp();
    test::PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection reader = QDBusConnection::connectToBus(bus.address(), "notification-reader");
    QDBusConnection server = QDBusConnection::connectToBus(bus.address(), "notification-server");
    ASSERT_TRUE(reader.isConnected());

    struct Case {
        const char* bus;
        std::function<bool()> present;
        Status expected;
    };
    const std::vector<Case> cases{
        {"no server", [&] { return notificationServerPresent(reader); }, Status::denied},
        {"server", [&] {
             server.registerService("org.freedesktop.Notifications");
             return notificationServerPresent(reader);
         },
         Status::granted},
        {"server gone", [&] {
             server.unregisterService("org.freedesktop.Notifications");
             return notificationServerPresent(reader);
         },
         Status::denied},
        {"no bus", [] { return notificationServerPresent(QDBusConnection(QStringLiteral("never-connected"))); },
         Status::denied},
    };
    for (const auto& c : cases) {
        const auto reading = c.present() ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
        EXPECT_EQ(notificationPermission(reading), c.expected) << c.bus;
    }
    QDBusConnection::disconnectFromBus("notification-reader");
    QDBusConnection::disconnectFromBus("notification-server");
}

// The helper: from its systemd units, through the service-management table.
TEST(SystemPermissionProbes, TheHelperReadsFromItsUnitFiles) {
    const std::string socket = SystemdHelperRegistration::socketUnit();
    const std::string service = SystemdHelperRegistration::serviceUnit();
    struct Case {
        const char* units;
        std::function<void(TempFolder&)> build;
        int raw;
        Status expected;
    };
    auto install = [&](TempFolder& root) {
        root.write("usr/lib/systemd/system/" + socket, "[Socket]\nListenStream=/run/x.sock\n");
        root.write("usr/lib/systemd/system/" + service, "[Service]\nExecStart=/usr/libexec/x\n");
    };
    const std::vector<Case> cases{
        {"enabled", [&](TempFolder& root) {
             install(root);
             root.symlink("etc/systemd/system/sockets.target.wants/" + socket, "/usr/lib/systemd/system/" + socket);
         },
         1, Status::granted},
        {"installed but off", install, 0, Status::notDetermined},
        {"masked", [&](TempFolder& root) {
             install(root);
             root.symlink("etc/systemd/system/" + socket, "/dev/null");
         },
         0, Status::notDetermined},
        {"emptied", [&](TempFolder& root) {
             install(root);
             root.write("etc/systemd/system/" + socket, "");
         },
         0, Status::notDetermined},
        {"socket unit gone", [&](TempFolder& root) {
             root.write("usr/lib/systemd/system/" + service, "[Service]\n");
         },
         3, Status::notDetermined},
        {"missing", [](TempFolder&) {}, 3, Status::notDetermined},
    };
    for (const auto& c : cases) {
        TempFolder root;
        ScopedSystemRoot systemRoot(root.path());
        c.build(root);
        SystemdHelperRegistration registration{std::make_shared<test::FakeCommandRunner>()};
        const int raw = serviceManagementStatus(registration.status());
        EXPECT_EQ(raw, c.raw) << c.units;
        EXPECT_EQ(helperPermission(raw), c.expected) << c.units;
    }
    EXPECT_EQ(helperPermission(2), Status::denied);
    EXPECT_EQ(helperPermission(7), Status::notDetermined);
}

// Full Disk Access: granted here; the file test reads the first candidate that exists.
TEST(SystemPermissionProbes, FullDiskAccessAndInputMonitoring) {
    test::ensureApp();
    SystemPermissionProbes probes;
    EXPECT_EQ(await(probes.fullDiskAccessStatus()), Status::granted);
    EXPECT_EQ(await(probes.inputMonitoringStatus()), Status::denied);
    EXPECT_FALSE(SystemPermissionProbes::requestInputMonitoring());

    const bool root = ::geteuid() == 0;
    struct Case {
        const char* home;
        std::function<void(TempFolder&)> build;
        Status expected;
    };
    const std::string systemDatabase = "Library/Application Support/com.apple.TCC/TCC.db";
    const std::vector<Case> cases{
        {"nothing there", [](TempFolder&) {}, Status::denied},
        {"only the bookmarks", [](TempFolder& root) { root.write("home/Library/Safari/Bookmarks.plist", "b"); },
         Status::granted},
        {"the system database locked, the bookmarks open", [&](TempFolder& root) {
             std::string locked = root.write(systemDatabase, "db");
             ::chmod(locked.c_str(), 0);
             root.write("home/Library/Safari/Bookmarks.plist", "b");
         },
         root ? Status::granted : Status::denied},
        {"an empty user database (the one-byte read fails)", [&](TempFolder& root) {
             root.write("home/" + systemDatabase, "");
         },
         Status::granted},
    };
    for (const auto& c : cases) {
        TempFolder root;
        ScopedSystemRoot systemRoot(root.path());
        ScopedEnv home("HOME", root / "home");
        c.build(root);
        auto test = std::make_shared<FullDiskAccessFileTest>();
        EXPECT_EQ(test->run(), c.expected) << c.home;
        EXPECT_EQ(await(SystemPermissionProbes(test).fullDiskAccessStatus()), c.expected) << c.home;
    }

    // The home is read once: a later home changes nothing.
    TempFolder first, second;
    second.write("Library/Safari/Bookmarks.plist", "b");
    FullDiskAccessFileTest test;
    {
        ScopedEnv home("HOME", first.path());
        EXPECT_EQ(test.run(), Status::denied);
    }
    ScopedEnv home("HOME", second.path());
    EXPECT_EQ(test.candidates().back(), first.path() + "/Library/Safari/Bookmarks.plist");
    EXPECT_EQ(test.run(), Status::denied);
}

}  // namespace
}  // namespace systemPermissionProbesTest
}  // namespace vantry
