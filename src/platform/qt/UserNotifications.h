#pragma once

#include <QObject>
#include <QString>

class QDBusConnection;

#include <map>
#include <memory>

namespace vantry {

// Posting user notifications. A later post with the same identifier replaces
// the earlier one where the platform allows it.
class UserNotifying {
public:
    virtual ~UserNotifying() = default;
    virtual void post(const QString& title, const QString& body, const QString& identifier) = 0;
    // Asks the user for permission where the platform has such a question.
    virtual void requestAuthorization() = 0;
    // False when nothing can show a notification.
    virtual bool isAvailable() const = 0;
};

// org.freedesktop.Notifications on the session bus. Absent (posts are
// dropped) when there is no session bus or no notification server on it.
// Main thread only.
class FreedesktopNotifications final : public QObject, public UserNotifying {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QObject* parent = nullptr);

    void post(const QString& title, const QString& body, const QString& identifier) override;
    // A notification server needs no permission: nothing to ask.
    void requestAuthorization() override {}
    bool isAvailable() const override;

private:
    std::map<QString, uint> shownIds_;  // identifier -> the server's id, for replacement
};

// Whether a notification server owns org.freedesktop.Notifications on the
// bus; false without a connected bus. Blocks on one bus call.
bool notificationServerPresent(const QDBusConnection& bus);

// The app's notifier: the freedesktop one.
std::shared_ptr<UserNotifying> systemNotifications();

}  // namespace vantry
