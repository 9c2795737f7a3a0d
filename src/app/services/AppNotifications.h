#pragma once

#include "apps/LeftoversAnnouncing.h"
#include "model/VantryWindow.h"
#include "platform/Log.h"
#include "platform/qt/UserNotifications.h"

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class AppsService;
class PermissionsService;
class ServiceCalls;
class VantryModel;

// What the app's notices are handed: the shared model and service calls,
// and the services and the window they reach, asked for when needed.
struct AppNotificationsParts {
    VantryModel* model = nullptr;    // required; outlives the notices
    ServiceCalls* calls = nullptr;   // required; outlives the notices
    // The notification center; the session bus's when left empty.
    std::shared_ptr<NotificationCenter> center;
    std::function<PermissionsService&()> permissions;
    std::function<AppsService&()> apps;
    std::function<void(VantryWindow)> openWindow;
    // The clock of the memory alerts' clogged run; the monotonic clock when left empty.
    std::function<std::chrono::steady_clock::time_point()> now;
};

// The one way every notice is posted (permission first, a fixed identifier
// per kind, the notifications-off toast once a run instead), where a click
// on one comes back, the memory alerts and the leftovers notices. None of
// what it keeps outlives the run. Main thread only.
class AppNotifications final : public QObject, public LeftoversAnnouncing {
public:
    explicit AppNotifications(AppNotificationsParts parts);
    ~AppNotifications() override;

    NotificationCenter& center();

    void post(const std::string& title, const std::string& body, const std::string& identifier);
    // The plain notices of other services, posted through `post`; nothing once these are gone.
    std::shared_ptr<UserNotifying> plainNotices();
    void routeResponse(const std::string& category, const std::string& action, const std::string& identifier);
    bool didWarnDenied() const { return didWarnDenied_; }

    // Memory alerts, after every memory reading.
    void evaluateMemoryAlerts();
    // The kernel reads calm again: the freeze forecast may be raised again.
    void pressureEpisodeEnded() { notifiedThisEpisode_ = false; }

    // Leftovers notices.
    void announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) override;
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) override;
    void withdraw(const std::set<std::string>& subjectIDs) override;
    // The reader took up a leftovers offer: answered, then the review opens.
    void acceptLeftovers(const std::vector<std::string>& ids);
    void openLeftoversFromNotification();
    void handleLeftoversAction(const std::string& action);
    const std::vector<std::string>& leftoversSubjects() const { return leftoversSubjects_; }
    const std::vector<std::string>& leftoversAccessSubjects() const { return leftoversAccessSubjects_; }

private:
    // The notification permission, then `then` on the main thread with the answer.
    void withPermission(std::function<void(bool granted)> then);
    void warnDenied();
    void checkBackupAlert();
    void checkSustainedPressureAlert();
    void postLeftoversRequest(NotificationRequest request, const std::optional<std::vector<std::uint8_t>>& png,
                              std::function<void(bool shown)> shown);
    std::optional<std::string> leftoversArtwork(const std::vector<std::uint8_t>& png, const std::string& identifier);

    AppNotificationsParts parts_;
    VantryModel& model_;
    ServiceCalls& calls_;
    bool didWarnDenied_ = false;
    bool notifiedThisEpisode_ = false;
    bool sustainedNotifiedThisEpisode_ = false;
    std::optional<std::chrono::steady_clock::time_point> clogStartedAt_;
    std::vector<std::string> leftoversSubjects_;
    std::vector<std::string> leftoversAccessSubjects_;
    Log notificationsLog_{"notifications"};
    Log appWatchLog_{"app-watch"};
};

}  // namespace vantry
