#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <functional>
#include <map>
#include <memory>

namespace vantry::test {

// Answers every call on its bus with what the test recorded for the method;
// a method with no answer gets no reply (the caller's wait runs out).
class RecordedBusObject : public QDBusVirtualObject {
public:
    std::map<QString, std::function<QDBusMessage(const QDBusMessage&)>> answers;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        auto answer = answers.find(message.member());
        if (answer == answers.end()) return false;
        connection.send(answer->second(message));
        return true;
    }
};

// A service on a private bus, answering from a thread of its own (the
// readers block on their answers without running an event loop).
class RecordedBusService {
public:
    RecordedBusService(const QString& address, const QString& name, const QString& path) : name_(name) {
        connection_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "recorded-" + name));
        thread_.start();
        object_.moveToThread(&thread_);
        registered_ = connection_->registerService(name) &&
                      connection_->registerVirtualObject(path, &object_, QDBusConnection::SingleNode);
    }
    ~RecordedBusService() {
        connection_->unregisterService(name_);
        thread_.quit();
        thread_.wait();
        connection_.reset();
        QDBusConnection::disconnectFromBus("recorded-" + name_);
    }
    RecordedBusService(const RecordedBusService&) = delete;
    RecordedBusService& operator=(const RecordedBusService&) = delete;

    bool registered() const { return registered_; }
    RecordedBusObject& object() { return object_; }
    // A signal (or any message) sent from the service's own connection.
    bool send(const QDBusMessage& message) { return connection_->send(message); }
    // For asking the bus about a caller (its process, its user).
    QDBusConnection& connection() { return *connection_; }

private:
    QString name_;
    std::unique_ptr<QDBusConnection> connection_;
    QThread thread_;
    RecordedBusObject object_;
    bool registered_ = false;
};

inline QDBusMessage replyWith(const QDBusMessage& call, const QVariant& value) {
    return call.createReply(QVariantList{value});
}

}  // namespace vantry::test
