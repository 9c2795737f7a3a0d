#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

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

// One button of a notice.
struct NotificationAction {
    QString identifier;
    QString title;
    friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

// How much a notice may interrupt: time-sensitive ones are urgent.
enum class InterruptionLevel { platformDefault, active, timeSensitive };

// One notice. Posted again under the same identifier, it replaces the earlier one.
struct NotificationRequest {
    QString identifier;
    QString title;
    QString body;
    QString category;                         // empty: none
    std::vector<NotificationAction> actions;  // the category's buttons, in order
    InterruptionLevel level = InterruptionLevel::platformDefault;
    QString imagePath;  // a picture shown with the notice; empty: none
    friend bool operator==(const NotificationRequest&, const NotificationRequest&) = default;
};

// A click on a notice this run posted, or on one of its buttons.
struct NotificationResponse {
    QString category;
    QString action;  // kDefaultNotificationAction for a click on the notice itself
    QString identifier;
    friend bool operator==(const NotificationResponse&, const NotificationResponse&) = default;
};

// The action a click on the body of a notice reports.
inline const QString kDefaultNotificationAction = QStringLiteral("default");
// What a notice the user closed without pressing anything on it reports.
inline const QString kDismissedNotificationAction = QStringLiteral("dismissed");

// The notification center the app posts its notices through and hears the
// user's clicks from. Main thread only.
class NotificationCenter : public UserNotifying {
public:
    // `error` is empty when the notice was handed to the server.
    using Posted = std::function<void(std::optional<QString> error)>;

    virtual void post(const NotificationRequest& request, Posted done) = 0;
    // Takes back the notices shown under these identifiers.
    virtual void withdraw(const QStringList& identifiers) = 0;
    // Called for each click; replaces an earlier responder.
    virtual void setResponder(std::function<void(const NotificationResponse&)> responder) = 0;

    // The plain notice: no category, no buttons.
    void post(const QString& title, const QString& body, const QString& identifier) override {
        post(NotificationRequest{identifier, title, body, {}, {}, InterruptionLevel::platformDefault, {}}, {});
    }
};

// org.freedesktop.Notifications on a message bus (the session bus by
// default). A notice's buttons go out as its actions, with "default" for a
// click on the notice itself; its identifier maps to the server's id, which a
// later post replaces and a withdrawal closes; a time-sensitive notice is
// critical (urgency 2), every other normal (1); the picture goes as the
// "image-path" hint. Clicks come back only for notices this run posted, and
// so does a notice the user closed (reason 2) before any click on it, as
// kDismissedNotificationAction.
// Without a bus or a server, posts fail (logged once a run). Main thread only.
class FreedesktopNotifications final : public QObject, public NotificationCenter {
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    using NotificationCenter::post;
    void post(const NotificationRequest& request, Posted done) override;
    void withdraw(const QStringList& identifiers) override;
    void setResponder(std::function<void(const NotificationResponse&)> responder) override {
        responder_ = std::move(responder);
    }
    // A notification server needs no permission: nothing to ask.
    void requestAuthorization() override {}
    bool isAvailable() const override;

    // What goes out for a request as Notify's actions array and hints.
    static QStringList actionList(const NotificationRequest& request);
    static QVariantMap hints(const NotificationRequest& request);

    // The most notices whose clicks are still routed.
    static constexpr std::size_t kRememberedNotices = 64;

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    struct Posting {
        uint id = 0;
        QString identifier;
        QString category;
        bool clicked = false;  // a click came first: closing it then is no dismissal
    };
    void forget(uint id);
    void reportFailure(const QString& message);

    QDBusConnection bus_;
    std::map<QString, uint> shownIds_;  // identifier -> the server's id, for replacement
    std::deque<Posting> postings_;      // this run's notices, newest last
    std::function<void(const NotificationResponse&)> responder_;
    bool failureReported_ = false;
};

// Whether a notification server owns org.freedesktop.Notifications on the
// bus; false without a connected bus. Blocks on one bus call.
bool notificationServerPresent(const QDBusConnection& bus);

// The app's notification center: the freedesktop one on the session bus.
std::shared_ptr<FreedesktopNotifications> systemNotificationCenter();
// The same, for the services that only post plain notices.
std::shared_ptr<UserNotifying> systemNotifications();

}  // namespace vantry
