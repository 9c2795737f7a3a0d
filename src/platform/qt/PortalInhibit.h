#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>
#include <optional>

namespace vantry {

// The desktop portal's Inhibit (org.freedesktop.portal.Inhibit): while a
// request is held the session neither suspends nor, with the idle flag,
// blanks the screen. Main thread only.
class PortalInhibit {
public:
    explicit PortalInhibit(QDBusConnection bus = QDBusConnection::sessionBus()) : bus_(std::move(bus)) {}

    // Whether the portal is on the bus or can be started there.
    bool available() const;

    // Asks for an inhibition with the flags (4 suspend, 8 idle); `done`
    // gets the request's handle, or nothing when the portal refused or did
    // not answer within 5 s.
    void inhibit(unsigned flags, const QString& reason, std::function<void(std::optional<QString> handle)> done);

    // Ends a held request.
    void release(const QString& handle);

    static constexpr const char* kService = "org.freedesktop.portal.Desktop";

private:
    QDBusConnection bus_;
};

}  // namespace vantry
