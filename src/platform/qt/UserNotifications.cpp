#include "platform/qt/UserNotifications.h"

#include "platform/Log.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>

namespace vantry {

namespace {

const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

const Log& notificationsLog() {
    static const Log log("notifications");
    return log;
}

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    bus_.connect(kNotificationsService, kNotificationsPath, kNotificationsService, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(kNotificationsService, kNotificationsPath, kNotificationsService, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

bool notificationServerPresent(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) return false;
    return bus.interface()->isServiceRegistered(kNotificationsService).value();
}

bool FreedesktopNotifications::isAvailable() const { return notificationServerPresent(bus_); }

QStringList FreedesktopNotifications::actionList(const NotificationRequest& request) {
    // Servers show the default action as a click on the notice, not as a button.
    QStringList actions{kDefaultNotificationAction, QStringLiteral("Open Vantry")};
    for (const auto& action : request.actions) actions << action.identifier << action.title;
    return actions;
}

QVariantMap FreedesktopNotifications::hints(const NotificationRequest& request) {
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"),
                 QVariant::fromValue<uchar>(request.level == InterruptionLevel::timeSensitive ? 2 : 1));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("com.dunmarrow.vantry"));
    if (!request.imagePath.isEmpty()) hints.insert(QStringLiteral("image-path"), request.imagePath);
    return hints;
}

void FreedesktopNotifications::reportFailure(const QString& message) {
    if (failureReported_) return;
    failureReported_ = true;
    notificationsLog().error("notices are not reaching a notification server: {}", message.toStdString());
}

void FreedesktopNotifications::post(const NotificationRequest& request, Posted done) {
    if (!bus_.isConnected()) {
        reportFailure(QStringLiteral("there is no session bus"));
        if (done) done(QStringLiteral("There is no session bus."));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath, kNotificationsService, QStringLiteral("Notify"));
    uint replaces = 0;
    if (auto found = shownIds_.find(request.identifier); found != shownIds_.end()) replaces = found->second;
    call << QStringLiteral("Vantry") << replaces << QStringLiteral("com.dunmarrow.vantry") << request.title
         << request.body << actionList(request) << hints(request) << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, identifier = request.identifier, category = request.category,
             done = std::move(done)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                QDBusPendingReply<uint> reply = *finished;
                if (reply.isError() || !reply.isValid()) {
                    const QString message = reply.error().message().isEmpty() ? QStringLiteral("an unreadable answer")
                                                                              : reply.error().message();
                    reportFailure(message);
                    if (done) done(message);
                    return;
                }
                const uint id = reply.value();
                if (auto earlier = shownIds_.find(identifier); earlier != shownIds_.end() && earlier->second != id) {
                    forget(earlier->second);
                }
                forget(id);
                shownIds_[identifier] = id;
                postings_.push_back({id, identifier, category});
                while (postings_.size() > kRememberedNotices) postings_.pop_front();
                if (done) done(std::nullopt);
            });
}

void FreedesktopNotifications::withdraw(const QStringList& identifiers) {
    for (const QString& identifier : identifiers) {
        auto found = shownIds_.find(identifier);
        if (found == shownIds_.end()) continue;
        const uint id = found->second;
        forget(id);
        if (!bus_.isConnected()) continue;
        QDBusMessage call =
            QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath, kNotificationsService, QStringLiteral("CloseNotification"));
        call << id;
        bus_.call(call, QDBus::NoBlock);
    }
}

void FreedesktopNotifications::forget(uint id) {
    std::erase_if(postings_, [id](const Posting& posting) { return posting.id == id; });
    std::erase_if(shownIds_, [id](const auto& entry) { return entry.second == id; });
}

void FreedesktopNotifications::actionInvoked(uint id, const QString& action) {
    auto found = std::find_if(postings_.begin(), postings_.end(), [id](const Posting& p) { return p.id == id; });
    // Another program's notice, or one of an earlier run.
    if (found == postings_.end()) return;
    found->clicked = true;
    NotificationResponse response{found->category, action, found->identifier};
    if (responder_) responder_(response);
}

// A closed notice can be clicked no more; a server may still report the
// click that closed it first, so only the replacement id is dropped, unless
// the user closed it (reason 2) without a click: that is their answer.
void FreedesktopNotifications::notificationClosed(uint id, uint reason) {
    std::erase_if(shownIds_, [id](const auto& entry) { return entry.second == id; });
    constexpr uint kDismissedByUser = 2;
    auto found = std::find_if(postings_.begin(), postings_.end(), [id](const Posting& p) { return p.id == id; });
    if (reason != kDismissedByUser || found == postings_.end() || found->clicked) return;
    NotificationResponse response{found->category, kDismissedNotificationAction, found->identifier};
    postings_.erase(found);
    if (responder_) responder_(response);
}

std::shared_ptr<FreedesktopNotifications> systemNotificationCenter() {
    static std::shared_ptr<FreedesktopNotifications> shared = std::make_shared<FreedesktopNotifications>();
    return shared;
}

std::shared_ptr<UserNotifying> systemNotifications() { return systemNotificationCenter(); }

}  // namespace vantry
