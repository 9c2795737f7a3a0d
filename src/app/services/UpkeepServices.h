#pragma once

#include "apps/LeftoversAnnouncers.h"
#include "model/MachineProfile.h"
#include "model/ToastMessage.h"
#include "model/VantryWindow.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AppsService;
class AuditLog;
class CheckupService;
class CleanService;
class CommandRunner;
class DiskService;
class FanDaemon;
class FanService;
class FreeFlowController;
class HelperRegistration;
class LedgerArtworkStoring;
class LocalizationManager;
class MaintenanceService;
class MotionAnimating;
class LeftoversPageOffers;
class NotchPanelController;
class NotchPanelWindowing;
class NotificationCenter;
class PermissionsService;
class RemovalBulletin;
class SchedulerTimers;
class ServiceCalls;
class SettingsPaneOpener;
class SystemServices;
class UpdateService;
class UpdaterController;
class VantryModel;

// What the upkeep side is built from: the app's shared objects, and
// callbacks for what it reaches beyond its own services.
struct UpkeepServicesParts {
    VantryModel* model = nullptr;              // required; outlives the services
    ServiceCalls* calls = nullptr;             // required; outlives the services
    FanDaemon* fanDaemon = nullptr;            // required; outlives the services
    UpdaterController* updater = nullptr;      // required; outlives the services
    LocalizationManager* localization = nullptr;
    MotionAnimating* motion = nullptr;
    RemovalBulletin* removals = nullptr;       // outlives the services
    LeftoversAnnouncers* announcers = nullptr; // outlives the apps service
    const SettingsPaneOpener* panes = nullptr;
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<HelperRegistration> helperRegistration;
    std::shared_ptr<SchedulerTimers> timers;
    // The panel's timers as the app was given them; left empty, the panel makes its own.
    std::shared_ptr<SchedulerTimers> panelTimers;
    // The tools the services run; the system's runner when left empty.
    std::shared_ptr<CommandRunner> commands;
    std::shared_ptr<LedgerArtworkStoring> ledgerArtwork;
    // The notification center; the session bus's when left empty.
    std::shared_ptr<NotificationCenter> notifications;
    std::function<std::shared_ptr<NotchPanelWindowing>()> notchWindow;
    std::function<MachineProfile()> machineProfile;
    std::function<void(const std::string&, ToastStyle, std::optional<std::string>)> showToast;
    std::function<FreeFlowController&()> freeFlow;
    std::function<FanService&()> fans;
    std::function<void(VantryWindow)> openWindow;
    // One uninstall batch begins / ends; the quit waits for the open ones.
    std::function<void()> beginDestructiveBatch;
    std::function<void()> endDestructiveBatch;
    std::function<void()> relaunch;
    // The reader took up a leftovers offer on the panel.
    std::function<void(const std::vector<std::string>& ids)> acceptLeftovers;
    // Puts an announcer ahead of the notification.
    std::function<void(LeftoversAnnouncing*)> registerAnnouncer;
};

// The upkeep side of the app, each service built on first use and kept:
// disk, maintenance, updates, clean, Checkup, apps with its leftovers panel,
// the system tweaks and the permissions they ask for. Main thread only.
class UpkeepServices final : public QObject {
public:
    explicit UpkeepServices(UpkeepServicesParts parts);
    ~UpkeepServices() override;

    DiskService& disk();
    MaintenanceService& maintenance();
    UpdateService& updates();
    CleanService& clean();
    CheckupService& checkup();
    // The access tiers a checkup may use now: Full Disk Access as the scan
    // scope has it, the helper while it is approved.
    GrantedTiers grantedTiers() const;
    AppsService& apps();
    PermissionsService& permissions();
    // The leftovers panel: the first of the leftovers announcers, shown
    // while a survey looks and when an offer comes.
    NotchPanelController& notchPanel();
    // What the apps service announces through: the Leftovers page's reading first.
    LeftoversPageOffers& pageOffers();
    // What the apps service tells of its leftovers survey: the apps it
    // looks at, or nothing when it ended with nothing to say.
    void lookingAtLeftovers(const std::optional<std::vector<LeftoversSubject>>& subjects);
    // The system tweaks: one desktop settings store, one change ledger.
    SystemServices& system();
    // Ends the services others were handed, later ones first, before the
    // shared objects go; Checkup, the panel and the tweaks stay to the end.
    void releaseServices();

private:
    UpkeepServicesParts parts_;
    VantryModel& model_;
    ServiceCalls& calls_;
    std::unique_ptr<DiskService> disk_;
    std::unique_ptr<MaintenanceService> maintenance_;
    std::unique_ptr<UpdateService> updates_;
    std::unique_ptr<CleanService> clean_;
    // Outlives the apps service, which announces through it.
    std::unique_ptr<LeftoversPageOffers> pageOffers_;
    std::unique_ptr<AppsService> apps_;
    std::unique_ptr<CheckupService> checkup_;
    std::unique_ptr<PermissionsService> permissions_;
    std::unique_ptr<NotchPanelController> notchPanel_;
    std::unique_ptr<SystemServices> system_;
};

}  // namespace vantry
