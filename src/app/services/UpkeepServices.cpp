#include "app/services/UpkeepServices.h"

#include "app/PermissionProbes.h"
#include "app/services/DeveloperSurvey.h"
#include "app/services/LocalizationManager.h"
#include "app/services/FreeFlowController.h"
#include "app/services/PermissionCoordinator.h"
#include "app/services/PermissionProbing.h"
#include "app/services/PermissionsService.h"
#include "app/services/PermissionsState.h"
#include "app/services/ServiceCalls.h"
#include "app/services/UpdaterController.h"
#include "app/services/VantryModel.h"
#include "apps/AppLedgerStore.h"
#include "apps/LeftoversAnswers.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsState.h"
#include "checkup/CheckupLedger.h"
#include "checkup/services/CheckupService.h"
#include "checkup/services/StandardCheckRegistry.h"
#include "clean/services/CleanService.h"
#include "developer/DotfileScanner.h"
#include "developer/LoginShellEnvironment.h"
#include "developer/services/ToolsState.h"
#include "disk/services/DiskService.h"
#include "disk/services/DiskState.h"
#include "overview/services/OverviewState.h"
#include "files/ScanScope.h"
#include "helper/services/FanDaemon.h"
#include "helper/services/FanService.h"
#include "helper/services/MaintenanceService.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "notch/services/NotchFocusReading.h"
#include "notch/services/LeftoversPageOffers.h"
#include "notch/services/NotchPanelController.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "platform/qt/UserNotifications.h"
#include "processes/CommandPresence.h"
#include "system/BatteryHealthMirror.h"
#include "tweaks/services/SystemServices.h"

namespace vantry {

namespace {

// Registers the helper and waits for the system's answer to it.
QCoro::Task<> turnOnHelperOf(QPointer<UpkeepServices> upkeep, std::function<FanService&()> fans) {
    if (!upkeep) co_return;
    auto turning = fans().turnOnHelper();
    co_await turning;
}

}  // namespace

UpkeepServices::UpkeepServices(UpkeepServicesParts parts)
    : parts_(std::move(parts)), model_(*parts_.model), calls_(*parts_.calls) {}

UpkeepServices::~UpkeepServices() { releaseServices(); }

void UpkeepServices::releaseServices() {
    permissions_.reset();
    apps_.reset();
    clean_.reset();
    updates_.reset();
    maintenance_.reset();
    disk_.reset();
}

DiskService& UpkeepServices::disk() {
    if (!disk_) {
        QPointer self(this);
        DiskServiceParts parts;
        parts.disk = &model_.disk();
        parts.diskScan = &model_.diskScan();
        parts.overview = &model_.overview();
        parts.settings = &model_.settings();
        parts.audit = parts_.audit;
        parts.removals = parts_.removals;
        parts.freeFlow = &parts_.freeFlow();
        parts.showToast = parts_.showToast;
        parts.popoverIsShown = [self] { return self && self->model_.popoverVisible; };
        parts.refreshDiskSpace = [self] {
            if (self) self->calls_.refreshDiskSpace();
        };
        parts.privilegedRemover = parts_.fanDaemon;
        parts.helperApproved = [self] {
            return self && self->parts_.fanDaemon->status() == HelperRegistrationStatus::enabled;
        };
        // What the apps state knows when a leftovers look starts.
        parts.leftovers.appsFacts = [self] {
            LeftoverAppsFacts facts;
            if (!self) return facts;
            const AppsState& apps = self->model_.apps();
            for (const auto& app : apps.installed()) facts.installed.push_back({app.bundleId, app.name});
            for (const auto& record : apps.departed()) {
                facts.departed.push_back(
                    {record.bundlePath, record.identity.displayName, record.identity.bundleID, record.lastSeen});
            }
            // Held: kept by the reader, or offered and not answered, while something of it is still there.
            const LeftoversAnswerLedger& answers = self->apps().leftoversAnswers();
            for (const auto& record : apps.departed()) {
                const LeftoversAnswer* answer = answers.find(record.bundlePath);
                const bool open = !answer || !answer->isFinal() || answer->kind == LeftoversAnswerKind::kept;
                const auto footprint = apps.footprints().find(record.bundlePath);
                if (open && footprint != apps.footprints().end() && footprint->second.bytes(true) > 0)
                    facts.held.push_back(record.identity.displayName);
            }
            facts.ledgerKeysByBundleID = apps.ledgerKeysByBundleID();
            facts.ledgerKeysByName = apps.ledgerNamesToKeys();
            return facts;
        };
        parts.leftovers.answerKept = [self](const std::string& ledgerKey) {
            if (self) self->apps().answerLeftovers({ledgerKey}, LeftoversAnswerKind::kept);
        };
        // The developer and config surveys: blocking, in the background lane.
        auto commands = parts_.commands ? parts_.commands : systemCommandRunner();
        parts.scanDotfiles = [] {
            const Places& places = Places::current();
            return DotfileScanner::scan(places.home(), DotfileScanner::configFolders(places));
        };
        parts.readLoginShell = [commands] {
            return LoginShellEnvironment::capture(*commands, LoginShellEnvironment::loginShell());
        };
        parts.readCronJobs = [commands] { return CrontabReader::read(*commands); };
        // Toolchains, runtimes and global packages join with their inventory.
        parts.surveyDeveloperTools = [commands](const std::vector<std::string>& watched,
                                                const std::vector<DiskCategory>& categories, VolumeUsageGB usage) {
            return surveyDeveloperTools(*commands, [](std::string_view name) { return findCommand(name); },
                                        Places::current(), watched, categories, usage);
        };
        parts.publishGlobalPackages = [self](std::vector<GlobalPackage> packages) {
            if (self) self->model_.tools().setGlobalPackages(std::move(packages));
        };
        disk_ = std::make_unique<DiskService>(std::move(parts));
    }
    return *disk_;
}

MaintenanceService& UpkeepServices::maintenance() {
    if (!maintenance_) {
        QPointer self(this);
        MaintenanceServiceParts parts;
        parts.state = &model_.maintenance();
        parts.daemon = parts_.fanDaemon;
        parts.showToast = parts_.showToast;
        parts.reconcileDaemon = [self] {
            if (self) self->calls_.reconcileDaemon();
        };
        maintenance_ = std::make_unique<MaintenanceService>(std::move(parts));
    }
    return *maintenance_;
}

UpdateService& UpkeepServices::updates() {
    if (!updates_) updates_ = std::make_unique<UpdateService>(*parts_.updater);
    return *updates_;
}

CleanService& UpkeepServices::clean() {
    if (!clean_) {
        QPointer self(this);
        CleanServiceParts parts;
        parts.removals = parts_.removals;
        // What the last installed-apps scan found; until the first has
        // finished nothing is judged by a missing install.
        parts.installedBundleIDs = [self] {
            return self ? self->model_.apps().installedIdentities() : std::optional<std::set<std::string>>();
        };
        parts.privilegedRemover = parts_.fanDaemon;
        parts.helperApproved = [self] {
            return self && self->parts_.fanDaemon->status() == HelperRegistrationStatus::enabled;
        };
        parts.refreshDiskSpace = [self] {
            if (self) self->calls_.refreshDiskSpace();
        };
        parts.showToast = parts_.showToast;
        clean_ = std::make_unique<CleanService>(std::move(parts));
    }
    return *clean_;
}

GrantedTiers UpkeepServices::grantedTiers() const {
    return GrantedTiers{ScanScope::current().readsOtherAppData, model_.power().helperApproved()};
}

CheckupService& UpkeepServices::checkup() {
    if (!checkup_) {
        QPointer self(this);
        CheckupServiceParts parts;
        parts.checks = CheckRegistry::standard();
        parts.ledger = std::make_shared<FileCheckupLedgerStore>();
        // Read once per process: the hardware does not change under a run.
        parts.profileProvider = parts_.machineProfile ? parts_.machineProfile
                                                      : std::function<MachineProfile()>([] {
                                                            static const MachineProfile profile =
                                                                MachineProfile::current(false);
                                                            return profile;
                                                        });
        // Once these services are gone the helper counts as not approved.
        parts.grantsProvider = [self] {
            return self ? self->grantedTiers() : GrantedTiers{ScanScope::current().readsOtherAppData, false};
        };
        parts.ledgerSample = [](Date date) {
            return CheckupService::sampleLedgerEntry(
                date, {[] { return BatteryHealthMirror::shared().smartBattery(); }, CheckRegistry::linuxThermalWarning});
        };
        checkup_ = std::make_unique<CheckupService>(std::move(parts));
    }
    return *checkup_;
}

AppsService& UpkeepServices::apps() {
    if (!apps_) {
        QPointer self(this);
        AppsServiceParts parts;
        parts.apps = &model_.apps();
        parts.power = &model_.power();
        parts.fanDaemon = parts_.fanDaemon;
        parts.motion = parts_.motion;
        parts.commands = parts_.commands;
        // A check reads the system's updates again, apt's among them.
        parts.readSystemUpdates = [calls = &calls_] { return calls->readSystemUpdates(); };
        parts.showToast = parts_.showToast;
        // The privacy gate holds what may make the system ask until onboarding is over.
        parts.runProbe = [self](std::string label, std::function<QCoro::Task<>()> work) {
            if (self) self->permissions().funnel().runProbe(std::move(label), std::move(work));
        };
        parts.audit = parts_.audit;
        parts.ledger = std::make_shared<AppLedgerStore>();
        parts.dockTiles = system().dockTiles();
        parts.beginDestructiveBatch = [self] {
            if (self) self->parts_.beginDestructiveBatch();
        };
        parts.endDestructiveBatch = [self] {
            if (self) self->parts_.endDestructiveBatch();
        };
        parts.refreshDiskSpace = [self] {
            if (self) self->calls_.refreshDiskSpace();
        };
        parts.growTrashPrompt = [self](double gigabytes) {
            if (!self) return;
            DiskState& disk = self->model_.disk();
            disk.trash().setEmptyTrashPromptGB(disk.trash().emptyTrashPromptGB().value_or(0) + gigabytes);
        };
        // The panel at the top of the screen speaks first; the notification when it cannot.
        parts_.registerAnnouncer(&notchPanel());
        parts.announcer = &pageOffers();
        parts.looking = [self](const std::vector<LeftoversSubject>& subjects) {
            if (!self) return;
            if (subjects.empty()) {
                self->lookingAtLeftovers(std::nullopt);
            } else {
                self->lookingAtLeftovers(subjects);
            }
        };
        parts.artwork = parts_.ledgerArtwork;
        parts.removalPermanent = [self] { return self && self->model_.settings().values().appRemovalPermanent; };
        parts.showMainWindow = [self](bool appsSection) {
            if (!self) return;
            self->parts_.openWindow(VantryWindow::dashboard);
            if (appsSection) self->model_.navigate(DesktopSection::apps);
        };
        apps_ = std::make_unique<AppsService>(std::move(parts));
    }
    return *apps_;
}

PermissionsService& UpkeepServices::permissions() {
    if (!permissions_) {
        QPointer self(this);
        PermissionsServiceParts parts;
        parts.state = &model_.permissions();
        parts.needsOnboarding = [self] { return self && self->model_.needsOnboarding(); };
        parts.probes = std::make_shared<SystemPermissionProbes>();
        parts.helperStatus = [registration = parts_.helperRegistration] {
            return serviceManagementStatus(registration->status());
        };
        parts.requestInputMonitoring = &SystemPermissionProbes::requestInputMonitoring;
        // Whether a notification server answers; nothing else can be asked.
        std::shared_ptr<NotificationCenter> center = parts_.notifications ? parts_.notifications : systemNotificationCenter();
        parts.notificationSettings = [center] {
            return center->isAvailable() ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
        };
        // No prompt exists: asking reads the bus again.
        parts.requestNotifications = [center] { return center->isAvailable(); };
        parts.registerHelper = [self, fans = parts_.fans] { return turnOnHelperOf(self, fans); };
        // Devices join with their service; Input Monitoring never reads granted here.
        parts.rescanProtected = [self] {
            if (!self) return;
            self->calls_.scanDiskCategories();
            self->calls_.scanDeveloperTools();
            self->calls_.scanConfig();
        };
        parts.panes = parts_.panes;
        parts.relaunch = [self] {
            if (self) self->parts_.relaunch();
        };
        parts.timers = parts_.timers;
        permissions_ = std::make_unique<PermissionsService>(std::move(parts));
    }
    return *permissions_;
}

NotchPanelController& UpkeepServices::notchPanel() {
    if (!notchPanel_) {
        QPointer self(this);
        NotchPanelParts parts;
        parts.settings = &model_.settings();
        parts.popoverVisible = [self] { return self && self->model_.popoverVisible; };
        parts.act = [self](const std::vector<std::string>& ids) {
            if (self) self->parts_.acceptLeftovers(ids);
        };
        parts.openFullDiskAccess = [self] {
            if (self) self->permissions().openSettings(PermissionID::fullDiskAccess);
        };
        parts.wavedAway = [self](const std::vector<std::string>& ids) {
            if (self) self->apps().answerLeftovers(ids, LeftoversAnswerKind::wavedAway);
        };
        parts.moveLeftovers = [self](const NotchLeftoversCommit& commit,
                                     std::function<void(const NotchLeftoversReceipt&)> done) {
            if (self) self->calls_.moveNotchLeftovers(commit, std::move(done));
        };
        if (parts_.notchWindow) parts.window = parts_.notchWindow();
        parts.timers = parts_.panelTimers;
        parts.readFocus = notchFocusReader(parts_.commands ? parts_.commands : systemCommandRunner());
        parts.language = [self] {
            return self && self->parts_.localization->selection() ? *self->parts_.localization->selection() : std::string();
        };
        notchPanel_ = std::make_unique<NotchPanelController>(std::move(parts));
    }
    return *notchPanel_;
}

LeftoversPageOffers& UpkeepServices::pageOffers() {
    if (!pageOffers_) {
        QPointer self(this);
        // One reading of what departed apps left: the panel and the
        // notification offer what the Leftovers page offers.
        LeftoversPageOffersParts parts;
        parts.page = &model_.disk();
        parts.lookForLeftovers = [self] {
            if (self) self->calls_.scanLeftovers();
        };
        parts.next = parts_.announcers;
        parts.timers = parts_.panelTimers;
        parts.removalPermanent = [self] { return self && self->model_.settings().values().appRemovalPermanent; };
        pageOffers_ = std::make_unique<LeftoversPageOffers>(std::move(parts));
    }
    return *pageOffers_;
}

void UpkeepServices::lookingAtLeftovers(const std::optional<std::vector<LeftoversSubject>>& subjects) {
    if (subjects) notchPanel().look(*subjects);
    else notchPanel().lookEnded();
}

SystemServices& UpkeepServices::system() {
    if (!system_) {
        SystemServices::Parts parts;
        parts.commands = parts_.commands;
        system_ = std::make_unique<SystemServices>(std::move(parts));
    }
    return *system_;
}

}  // namespace vantry
