// Keep Awake's child as a real process, and its inhibition through a
// stand-in for the desktop portal on a private message bus.
#include "quicktools/services/AwakeChildLauncher.h"
#include "quicktools/services/QuickToolsService.h"

#include "model/services/QuickToolsState.h"
#include "support/FakeAwakeLauncher.h"
#include "support/PrivateBus.h"
#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <unicode/calendar.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace keepAwakeChildTest {
namespace {

// The pids of our own children whose arguments are exactly these.
std::vector<pid_t> ownChildren(const std::vector<std::string>& argv) {
    std::string wanted;
    for (const auto& argument : argv) wanted += argument + '\0';
    std::vector<pid_t> found;
    for (const pid_t pid : test::listedPids()) {
        const auto stat = test::procStat(pid);
        if (!stat || stat->parent != ::getpid() || stat->state == 'Z') continue;
        if (test::procRecord(pid, "cmdline") == wanted) found.push_back(pid);
    }
    return found;
}

bool waitUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10'000); }

TEST(AwakeChildLauncherTest, AChildReportsItsOwnEndButNotOneItWasAskedFor) {
    test::ensureApp();
    ProcessAwakeChildLauncher launcher;
    std::optional<AwakeChildEnd> exited;
    auto quick = launcher.launch("sleep", {"0.2"}, [&](AwakeChildEnd end) { exited = end; });
    ASSERT_TRUE(quick);
    EXPECT_TRUE(waitUntil([&] { return exited.has_value(); }));
    EXPECT_EQ(exited, (AwakeChildEnd{.signalled = false, .code = 0}));
    EXPECT_FALSE(exited->failed());

    // A failing child says so; one killed from outside says by what.
    exited.reset();
    auto failing = launcher.launch("sh", {"-c", "exit 1"}, [&](AwakeChildEnd end) { exited = end; });
    ASSERT_TRUE(failing);
    ASSERT_TRUE(waitUntil([&] { return exited.has_value(); }));
    EXPECT_EQ(exited, (AwakeChildEnd{.signalled = false, .code = 1}));
    EXPECT_TRUE(exited->failed());
    exited.reset();
    auto killed = launcher.launch("sh", {"-c", "kill -KILL $$"}, [&](AwakeChildEnd end) { exited = end; });
    ASSERT_TRUE(killed);
    ASSERT_TRUE(waitUntil([&] { return exited.has_value(); }));
    EXPECT_TRUE(exited->signalled);
    EXPECT_FALSE(exited->failed());

    bool endedExit = false;
    auto held = launcher.launch("sleep", {"37.5"}, [&](AwakeChildEnd) { endedExit = true; });
    ASSERT_TRUE(held);
    ASSERT_TRUE(waitUntil([] { return ownChildren({"/usr/bin/sleep", "37.5"}).size() +
                                          ownChildren({"/bin/sleep", "37.5"}).size() == 1; }));
    held->end();
    EXPECT_TRUE(waitUntil([] { return ownChildren({"/usr/bin/sleep", "37.5"}).empty() &&
                                      ownChildren({"/bin/sleep", "37.5"}).empty(); }));
    QTest::qWait(100);
    EXPECT_FALSE(endedExit);

    EXPECT_EQ(launcher.launch("no-such-keep-awake-tool", {}, [](AwakeChildEnd) {}), nullptr);
}

// org.freedesktop.portal.Inhibit and the Close of its requests, answered on
// the test's own thread (the service only calls it asynchronously).
class StandInPortal final : public QDBusVirtualObject {
public:
    explicit StandInPortal(const QString& address) : bus_(QDBusConnection::connectToBus(address, "stand-in-portal")) {
        bus_.registerVirtualObject("/org/freedesktop/portal/desktop", this, QDBusConnection::SubPath);
        bus_.registerService(PortalInhibit::kService);
    }
    ~StandInPortal() override {
        bus_.unregisterObject("/org/freedesktop/portal/desktop");
        QDBusConnection::disconnectFromBus("stand-in-portal");
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == "org.freedesktop.portal.Inhibit" && message.member() == "Inhibit") {
            flags.push_back(message.arguments().value(1).toUInt());
            if (refuse) {
                connection.send(message.createErrorReply("org.freedesktop.portal.Error.NotAllowed", "no"));
                return true;
            }
            const QString handle = "/org/freedesktop/portal/desktop/request/1_1/t" + QString::number(flags.size());
            connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(handle))));
            return true;
        }
        if (message.interface() == "org.freedesktop.portal.Request" && message.member() == "Close") {
            closed.push_back(message.path());
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    bool refuse = false;
    std::vector<unsigned> flags;
    std::vector<QString> closed;

private:
    QDBusConnection bus_;
};

// Records the children asked for and starts the real ones.
class WatchingLauncher final : public AwakeChildLauncher {
public:
    std::vector<std::vector<std::string>> asked;
    std::unique_ptr<AwakeChild> launch(const std::string& program, const std::vector<std::string>& arguments,
                                       std::function<void(AwakeChildEnd)> exited) override {
        std::vector<std::string> line{program};
        line.insert(line.end(), arguments.begin(), arguments.end());
        asked.push_back(line);
        if (program != "sleep") return nullptr;
        return real_.launch(program, arguments, std::move(exited));
    }
    // No sound server's watch here: the microphone is not what these tests follow.
    std::unique_ptr<AwakeChild> launchReading(const std::string&, const std::vector<std::string>&,
                                              std::function<void(const std::string&)>,
                                              std::function<void(AwakeChildEnd)>) override {
        return nullptr;
    }

private:
    ProcessAwakeChildLauncher real_;
};

struct KeepAwakeBusTest : ::testing::Test {
    test::PrivateBus privateBus;
    std::unique_ptr<QDBusConnection> client;
    QuickToolsState state;
    std::vector<std::string> notifications;
    std::shared_ptr<WatchingLauncher> launcher = std::make_shared<WatchingLauncher>();
    Date now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 19} + std::chrono::hours(12);

    void SetUp() override {
        test::ensureApp();
        if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
        client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(privateBus.address(), "keep-awake-client"));
    }
    void TearDown() override {
        client.reset();
        QDBusConnection::disconnectFromBus("keep-awake-client");
    }

    std::unique_ptr<QuickToolsService> make() {
        QuickToolsServiceParts parts;
        parts.state = &state;
        parts.postNotification = [this](const std::string& title, const std::string&, const std::string&) {
            notifications.push_back(title);
        };
        parts.launcher = launcher;
        parts.bus = *client;
        parts.appPid = ::getpid();
        parts.now = [this] { return now; };
        return std::make_unique<QuickToolsService>(std::move(parts));
    }
};

TEST_F(KeepAwakeBusTest, ThePortalIsHeldWhileARealChildLivesAndLetGoWhenItEnds) {
    StandInPortal portal(privateBus.address());
    auto service = make();
    EXPECT_TRUE(state.awakeScreenAvailable());
    state.setAwakeConfig({.system = true, .display = true, .duration = AwakeDuration::hour});
    service->setKeepAwake(true);
    ASSERT_EQ(launcher->asked, (std::vector<std::vector<std::string>>{{"sleep", "3600"}}));
    EXPECT_TRUE(state.awakeEnabled());
    ASSERT_TRUE(waitUntil([&] { return portal.flags.size() == 1; }));
    EXPECT_EQ(portal.flags[0], 12u);  // suspend and idle: the screen stays on too
    QTest::qWait(100);  // the handle comes back
    ASSERT_FALSE(ownChildren({"/usr/bin/sleep", "3600"}).empty() && ownChildren({"/bin/sleep", "3600"}).empty());

    service->setKeepAwake(false);
    EXPECT_FALSE(state.awakeEnabled());
    EXPECT_TRUE(waitUntil([&] { return portal.closed.size() == 1; }));
    EXPECT_EQ(portal.closed[0], "/org/freedesktop/portal/desktop/request/1_1/t1");
    EXPECT_TRUE(waitUntil([] { return ownChildren({"/usr/bin/sleep", "3600"}).empty() &&
                                      ownChildren({"/bin/sleep", "3600"}).empty(); }));
    EXPECT_TRUE(notifications.empty());
}

TEST_F(KeepAwakeBusTest, ATimedChildThatRunsOutTurnsKeepAwakeOffAndSaysSo) {
    StandInPortal portal(privateBus.address());
    auto service = make();
    // A second before the day's end in the local calendar: the rest of the day is one second.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    ASSERT_TRUE(U_SUCCESS(status));
    now = restOfDayEnd(now, *calendar) - std::chrono::seconds(1);
    state.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::restOfDay});
    service->setKeepAwake(true);
    ASSERT_EQ(launcher->asked.size(), 1u);
    EXPECT_EQ(launcher->asked[0].front(), "sleep");
    ASSERT_TRUE(state.awakeEnabled());
    ASSERT_TRUE(waitUntil([&] { return !state.awakeEnabled(); }));
    EXPECT_EQ(notifications, std::vector<std::string>{"Keep-Awake ended"});
    EXPECT_TRUE(waitUntil([&] { return portal.closed.size() == 1; }));
}

TEST_F(KeepAwakeBusTest, WithoutThePortalOrWhenItRefusesLogindHoldsIt) {
    {
        auto service = make();
        // Without the portal the screen cannot be kept on.
        EXPECT_FALSE(state.awakeScreenAvailable());
        state.setAwakeConfig({.system = true, .display = true, .duration = AwakeDuration::indefinite});
        service->setKeepAwake(true);
        ASSERT_EQ(launcher->asked.size(), 1u);
        EXPECT_EQ(launcher->asked[0], (std::vector<std::string>{"systemd-inhibit", "--what=idle:sleep", "--who=Vantry",
                                                                "--why=Keep Awake", "--mode=block", "tail",
                                                                "--pid=" + std::to_string(::getpid()), "-f",
                                                                "/dev/null"}));
    }
    launcher->asked.clear();
    StandInPortal portal(privateBus.address());
    portal.refuse = true;
    auto service = make();
    state.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::hour});
    service->setKeepAwake(true);
    ASSERT_TRUE(waitUntil([&] { return launcher->asked.size() == 2; }));
    EXPECT_EQ(launcher->asked[0].front(), "sleep");
    EXPECT_EQ(launcher->asked[1].front(), "systemd-inhibit");
    EXPECT_FALSE(state.awakeScreenAvailable());
    EXPECT_TRUE(waitUntil([] { return ownChildren({"/usr/bin/sleep", "3600"}).empty() &&
                                      ownChildren({"/bin/sleep", "3600"}).empty(); }));
}

// logind's Inhibit: hands out the write end of a pipe as the inhibitor, so
// the test sees the inhibitor go when its holder ends.
class StandInLogind final : public QDBusVirtualObject {
public:
    explicit StandInLogind(const QString& address) : bus_(QDBusConnection::connectToBus(address, "stand-in-logind")) {
        bus_.registerVirtualObject("/org/freedesktop/login1", this);
        bus_.registerService("org.freedesktop.login1");
    }
    ~StandInLogind() override {
        bus_.unregisterObject("/org/freedesktop/login1");
        QDBusConnection::disconnectFromBus("stand-in-logind");
        if (readEnd >= 0) ::close(readEnd);
    }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.login1.Manager" || message.member() != "Inhibit") return false;
        for (const QVariant& argument : message.arguments()) asked << argument.toString();
        int ends[2];
        if (::pipe(ends) != 0) return false;
        readEnd = ends[0];
        connection.send(message.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
        ::close(ends[1]);
        return true;
    }
    // True once every copy of the inhibitor's descriptor is closed.
    bool released() const {
        pollfd watch{readEnd, POLLIN, 0};
        char byte = 0;
        return readEnd >= 0 && ::poll(&watch, 1, 0) == 1 && ::read(readEnd, &byte, 1) == 0;
    }

    QStringList asked;
    int readEnd = -1;

private:
    QDBusConnection bus_;
};

TEST_F(KeepAwakeBusTest, WithoutThePortalARealInhibitorIsHeldUntilKeepAwakeEnds) {
    if (QStandardPaths::findExecutable("systemd-inhibit").isEmpty()) GTEST_SKIP() << "no systemd-inhibit here";
    StandInLogind logind(privateBus.address());
    const QByteArray systemBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", privateBus.address().toUtf8());
    auto restore = qScopeGuard([&] {
        if (systemBus.isNull()) {
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        } else {
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus);
        }
    });
    QuickToolsServiceParts parts;
    parts.state = &state;
    parts.bus = QDBusConnection(QStringLiteral("keep-awake-without-a-portal"));
    parts.watchLauncher = std::make_shared<test::FakeAwakeLauncher>();
    auto service = std::make_unique<QuickToolsService>(std::move(parts));
    state.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::hour});
    service->setKeepAwake(true);
    ASSERT_TRUE(state.awakeEnabled());
    ASSERT_TRUE(waitUntil([&] { return !logind.asked.isEmpty(); }));
    EXPECT_EQ(logind.asked, (QStringList{"idle:sleep", "Vantry", "Keep Awake", "block"}));
    QTest::qWait(100);
    EXPECT_FALSE(logind.released());
    EXPECT_TRUE(state.awakeEnabled());

    service->setKeepAwake(false);
    EXPECT_TRUE(waitUntil([&] { return logind.released(); }));
}

// Where logind cannot be reached, systemd-inhibit holds nothing and exits 1
// at once: Keep Awake did not start, and that is what the user is told, for
// an open-ended and a timed choice alike; the failure is never announced as
// a Keep Awake that ran out.
TEST(KeepAwakeWithoutLogind, AnInhibitorThatCannotHoldIsSaidToHaveFailed) {
    test::ensureApp();
    if (QStandardPaths::findExecutable("systemd-inhibit").isEmpty()) GTEST_SKIP() << "no systemd-inhibit here";
    test::TempFolder folder;
    const QByteArray systemBus = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray("unix:path=") + QByteArray::fromStdString(folder / "no-bus"));
    auto restore = qScopeGuard([&] {
        if (systemBus.isNull()) {
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        } else {
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", systemBus);
        }
    });
    QuickToolsState state;
    std::vector<std::string> toasts;
    std::vector<std::string> notifications;
    QuickToolsServiceParts parts;
    parts.state = &state;
    parts.bus = QDBusConnection(QStringLiteral("keep-awake-without-logind"));
    // Only the inhibitor is real: the sound server's watch runs no pactl of this machine.
    parts.watchLauncher = std::make_shared<test::FakeAwakeLauncher>();
    parts.showToast = [&](const std::string& text, ToastStyle, std::optional<std::string>) { toasts.push_back(text); };
    parts.postNotification = [&](const std::string& title, const std::string&, const std::string&) {
        notifications.push_back(title);
    };
    auto service = std::make_unique<QuickToolsService>(std::move(parts));
    for (const AwakeDuration duration : {AwakeDuration::indefinite, AwakeDuration::hour}) {
        SCOPED_TRACE(std::string(rawValue(duration)));
        toasts.clear();
        state.setAwakeConfig({.system = true, .display = false, .duration = duration});
        service->setKeepAwake(true);
        ASSERT_TRUE(waitUntil([&] { return !state.awakeEnabled(); }));
        EXPECT_TRUE(waitUntil([&] { return !toasts.empty(); }));
        EXPECT_EQ(toasts, std::vector<std::string>{"Couldn't start Keep Awake"});
        EXPECT_EQ(state.awakeUntil(), std::nullopt);
        EXPECT_TRUE(notifications.empty());
    }
}

}  // namespace
}  // namespace keepAwakeChildTest
}  // namespace vantry
