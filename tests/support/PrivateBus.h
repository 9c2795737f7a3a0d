#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <filesystem>
#include <system_error>

namespace vantry::test {

// A private message bus for a test, gone with it, its socket in /tmp
// included; no address when dbus-daemon is not installed or does not start.
class PrivateBus {
public:
    PrivateBus() {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon_.waitForReadyRead(10000)) return;
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            if (!daemon_.waitForFinished(5000)) {
                daemon_.kill();
                daemon_.waitForFinished(5000);
            }
        }
        // A daemon ended by a signal before its handlers were set, or killed,
        // leaves its socket file behind.
        const QString key = QStringLiteral("unix:path=");
        const auto at = address_.indexOf(key);
        if (at < 0) return;
        const QString path = address_.mid(at + key.size()).section(QLatin1Char(','), 0, 0);
        std::error_code error;
        if (std::filesystem::is_socket(path.toStdString(), error)) std::filesystem::remove(path.toStdString(), error);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

}  // namespace vantry::test
