// The upkeep side of the delegate, built on first use: disk, maintenance,
// updates, clean, Checkup, apps and the permissions they ask for.
#include "app/services/VantryAppDelegate.h"

#include "app/HangMarkerStore.h"
#include "app/services/DeveloperSurvey.h"
#include "app/services/LiveServiceCalls.h"
#include "app/services/LocalizationManager.h"
#include "app/services/MainThreadWatchdog.h"
#include "monitoring/services/AppActivationTracker.h"
#include "app/services/PreferenceFileWatch.h"
#include "app/services/ServiceCalls.h"
#include "app/services/StatusItemControlling.h"
#include "app/services/UpdaterController.h"
#include "app/services/VantryModel.h"
#include "apps/AppLedgerStore.h"
#include "apps/RuntimeInventory.h"
#include "apps/services/AppsService.h"
#include "disk/services/DiskState.h"
#include "app/services/PermissionCoordinator.h"
#include "apps/services/AppsState.h"
#include "base/services/EventLoopTimers.h"
#include "checkup/CheckupLedger.h"
#include "checkup/services/CheckupBusReaders.h"
#include "checkup/services/CheckupService.h"
#include "checkup/services/StandardCheckRegistry.h"
#include "clean/services/CleanService.h"
#include "docket/services/DocketService.h"
#include "docket/services/DocketState.h"
#include "notch/services/NotchFocusReading.h"
#include "notch/services/NotchPanelController.h"
#include "feedback/services/FeedbackClient.h"
#include "feedback/services/FeedbackService.h"
#include "ask/OwnerFirstName.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "platform/ComputerName.h"
#include "files/ScanScope.h"
#include "disk/services/DiskService.h"
#include "helper/SystemdHelperRegistration.h"
#include "helper/services/EnergyService.h"
#include "helper/services/FanDaemon.h"
#include "helper/services/FanService.h"
#include "helper/services/MaintenanceService.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "model/BundleInfo.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "monitoring/OrphanDetector.h"
#include "monitoring/PollingScheduler.h"
#include "monitoring/RestartReceipt.h"
#include "monitoring/SuspensionManager.h"
#include "monitoring/services/DiagnoseService.h"
#include "monitoring/services/MemoryService.h"
#include "app/services/FreeFlowController.h"
#include "monitoring/services/MemoryState.h"
#include "ui/ValueFormatting.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/MonitorsService.h"
#include "monitoring/services/ProcessState.h"
#include "monitoring/services/VitalsState.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "network/NetworkHistoryStore.h"
#include "network/NetworkUsageScanner.h"
#include "network/NstatNetworkSource.h"
#include "network/ReverseDNS.h"
#include "network/services/NetworkService.h"
#include "ai/services/AIService.h"
#include "browsers/services/BrowserInventoryService.h"
#include "devices/services/DevicesService.h"
#include "developer/DeveloperStorage.h"
#include "developer/DotfileScanner.h"
#include "developer/LoginShellEnvironment.h"
#include "developer/DevToolsInventory.h"
#include "developer/GlobalPackages.h"
#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "network/services/NetworkTabState.h"
#include "platform/OwnFolders.h"
#include "platform/SettingsPane.h"
#include "tweaks/services/SystemServices.h"
#include "quicktools/services/QuickToolsService.h"
#include "overview/BackupReading.h"
#include "overview/LinuxSoftwareUpdates.h"
#include "overview/services/OverviewState.h"
#include "platform/RepeatingFailure.h"
#include "platform/qt/FirmwareUpdates.h"
#include "platform/qt/Pasteboard.h"
#include "platform/qt/WorkspaceURL.h"
#include "platform/qt/UserIdleTime.h"
#include "platform/qt/UserNotifications.h"
#include "processes/CommandPresence.h"
#include "processes/OpenApplications.h"
#include "processes/ProcessScanner.h"
#include "processes/ProjectResolver.h"
#include "base/services/LocalizedText.h"
#include "processes/services/ProcessService.h"
#include "app/PermissionProbes.h"
#include "running/services/RunningAppsReading.h"
#include "app/services/AutopilotState.h"
#include "app/services/PermissionProbing.h"
#include "app/services/PermissionsService.h"
#include "app/services/PermissionsState.h"
#include "system/AudioProcesses.h"
#include "system/BatteryHealthMirror.h"
#include "system/SystemPressureProbe.h"
#include "system/JournalPowerLog.h"
#include "system/SystemVitals.h"
#include "system/WiFi.h"
#include "system/services/Watchdog.h"

#include <QDBusConnection>

#include <unistd.h>

namespace vantry {

namespace {

// Registers the helper and waits for the system's answer to it.
QCoro::Task<> turnOnHelperOf(QPointer<VantryAppDelegate> delegate) {
    // The QPointer is held by value in the coroutine and reads null once the delegate is
    // destroyed, in which case the task ends without asking for a helper. After the wait this
    // function reads nothing more from the delegate.
    if (!delegate) co_return;
    auto turning = delegate->fans().turnOnHelper();
    co_await turning;
}

}  // namespace

// Builds the service on the first call and returns the same object afterwards, the pattern shared
// by the accessors below. The parts point straight into the model, so the model has to outlive the
// service. Callbacks that need the delegate capture a QPointer instead of this and test it on each
// call, which makes a late callback do nothing or give a neutral answer.
DiskService& VantryAppDelegate::disk() {
    if (!disk_) {
        QPointer self(this);
        DiskServiceParts parts;
        parts.disk = &model_->disk();
        parts.diskScan = &model_->diskScan();
        parts.overview = &model_->overview();
        parts.settings = &model_->settings();
        parts.audit = audit_;
        parts.removals = &removals_;
        // Reaches another accessor while this service is still being put together. disk_ is not
        // set until the end, so nothing called during the build may come back to disk().
        parts.freeFlow = &freeFlow();
        parts.showToast = toastPresenter();
        parts.popoverIsShown = [self] { return self && self->model_->popoverVisible; };
        parts.refreshDiskSpace = [self] {
            if (self) self->calls().refreshDiskSpace();
        };
        // A plain pointer that does not own the daemon: fanDaemon_ must be set before the first
        // call, since a later value would not reach the service.
        parts.privilegedRemover = fanDaemon_.get();
        // The registration is asked on each call and not remembered, so an approval given or
        // withdrawn while the app runs counts from the next question. Any status but enabled, or a
        // delegate that is gone, means no.
        parts.helperApproved = [self] {
            return self && self->fanDaemon().status() == HelperRegistrationStatus::enabled;
        };
        // What the apps state knows when a leftovers look starts.
        parts.leftovers.appsFacts = [self] {
            LeftoverAppsFacts facts;
            // Without a delegate the facts stay empty: no installed, departed or held apps are
            // named.
            if (!self) return facts;
            const AppsState& apps = self->model_->apps();
            for (const auto& app : apps.installed()) facts.installed.push_back({app.bundleId, app.name});
            for (const auto& record : apps.departed()) {
                facts.departed.push_back(
                    {record.bundlePath, record.identity.displayName, record.identity.bundleID, record.lastSeen});
            }
            // Held: kept by the reader, or offered and not answered, while something of it is still there.
            const LeftoversAnswerLedger& answers = self->apps().leftoversAnswers();
            for (const auto& record : apps.departed()) {
                const LeftoversAnswer* answer = answers.find(record.bundlePath);
                // A final answer other than kept closes the matter. No answer, an answer that is
                // not final, and kept all leave it open.
                const bool open = !answer || !answer->isFinal() || answer->kind == LeftoversAnswerKind::kept;
                const auto footprint = apps.footprints().find(record.bundlePath);
                // Being open is not enough: a footprint must be on record with more than zero
                // bytes. A kept app whose footprint has shrunk to 0 is not held, while an
                // unanswered one with a single byte left is. An app without a footprint entry is
                // passed over.
                if (open && footprint != apps.footprints().end() && footprint->second.bytes(true) > 0)
                    facts.held.push_back(record.identity.displayName);
            }
            // Two ways to the same ledger, by bundle ID and by name, for apps that one of them
            // does not find.
            facts.ledgerKeysByBundleID = apps.ledgerKeysByBundleID();
            facts.ledgerKeysByName = apps.ledgerNamesToKeys();
            return facts;
        };
        // Answering goes through the apps service, which is built here if nothing has asked for it
        // before. The ledger key is passed as a list of one.
        parts.leftovers.answerKept = [self](const std::string& ledgerKey) {
            if (self) self->apps().answerLeftovers({ledgerKey}, LeftoversAnswerKind::kept);
        };
        // The developer and config surveys: blocking, in the background lane.
        auto commands = parts_.commands ? parts_.commands : systemCommandRunner();
        // Captures nothing and looks up the current places when it runs, so this survey does not
        // depend on the delegate at all.
        parts.scanDotfiles = [] {
            const Places& places = Places::current();
            return DotfileScanner::scan(places.home(), DotfileScanner::configFolders(places));
        };
        // The command runner is captured by value here and in the next surveys, because the local
        // variable is gone by the time they run.
        parts.readLoginShell = [commands] {
            return LoginShellEnvironment::capture(*commands, LoginShellEnvironment::loginShell());
        };
        parts.readCronJobs = [commands] { return CrontabReader::read(*commands); };
        // Toolchains, runtimes and global packages join with their inventory.
        parts.surveyDeveloperTools = [commands](const std::vector<std::string>& watched,
                                                const std::vector<DiskCategory>& categories, VolumeUsageGB usage) {
            // Everything the survey needs comes in as arguments or from the captured runner. It
            // leaves the model alone, which matters because it runs in the background lane;
            // results reach the model through callbacks such as the one below.
            return surveyDeveloperTools(*commands, [](std::string_view name) { return findCommand(name); },
                                        Places::current(), watched, categories, usage);
        };
        // The packages are found by a disk survey but belong to the tools state, so they are
        // handed across here. They are dropped if the delegate is gone.
        parts.publishGlobalPackages = [self](std::vector<GlobalPackage> packages) {
            if (self) self->model_->tools().setGlobalPackages(std::move(packages));
        };
        // The parts are moved into the service, so every field has to be filled in before this
        // line.
        disk_ = std::make_unique<DiskService>(std::move(parts));
    }
    return *disk_;
}

// Shares the daemon with the disk and clean services. The request to reconcile it goes back
// through calls(), so it takes the same route as other service requests and is skipped once the
// delegate is gone.
MaintenanceService& VantryAppDelegate::maintenance() {
    if (!maintenance_) {
        QPointer self(this);
        MaintenanceServiceParts parts;
        parts.state = &model_->maintenance();
        parts.daemon = fanDaemon_.get();
        parts.showToast = toastPresenter();
        parts.reconcileDaemon = [self] {
            if (self) self->calls().reconcileDaemon();
        };
        maintenance_ = std::make_unique<MaintenanceService>(std::move(parts));
    }
    return *maintenance_;
}

// The updater is dereferenced without a test, so updater_ has to exist before the first call.
UpdateService& VantryAppDelegate::updates() {
    if (!updates_) updates_ = std::make_unique<UpdateService>(*updater_);
    return *updates_;
}

// Uses the same removals object as the disk service, so both work with one shared record. The
// helper's approval is again asked at the time of use.
CleanService& VantryAppDelegate::clean() {
    if (!clean_) {
        QPointer self(this);
        CleanServiceParts parts;
        parts.removals = &removals_;
        // What the last installed-apps scan found; until the first has
        // finished nothing is judged by a missing install.
        parts.installedBundleIDs = [self] {
            // An absent set and an empty set differ: absent means the installed apps are not
            // known, empty would mean that none are installed and every bundle ID looks missing. A
            // delegate that is gone therefore gives the absent one. The type is spelled out
            // because both arms of the conditional need a common type.
            return self ? self->model_->apps().installedIdentities() : std::optional<std::set<std::string>>();
        };
        // Passed as it stands, whether or not the helper is approved; the callback below is what
        // tells the service about the approval.
        parts.privilegedRemover = fanDaemon_.get();
        parts.helperApproved = [self] {
            return self && self->fanDaemon().status() == HelperRegistrationStatus::enabled;
        };
        parts.refreshDiskSpace = [self] {
            if (self) self->calls().refreshDiskSpace();
        };
        parts.showToast = toastPresenter();
        clean_ = std::make_unique<CleanService>(std::move(parts));
    }
    return *clean_;
}

// Combines two independent readings, taken afresh on each call: whether the scan scope reaches
// other apps' data, and whether the helper is approved. The second comes from the model's power
// state, not from the daemon's registration that the disk and clean services ask.
GrantedTiers VantryAppDelegate::grantedTiers() const {
    return GrantedTiers{ScanScope::current().readsOtherAppData, model_->power().helperApproved()};
}

// A machine profile supplied in parts_ takes the place of the real one, and the grants are asked
// through a callback, so a tier granted after the service was built can still be seen.
CheckupService& VantryAppDelegate::checkup() {
    if (!checkup_) {
        QPointer self(this);
        CheckupServiceParts parts;
        parts.checks = CheckRegistry::standard();
        parts.ledger = std::make_shared<FileCheckupLedgerStore>();
        // Read once per process: the hardware does not change under a run.
        parts.profileProvider = parts_.machineProfile ? parts_.machineProfile
                                                      : std::function<MachineProfile()>([] {
                                                            // A function-local static is filled on the first
                                                            // call and its initialisation is guarded by the
                                                            // language, so threads arriving together wait for
                                                            // one reading. The profile is read when first
                                                            // needed, not when the service is built.
                                                            static const MachineProfile profile =
                                                                MachineProfile::current(false);
                                                            return profile;
                                                        });
        // Once the delegate is gone the helper counts as not approved.
        parts.grantsProvider = [self] {
            // The scan scope does not hang on the delegate, so it is still read for real; only the
            // helper's half falls back to false.
            return self ? self->grantedTiers() : GrantedTiers{ScanScope::current().readsOtherAppData, false};
        };
        // The readers are passed as functions and not as values, so battery and thermal state are
        // read for the sample being taken, not when the service is built. The delegate is not
        // needed for this.
        parts.ledgerSample = [](Date date) {
            return CheckupService::sampleLedgerEntry(
                date, {[] { return BatteryHealthMirror::shared().smartBattery(); }, CheckRegistry::linuxThermalWarning});
        };
        checkup_ = std::make_unique<CheckupService>(std::move(parts));
    }
    return *checkup_;
}

// The widest of these accessors: building it also reaches the system services and the notch panel,
// while the permissions service is left until the first probe runs.
AppsService& VantryAppDelegate::apps() {
    if (!apps_) {
        QPointer self(this);
        AppsServiceParts parts;
        parts.apps = &model_->apps();
        parts.power = &model_->power();
        parts.fanDaemon = fanDaemon_.get();
        parts.motion = &motion_;
        parts.commands = parts_.commands;
        parts.packageState = PackageStateMemo::shared();
        parts.showToast = toastPresenter();
        // The privacy gate holds what may make the system ask until onboarding is over.
        parts.runProbe = [self](std::string label, std::function<QCoro::Task<>()> work) {
            // If the delegate is gone the work is never started, so a caller must not count on the
            // probe having run.
            if (self) self->permissions().funnel().runProbe(std::move(label), std::move(work));
        };
        parts.audit = audit_;
        parts.ledger = std::make_shared<AppLedgerStore>();
        parts.dockTiles = system().dockTiles();
        // Each begin must be matched by an end, also when a removal fails, or the batch stays open
        // in quit_. The end goes through the delegate's own endDestructiveBatch and not straight
        // to quit_, so any change to how a batch closes belongs there.
        parts.beginDestructiveBatch = [self] {
            if (self) self->quit_.beginBatch();
        };
        parts.endDestructiveBatch = [self] {
            if (self) self->endDestructiveBatch();
        };
        parts.refreshDiskSpace = [self] {
            if (self) self->calls().refreshDiskSpace();
        };
        parts.growTrashPrompt = [self](double gigabytes) {
            if (!self) return;
            DiskState& disk = self->model_->disk();
            // Adds to the amount already waiting and does not replace it; no amount counts as 0.
            // Removals of 1.5 GB and then 2 GB leave a prompt of 3.5 GB.
            disk.trash().setEmptyTrashPromptGB(disk.trash().emptyTrashPromptGB().value_or(0) + gigabytes);
        };
        // The panel at the top of the screen speaks first; the notification when it cannot.
        registerLeftoversAnnouncer(&notchPanel());
        // The service gets the address of the delegate's own member, with the notch panel already
        // registered in it. The member has to stay in place for as long as the service uses it.
        parts.announcer = &leftoversAnnouncers_;
        parts.looking = [self](const std::vector<LeftoversSubject>& subjects) {
            if (!self) return;
            // An empty list means that nobody is looking any more, which the delegate expects as
            // an absent value and not as a list without entries.
            if (subjects.empty()) {
                self->lookingAtLeftovers(std::nullopt);
            } else {
                self->lookingAtLeftovers(subjects);
            }
        };
        parts.artwork = parts_.ledgerArtwork;
        // Read when a removal asks, so a changed setting applies without building the service
        // again. Without a delegate the answer is false, the choice that is not permanent.
        parts.removalPermanent = [self] { return self && self->model_->settings().values().appRemovalPermanent; };
        // The dashboard may have to wait for its window actions, but the section is written to the
        // model at once, so the window finds it when it opens. With appsSection false the current
        // section stays.
        parts.showMainWindow = [self](bool appsSection) {
            if (!self) return;
            self->openWindow(VantryWindow::dashboard);
            if (appsSection) self->model_->navigate(DesktopSection::apps);
        };
        apps_ = std::make_unique<AppsService>(std::move(parts));
    }
    return *apps_;
}

// Unlike the other services here, several callbacks do without the delegate: the helper's status
// and the notification answers rest on objects captured by value.
PermissionsService& VantryAppDelegate::permissions() {
    if (!permissions_) {
        QPointer self(this);
        PermissionsServiceParts parts;
        parts.state = &model_->permissions();
        // Reads false once the delegate is gone, so nothing is held back for an onboarding that
        // can no longer finish.
        parts.needsOnboarding = [self] { return self && self->model_->needsOnboarding(); };
        parts.probes = std::make_shared<SystemPermissionProbes>();
        // The lambda keeps its own copy of the registration pointer and asks for the status on
        // each call, translated into the form the permissions service works with.
        parts.helperStatus = [registration = helperRegistration_] {
            return serviceManagementStatus(registration->status());
        };
        parts.requestInputMonitoring = &SystemPermissionProbes::requestInputMonitoring;
        // Whether a notification server answers; nothing else can be asked.
        std::shared_ptr<NotificationCenter> center = parts_.notifications ? parts_.notifications : systemNotificationCenter();
        // There are two answers and no undecided one: a server that can be reached counts as
        // authorised, anything else as denied. The answer can change during a session, for example
        // when a notification server starts later.
        parts.notificationSettings = [center] {
            return center->isAvailable() ? NotificationAuthorization::authorized : NotificationAuthorization::denied;
        };
        // No prompt exists: asking reads the bus again.
        parts.requestNotifications = [center] { return center->isAvailable(); };
        // The QPointer is handed on untested, because turnOnHelperOf tests it itself and still
        // returns a task the caller can await.
        parts.registerHelper = [self] { return turnOnHelperOf(self); };
        // Devices join with their service; Input Monitoring never reads granted here.
        parts.rescanProtected = [self] {
            // What a new permission opens up is read again by these three scans. They are
            // requested through calls(), so this callback does not build the disk service itself.
            if (!self) return;
            self->calls().scanDiskCategories();
            self->calls().scanDeveloperTools();
            self->calls().scanConfig();
        };
        parts.panes = &panes();
        parts.relaunch = [self] {
            if (self) self->relaunch();
        };
        // The timers come from the delegate, so the service uses the same set and does not create
        // its own.
        parts.timers = timers_;
        permissions_ = std::make_unique<PermissionsService>(std::move(parts));
    }
    return *permissions_;
}

}  // namespace vantry
