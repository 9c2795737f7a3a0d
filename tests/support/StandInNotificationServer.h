#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace vantry::test {

// org.freedesktop.Notifications as a server answers it, on the bus at an
// address: Notify hands out ids (or the id asked to be replaced) and is
// recorded, CloseNotification is noted; it can answer Notify with an error
// or with a reply of the wrong type, and sends the signals a server sends
// when a person clicks or closes a notice.
class StandInNotificationServer final : public QDBusVirtualObject {
public:
    enum class Answer { id, error, wrongType };

    struct Notify {
        uint replaces = 0;
        QString title;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    explicit StandInNotificationServer(const QString& address)
        : bus_(QDBusConnection::connectToBus(address, "stand-in-server")) {
        bus_.registerVirtualObject("/org/freedesktop/Notifications", this);
        bus_.registerService("org.freedesktop.Notifications");
    }
    ~StandInNotificationServer() override {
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
                    ids.push_back(id);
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
    // A person pressed a button of the notice (or clicked it: "default").
    void invoke(uint id, const QString& action) { emitSignal("ActionInvoked", {QVariant::fromValue(id), action}); }
    // The notice went: 1 expired, 2 closed by the person, 3 closed on request.
    void close(uint id, uint reason) {
        emitSignal("NotificationClosed", {QVariant::fromValue(id), QVariant::fromValue(reason)});
    }

    Answer answer = Answer::id;
    uint lastId = 40;
    std::vector<Notify> notified;
    std::vector<uint> ids;  // the id each answered Notify got
    std::vector<uint> closed;

private:
    QDBusConnection bus_;
};

}  // namespace vantry::test
