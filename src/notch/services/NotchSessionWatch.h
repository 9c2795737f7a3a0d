#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace vantry {

// The session changes that take the leftovers panel down: the screens going
// to sleep (org.freedesktop.ScreenSaver ActiveChanged to true, where the
// desktop offers it), the login manager locking this session or making it
// inactive (its "Active" property turning false), and the machine going to
// sleep or the session locking as the hold interruptions hear them. Buses
// that are missing simply report nothing. Main thread.
class NotchSessionWatch : public QObject {
    Q_OBJECT
public:
    explicit NotchSessionWatch(QObject* parent = nullptr);
    // Watches other buses (tests use private ones).
    NotchSessionWatch(const QDBusConnection& system, const QDBusConnection& session, QObject* parent = nullptr);

signals:
    void changed();

private slots:
    void screenSaverActive(bool active);
    void sessionLocked();
    void sessionProperties(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void watch(QDBusConnection system, QDBusConnection session);
};

}  // namespace vantry
