// The freedesktop notification center against a stand-in notification
// server on a private message bus.
#include "platform/Log.h"
#include "platform/qt/UserNotifications.h"
#include "support/PrivateBus.h"
#include "support/StandInNotificationServer.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace userNotificationsTest {
namespace {

using StandInServer = test::StandInNotificationServer;

// Ties one connection to the private bus, the notification center under test and the responses it
// hands back, so a test sees both the outgoing calls on the server and what returns to the app.
struct Client {
    explicit Client(const QString& address)
        : bus(QDBusConnection::connectToBus(address, "notification-client")), center(bus) {
        // Set in the body, when the three members exist, because the responder writes into
        // responses, which is constructed after center.
        center.setResponder([this](const NotificationResponse& response) { responses.push_back(response); });
    }
    // The connection is registered in Qt under a fixed name. Without this, the next client's
    // connectToBus would find that name and get the old connection, still tied to the previous
    // test's bus.
    ~Client() { QDBusConnection::disconnectFromBus("notification-client"); }

    // Posts and waits for the server's answer; the error, if any.
    std::optional<QString> post(const NotificationRequest& request) {
        bool answered = false;
        std::optional<QString> failure;
        center.post(request, [&](std::optional<QString> error) {
            answered = true;
            failure = error;
        });
        // The answer arrives through the event loop, which qWaitFor keeps running; the ten seconds
        // are an upper bound, not a delay.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10'000));
        return failure;
    }

    QDBusConnection bus;
    FreedesktopNotifications center;
    std::vector<NotificationResponse> responses;
};

// The identifier vantry.sustained and the category vantry.freeSpace differ, so a response that
// mixed up the two would show in the comparisons below.
NotificationRequest swapping() {
    return {"vantry.sustained", "Your computer is swapping", "Memory is critically low.", "vantry.freeSpace",
            {{"vantry.freeSpaceNow", "Free space now"}}, InterruptionLevel::timeSensitive, {}};
}

TEST(FreedesktopNotificationsTest, RequestsGoOutAsNotifyCallsThatReplaceTheirKind) {
    test::ensureApp();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    StandInServer server(privateBus.address());
    Client client(privateBus.address());
    EXPECT_TRUE(client.center.isAvailable());

    NotificationRequest leftovers{"vantry.leftovers", "Apps left files behind", "2 apps", "vantry.leftovers",
                                  {{"vantry.leftovers.move", "See what stayed"}, {"vantry.leftovers.skip", "Skip"}},
                                  InterruptionLevel::active, "/run/user/1000/Vantry/vantry.leftovers.png"};
    NotificationRequest camera{"vantry.privacy.camera", "Camera on", "An app uses the camera.", {}, {},
                               InterruptionLevel::platformDefault, {}};
    struct Case {
        const char* what;
        NotificationRequest request;
        uint replaces;
        // Keys and labels alternate, as the Notify call takes them: the pair for a click on the
        // notice itself comes first, then a pair per button.
        QStringList actions;
        // Time-sensitive becomes urgency 2, while active and the platform default both become 1.
        uchar urgency;
        QString image;
    };
    const std::vector<Case> cases{
        {"a time-sensitive notice with its category's button", swapping(), 0,
         {"default", "Open Vantry", "vantry.freeSpaceNow", "Free space now"}, 2, {}},
        {"an active notice with a picture", leftovers, 0,
         {"default", "Open Vantry", "vantry.leftovers.move", "See what stayed", "vantry.leftovers.skip", "Skip"}, 1,
         "/run/user/1000/Vantry/vantry.leftovers.png"},
        {"the plain notice: only a click on it", camera, 0, {"default", "Open Vantry"}, 1, {}},
        {"the same kind again replaces the first", swapping(), 41,
         {"default", "Open Vantry", "vantry.freeSpaceNow", "Free space now"}, 2, {}},
    };
    for (const auto& c : cases) {
        // Has to succeed before the next line reads the last recorded call, since a failed post
        // may leave none.
        ASSERT_EQ(client.post(c.request), std::nullopt) << c.what;
        const auto& sent = server.notified.back();
        EXPECT_EQ(sent.replaces, c.replaces) << c.what;
        EXPECT_EQ(sent.title, c.request.title) << c.what;
        EXPECT_EQ(sent.actions, c.actions) << c.what;
        EXPECT_EQ(sent.hints.value("urgency").toUInt(), c.urgency) << c.what;
        EXPECT_EQ(sent.hints.value("image-path").toString(), c.image) << c.what;
    }

    // Withdrawing closes the server's notice of that kind; an unknown kind closes nothing.
    client.center.withdraw({"vantry.leftovers", "vantry.backup"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.closed.empty(); }, 10'000));
    // The wait above ends at the first close; these 50 ms let a wrong second one, for
    // vantry.backup, arrive before the exact comparison.
    QTest::qWait(50);
    EXPECT_EQ(server.closed, std::vector<uint>{42});
}

TEST(FreedesktopNotificationsTest, OnlyClicksOnThisRunsNoticesComeBack) {
    test::ensureApp();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    StandInServer server(privateBus.address());
    Client client(privateBus.address());
    ASSERT_EQ(client.post(swapping()), std::nullopt);
    const uint ours = server.lastId;

    struct Case {
        const char* what;
        uint id;
        QString action;
        std::optional<NotificationResponse> expected;
    };
    const std::vector<Case> cases{
        {"a button of our notice", ours, "vantry.freeSpaceNow",
         NotificationResponse{"vantry.freeSpace", "vantry.freeSpaceNow", "vantry.sustained"}},
        {"a click on our notice", ours, "default", NotificationResponse{"vantry.freeSpace", "default", "vantry.sustained"}},
        {"another program's notice", ours + 7, "default", std::nullopt},
    };
    for (const auto& c : cases) {
        // Responses pile up over the rows, so the list is emptied first; otherwise the last row,
        // which expects nothing, would see the earlier clicks.
        client.responses.clear();
        server.emitSignal("ActionInvoked", {QVariant::fromValue(c.id), c.action});
        if (c.expected) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !client.responses.empty(); }, 10'000)) << c.what;
            EXPECT_EQ(client.responses.front(), *c.expected) << c.what;
        } else {
            QTest::qWait(200);
            EXPECT_TRUE(client.responses.empty()) << c.what;
        }
    }

    // Closed by the user: a later notice of that kind is a new one.
    server.emitSignal("NotificationClosed", {QVariant::fromValue(ours), QVariant::fromValue(uint(2))});
    QTest::qWait(200);
    ASSERT_EQ(client.post(swapping()), std::nullopt);
    // The closed id must be forgotten: 0 asks for a fresh notice instead of replacing one that is
    // gone.
    EXPECT_EQ(server.notified.back().replaces, 0u);
}

// A notice the person closed before pressing anything on it comes back as
// dismissed, once; one that expired or was closed on request, one closed
// after a click, and another program's do not.
TEST(FreedesktopNotificationsTest, OnlyANoticeThePersonClosedUnreadComesBackDismissed) {
    test::ensureApp();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    StandInServer server(privateBus.address());
    Client client(privateBus.address());
    const NotificationResponse dismissed{"vantry.freeSpace", kDismissedNotificationAction, "vantry.sustained"};
    struct Case {
        const char* what;
        QString clickFirst;  // empty: no click before the close
        uint reason;
        bool ours;
        std::vector<NotificationResponse> expected;
    };
    const std::vector<Case> cases{
        {"closed by the person", {}, 2, true, {dismissed}},
        {"expired", {}, 1, true, {}},
        {"closed on request", {}, 3, true, {}},
        {"closed after a button was pressed", "vantry.freeSpaceNow", 2, true,
         {{"vantry.freeSpace", "vantry.freeSpaceNow", "vantry.sustained"}}},
        {"another program's notice closed by the person", {}, 2, false, {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(client.post(swapping()), std::nullopt) << c.what;
        // Adding 7 gives an id that this server has not handed out, standing for a notice of some
        // other program on the same bus.
        const uint id = c.ours ? server.ids.back() : server.ids.back() + 7;
        client.responses.clear();
        // The click has to reach the client before the close, because an earlier click is what
        // turns the same reason 2 from a dismissal into nothing more to report.
        if (!c.clickFirst.isEmpty()) server.invoke(id, c.clickFirst);
        server.close(id, c.reason);
        // A second close of the same notice is never a second answer.
        server.close(id, c.reason);
        QTest::qWait(300);
        EXPECT_EQ(client.responses, c.expected) << c.what;
    }
}

TEST(FreedesktopNotificationsTest, AServerThatFailsOrAnswersNonsenseDropsPostsAndIsLoggedOnce) {
    test::ensureApp();
    // The recent log is shared by the whole process, so records from earlier tests would otherwise
    // count towards the single failure expected below.
    Log::clearRecent();
    test::PrivateBus privateBus;
    if (privateBus.address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    auto server = std::make_unique<StandInServer>(privateBus.address());
    Client client(privateBus.address());

    server->answer = StandInServer::Answer::error;
    EXPECT_NE(client.post(swapping()), std::nullopt);
    server->answer = StandInServer::Answer::wrongType;
    EXPECT_NE(client.post(swapping()), std::nullopt);
    server.reset();  // the server goes away
    EXPECT_FALSE(client.center.isAvailable());
    EXPECT_NE(client.post(swapping()), std::nullopt);

    long failures = 0;
    for (const auto& record : Log::recent()) {
        if (record.category == "notifications" && record.level == LogLevel::error) ++failures;
    }
    // Three posts failed, for three different reasons, yet they add up to one error record.
    EXPECT_EQ(failures, 1);
}

TEST(FreedesktopNotificationsTest, WithoutABusNothingIsAvailableAndPostsFail) {
    test::ensureApp();
    // No connection was ever registered under this name, so Qt gives back one that is not
    // connected.
    FreedesktopNotifications center(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(center.isAvailable());
    std::optional<QString> failure;
    center.post(swapping(), [&](std::optional<QString> error) { failure = error; });
    // No event loop runs between the two lines, so the callback must have been called before post
    // returned.
    EXPECT_NE(failure, std::nullopt);
}

}  // namespace
}  // namespace userNotificationsTest
}  // namespace vantry
