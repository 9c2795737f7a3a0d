/*
 * Asks the login manager for the session's object path once, at construction, then turns each Lock
 * signal from that path into a sessionLocked interruption. Both constructors end in watch, and a
 * step that fails there leaves watching() false, with no later retry.
 */
#include "ui/services/SessionLockNotifications.h"

#include "ui/services/HoldInterruptions.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace vantry {

namespace {

const QString kService = QStringLiteral("org.freedesktop.login1");

}  // namespace

SessionLockNotifications::SessionLockNotifications(HoldInterruptions& interruptions, QObject* parent)
    : QObject(parent), interruptions_(interruptions) {
    watch(QDBusConnection::systemBus());
}

SessionLockNotifications::SessionLockNotifications(const QDBusConnection& bus, HoldInterruptions& interruptions,
                                                   QObject* parent)
    : QObject(parent), interruptions_(interruptions) {
    watch(bus);
}

// Taken by value because connecting is not a const operation; the copy refers to the same bus
// connection.
void SessionLockNotifications::watch(QDBusConnection bus) {
    if (!bus.isConnected()) return;
    // Signals come from the session's own object path, not from the "auto"
    // alias, so the path is asked for first.
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
    call << QStringLiteral("auto");
    // Blocks the constructing thread for at most 2 seconds when the login manager does not answer.
    const QDBusReply<QDBusObjectPath> session = bus.call(call, QDBus::Block, 2000);
    if (!session.isValid()) return;
    // The slot is bound by its text, so a renamed locked() would fail only at run time, with
    // connect returning false.
    watching_ = bus.connect(kService, session.value().path(), QStringLiteral("org.freedesktop.login1.Session"),
                            QStringLiteral("Lock"), this, SLOT(locked()));
}

void SessionLockNotifications::locked() {
    interruptions_.interrupt(HoldInterruptions::Reason::sessionLocked);
}

}  // namespace vantry
