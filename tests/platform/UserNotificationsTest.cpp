// The freedesktop notification center against a stand-in notification
// server on a private message bus.
#include "platform/Log.h"
#include "platform/qt/UserNotifications.h"
#include "support/PrivateBus.h"
#include "support/TestEnvironment.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace {

// org.freedesktop.Notifications as a server answers it: Notify hands out
// ids (or the id asked to be replaced), CloseNotification is noted; it can
// answer Notify with an error or with a reply of the wrong type.
class StandInServer final : public QDBusVirtualObject {
public:
    enum class Answer { id, error, wrongType };

    struct Notify {
        uint replaces = 0;
        QString title;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    explicit StandInServer(const QString& address) : bus_(QDBusConnection::connectToBus(address, "stand-in-server")) {
        bus_.registerVirtualObject("/org/freedesktop/Notifications", this);
        bus_.registerService("org.freedesktop.Notifications");
    }
    ~StandInServer() override {
        bus_.unregisterObject("/org/freedesktop/Notifications");
        QDBusConnection::disconnectFromBus("stand-in-server");
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const auto arguments = message.arguments();
        if (message.member() == "Notify") {
            notified.push_back({arguments.at(1).toUInt(), arguments.at(3).toString(), arguments.at(4).toString(),
                                arguments.at(5).toStringList(), qdbus_cast<QVariantMap>(arguments.at(6))});
            switch (answer) {
                case Answer::id: {
                    const uint id = notified.back().replaces ? notified.back().replaces : ++lastId;
                    connection.send(message.createReply(QVariant::fromValue(id)));
                    break;
                }
                case Answer::error:
                    connection.send(message.createErrorReply("org.freedesktop.Notifications.Error.Full", "too many"));
                    break;
                case Answer::wrongType: connection.send(message.createReply(QStringLiteral("not an id"))); break;
            }
            return true;
        }
        if (message.member() == "CloseNotification") {
            closed.push_back(arguments.at(0).toUInt());
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    void emitSignal(const QString& name, const QList<QVariant>& arguments) {
        QDBusMessage signal =
            QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }

    Answer answer = Answer::id;
    uint lastId = 40;
    std::vector<Notify> notified;
    std::vector<uint> closed;

private:
    QDBusConnection bus_;
};

struct Client {
    explicit Client(const QString& address)
        : bus(QDBusConnection::connectToBus(address, "notification-client")), center(bus) {
        center.setResponder([this](const NotificationResponse& response) { responses.push_back(response); });
    }
    ~Client() { QDBusConnection::disconnectFromBus("notification-client"); }

    // Posts and waits for the server's answer; the error, if any.
    std::optional<QString> post(const NotificationRequest& request) {
        bool answered = false;
        std::optional<QString> failure;
        center.post(request, [&](std::optional<QString> error) {
            answered = true;
            failure = error;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10'000));
        return failure;
    }

    QDBusConnection bus;
    FreedesktopNotifications center;
    std::vector<NotificationResponse> responses;
};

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
        QStringList actions;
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
    EXPECT_EQ(server.notified.back().replaces, 0u);
}

TEST(FreedesktopNotificationsTest, AServerThatFailsOrAnswersNonsenseDropsPostsAndIsLoggedOnce) {
    test::ensureApp();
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
    EXPECT_EQ(failures, 1);
}

TEST(FreedesktopNotificationsTest, WithoutABusNothingIsAvailableAndPostsFail) {
    test::ensureApp();
    FreedesktopNotifications center(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(center.isAvailable());
    std::optional<QString> failure;
    center.post(swapping(), [&](std::optional<QString> error) { failure = error; });
    EXPECT_NE(failure, std::nullopt);
}

}  // namespace
}  // namespace vantry
