#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>
#include <string_view>

namespace vantry {

enum class RestartError {
    managerAbsent,  // no system bus, or no login manager on it
    refused,        // the user or the policy did not allow it
    failed,         // the login manager answered with another error
};

std::string_view userMessage(RestartError error);

// Restarting the computer. `done` comes on the main thread, once the
// request was answered: nothing when the restart is under way.
class SystemRestarting {
public:
    virtual ~SystemRestarting() = default;
    virtual void restart(std::function<void(std::optional<RestartError>)> done) = 0;
};

// Asks logind (org.freedesktop.login1.Manager.Reboot) on the system bus,
// interactively, so polkit may ask the user. Main thread only.
class LogindRestart final : public QObject, public SystemRestarting {
    Q_OBJECT
public:
    explicit LogindRestart(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    void restart(std::function<void(std::optional<RestartError>)> done) override;

    // The error a failed Reboot call stands for, by its D-Bus error name.
    static RestartError errorFor(const QString& dbusErrorName);

private:
    QDBusConnection bus_;
};

}  // namespace vantry
