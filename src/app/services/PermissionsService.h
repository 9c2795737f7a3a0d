#pragma once

#include "base/SchedulerTimers.h"
#include "base/services/OwnedWork.h"
#include "platform/Log.h"
#include "app/PermissionProbes.h"
#include "app/services/PermissionsServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vantry {

class PermissionCoordinator;
class PermissionProbing;
class PermissionsState;
class SettingsPaneOpener;

struct PermissionsServiceParts {
    PermissionsState* state = nullptr;  // required; outlives the service
    // The central model's needsOnboarding.
    std::function<bool()> needsOnboarding;
    std::shared_ptr<PermissionProbing> probes;  // required
    // The helper daemon's raw service-management status; called off the main thread.
    std::function<int()> helperStatus;
    // May make the system ask the user; on the main thread.
    std::function<bool()> requestInputMonitoring;
    // How the notification server answers now, and the request that may ask
    // the user (true when posting is allowed afterwards); both off the main thread.
    std::function<NotificationAuthorization()> notificationSettings;
    std::function<bool()> requestNotifications;
    // Supplied by the application delegate; each does nothing once it is gone.
    // The helper's registration ends when the system has answered it (the
    // administrator prompt, the approval), so the status read next is the
    // system's own.
    std::function<QCoro::Task<>()> registerHelper;
    std::function<void()> rescanDevices;
    std::function<void()> rescanProtected;
    // Starts a new copy of the app and quits this one once it has started.
    std::function<void()> relaunch;
    const SettingsPaneOpener* panes = nullptr;  // required; outlives the service
    // The re-reads after the settings opened and the coordinator's time-outs.
    std::shared_ptr<SchedulerTimers> timers;  // required
};

// Keeps the permissions state up to date and carries out everything the app
// does to obtain a permission: reads the probed permissions again, opens the
// settings at the permission's place and keeps reading while the user is
// there, carries out the asks the coordinator (`funnel`) serialises, runs the
// first notification ask through the coordinator's gate, asks the app to
// rescan once Full Disk Access or Input Monitoring turns on. Probes and
// readings run off the main thread; every write happens on it. Every task
// holds the service weakly. Logs under "permissions".
class PermissionsService final : public QObject, public PermissionsServicing {
    Q_OBJECT
public:
    explicit PermissionsService(PermissionsServiceParts parts, QObject* parent = nullptr);
    ~PermissionsService() override;

    // Reads one permission again and records it (App Management and
    // Automation are only observed: nothing to read). Notifications are
    // recorded when their reading arrives; the caller does not wait for it.
    static QCoro::Task<> status(QPointer<PermissionsService> self, PermissionID id);
    // Full Disk Access, Input Monitoring and the helper, one after another,
    // then notifications without waiting.
    static QCoro::Task<> refreshAll(QPointer<PermissionsService> self);
    // One ask, as the coordinator runs it; the status it ends with.
    static QCoro::Task<PermissionStatus> performSettledRequest(QPointer<PermissionsService> self, PermissionID id);

    // Calls `completion` on the main thread with whether notifications may be
    // posted, given the server's answer just read; an undetermined answer asks
    // first, through the coordinator's gate (so never before onboarding is
    // over). May be called from any thread.
    void whenNotificationsAllowed(NotificationAuthorization settings, std::function<void(bool)> completion);

    // The one coordinator, made on first use.
    PermissionCoordinator& funnel();

    // PermissionsServicing
    void ask(PermissionID id) override;
    void recheck(PermissionID id) override;
    void openSettings(PermissionID id) override;
    bool canOpenSettings(PermissionID id) const override;
    // The notification and helper asks do more than open the settings.
    bool canAsk(PermissionID id) const override;
    void settleAwaitingGrants() override;
    void relaunch() override;

    // Seconds after opening the settings at which a probed permission is read again.
    static constexpr std::array<double, 5> kRereadDelays{1, 3, 6, 10, 20};

private:
    void applyFullDiskAccess(PermissionStatus answer);
    void resolveNotificationWaiters(bool allowed);
    static QCoro::Task<> readNotifications(QPointer<PermissionsService> self);
    static QCoro::Task<PermissionStatus> askNotifications(QPointer<PermissionsService> self);
    static QCoro::Task<> firstNotificationAsk(QPointer<PermissionsService> self);

    PermissionsServiceParts parts_;
    Log log_{"permissions"};
    std::unique_ptr<PermissionCoordinator> funnel_;
    std::vector<std::function<void(bool)>> notificationAskWaiters_;
    // Last: the reads off the main thread call the parts' functions.
    OwnedWork offMain_;
};

}  // namespace vantry
