#pragma once

// The login manager (logind) on a private bus, for as much as a reader of
// sleep asks of it: ListInhibitors, Inhibit (a program keeping the machine
// awake for as long as it holds the descriptor it gets back) and the
// PrepareForSleep signal around a suspend.
#include "support/RecordedBusService.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

namespace vantry::test {

// One inhibitor in ListInhibitors' shape, a(ssssuu).
struct LoginInhibitor {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
};

inline QDBusArgument& operator<<(QDBusArgument& argument, const LoginInhibitor& inhibitor) {
    argument.beginStructure();
    argument << inhibitor.what << inhibitor.who << inhibitor.why << inhibitor.mode << inhibitor.uid << inhibitor.pid;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, LoginInhibitor& inhibitor) {
    argument.beginStructure();
    argument >> inhibitor.what >> inhibitor.who >> inhibitor.why >> inhibitor.mode >> inhibitor.uid >> inhibitor.pid;
    argument.endStructure();
    return argument;
}

}  // namespace vantry::test

Q_DECLARE_METATYPE(vantry::test::LoginInhibitor)

namespace vantry::test {

class StandInLogin {
public:
    // Owns org.freedesktop.login1 on the bus at `address` at once.
    explicit StandInLogin(QString address) : address_(std::move(address)) {
        qDBusRegisterMetaType<LoginInhibitor>();
        qDBusRegisterMetaType<QList<LoginInhibitor>>();
        start();
    }
    ~StandInLogin() {
        stop();
        for (const Held& each : held_) ::close(each.released);
    }
    StandInLogin(const StandInLogin&) = delete;
    StandInLogin& operator=(const StandInLogin&) = delete;

    bool owned() const { return service_ && service_->registered(); }

    // The name given up, as when logind stops; what is held stays held, as
    // logind keeps its inhibitors' descriptors over a restart.
    void stop() { service_.reset(); }
    void start() {
        if (service_) return;
        service_ = std::make_unique<RecordedBusService>(address_, QStringLiteral("org.freedesktop.login1"),
                                                        QStringLiteral("/org/freedesktop/login1"));
        RecordedBusService* service = service_.get();
        service->object().answers["ListInhibitors"] = [this](const QDBusMessage& call) {
            return call.createReply(QVariantList{QVariant::fromValue(held())});
        };
        service->object().answers["Inhibit"] = [this, service](const QDBusMessage& call) {
            return inhibit(call, service->connection());
        };
    }

    void prepareForSleep(bool sleeping) {
        if (!service_) return;
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        signal << sleeping;
        service_->send(signal);
    }

    // The inhibitors held now: one whose every copy of its descriptor was
    // closed (its holder let go), or whose holder ended, is gone.
    QList<LoginInhibitor> held() {
        std::lock_guard lock(mutex_);
        QList<LoginInhibitor> list;
        std::erase_if(held_, [&](const Held& each) {
            pollfd ask{each.released, POLLIN, 0};
            const bool hungUp = ::poll(&ask, 1, 0) > 0 && (ask.revents & (POLLHUP | POLLERR));
            if (hungUp || (each.inhibitor.pid > 0 && ::kill(static_cast<pid_t>(each.inhibitor.pid), 0) != 0 &&
                           errno == ESRCH)) {
                ::close(each.released);
                return true;
            }
            list.push_back(each.inhibitor);
            return false;
        });
        return list;
    }

private:
    struct Held {
        LoginInhibitor inhibitor;
        int released = -1;  // the pipe's reading end; hung up once the holder's end is closed
    };

    // What the bus knows of a caller: its process, its user.
    static uint askBus(QDBusConnection& connection, const char* method, const QString& caller) {
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                          QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QLatin1String(method));
        ask << caller;
        return connection.call(ask, QDBus::Block, 5000).arguments().value(0).toUInt();
    }

    QDBusMessage inhibit(const QDBusMessage& call, QDBusConnection& connection) {
        const QVariantList arguments = call.arguments();
        if (arguments.size() != 4) return call.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("ssss"));
        LoginInhibitor inhibitor{arguments[0].toString(), arguments[1].toString(), arguments[2].toString(),
                                 arguments[3].toString()};
        inhibitor.pid = askBus(connection, "GetConnectionUnixProcessID", call.service());
        inhibitor.uid = askBus(connection, "GetConnectionUnixUser", call.service());
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return call.createErrorReply(QDBusError::Failed, QStringLiteral("pipe"));
        QDBusMessage reply = call.createReply(QVariantList{QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))});
        ::close(ends[1]);
        std::lock_guard lock(mutex_);
        held_.push_back({inhibitor, ends[0]});
        return reply;
    }

    QString address_;
    std::mutex mutex_;
    std::vector<Held> held_;
    // Last: it stops answering before what it answers from goes.
    std::unique_ptr<RecordedBusService> service_;
};

}  // namespace vantry::test
