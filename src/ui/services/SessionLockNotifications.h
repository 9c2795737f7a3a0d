#pragma once

#include <QDBusConnection>
#include <QObject>

namespace vantry {

class HoldInterruptions;

// Tells the hold interruptions when the login manager locks this session
// (org.freedesktop.login1 Session "Lock" on the session "auto" resolves
// to). Without a system bus, a login manager or a session nothing is
// reported. The machine going to sleep reaches the interruptions through the
// app delegate's sleep handler. Main thread.
class SessionLockNotifications : public QObject {
    Q_OBJECT
public:
    explicit SessionLockNotifications(HoldInterruptions& interruptions, QObject* parent = nullptr);
    // Watches on another bus (tests use a private one).
    SessionLockNotifications(const QDBusConnection& bus, HoldInterruptions& interruptions, QObject* parent = nullptr);

    bool watching() const { return watching_; }

private slots:
    void locked();

private:
    void watch(QDBusConnection bus);

    HoldInterruptions& interruptions_;
    bool watching_ = false;
};

}  // namespace vantry
