#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace vantry {

// The machine going to sleep and waking, as the login manager announces
// them (org.freedesktop.login1 PrepareForSleep). While watching it holds a
// "delay" sleep inhibitor, so `willSleep`'s receivers finish before the
// machine sleeps; it lets go right after them and takes a new one on wake,
// and whenever the login manager comes (again) after the watch began.
// Without a system bus or a login manager nothing is announced. Main thread.
class SleepNotifications : public QObject {
    Q_OBJECT
public:
    explicit SleepNotifications(QObject* parent = nullptr);
    // The login manager on another bus (a test's own).
    explicit SleepNotifications(QDBusConnection bus, QObject* parent = nullptr);

    bool watching() const { return watching_; }

signals:
    void willSleep();
    void didWake();

private slots:
    void prepareForSleep(bool sleeping);

private:
    void takeInhibitor();

    QDBusConnection bus_;
    QDBusServiceWatcher arrivals_;
    bool watching_ = false;
    QDBusUnixFileDescriptor inhibitor_;
};

}  // namespace vantry
