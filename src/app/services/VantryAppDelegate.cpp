#include "app/services/VantryAppDelegate.h"

#include "app/HangMarkerStore.h"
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
#include "shell/services/PermissionCoordinator.h"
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
#include "shell/PermissionProbes.h"
#include "running/services/RunningAppsReading.h"
#include "shell/services/AutopilotState.h"
#include "shell/services/PermissionProbing.h"
#include "shell/services/PermissionsService.h"
#include "shell/services/PermissionsState.h"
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
    if (!delegate) co_return;
    auto turning = delegate->fans().turnOnHelper();
    co_await turning;
}

QPointer<VantryAppDelegate>& currentDelegate() {
    static QPointer<VantryAppDelegate> delegate;
    return delegate;
}

// The autopilot fields the monitoring coordinator and the diagnosis read
// and write, over the model's autopilot state.
class AutopilotStateAccess final : public AutopilotAccess {
public:
    explicit AutopilotStateAccess(AutopilotState& state) : state_(state) {}
    AutopilotValues settings() const override { return state_.values(); }
    BuildPhase buildPhase() const override { return state_.buildPhase(); }
    void setBuildPhase(BuildPhase phase) override { state_.setBuildPhase(phase); }
    std::vector<AutopilotSweep> todaySweeps() const override { return state_.todaySweeps(); }
    void setTodaySweeps(std::vector<AutopilotSweep> sweeps) override { state_.setTodaySweeps(std::move(sweeps)); }
    void setFreedTodayGB(double gb) override { state_.setFreedTodayGB(gb); }

private:
    AutopilotState& state_;
};

PermissionStatus statusOf(HelperPermission permission) {
    switch (permission) {
        case HelperPermission::granted: return PermissionStatus::granted;
        case HelperPermission::denied: return PermissionStatus::denied;
        case HelperPermission::notDetermined: return PermissionStatus::notDetermined;
    }
    return PermissionStatus::notDetermined;
}

// The plain notices of other services, posted through the delegate.
class DelegateNotices final : public UserNotifying {
public:
    explicit DelegateNotices(VantryAppDelegate* delegate) : delegate_(delegate) {}
    void post(const QString& title, const QString& body, const QString& identifier) override {
        if (delegate_) delegate_->postNotification(title.toStdString(), body.toStdString(), identifier.toStdString());
    }
    // The posting discipline reads the notification server first; nothing else can be asked.
    void requestAuthorization() override {}
    bool isAvailable() const override { return delegate_ && delegate_->notificationCenter().isAvailable(); }

private:
    QPointer<VantryAppDelegate> delegate_;
};

}  // namespace

VantryAppDelegate::VantryAppDelegate(VantryAppDelegateParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    Q_ASSERT(parts_.application);
    model_ = new VantryModel(this);
    audit_ = parts_.audit ? parts_.audit : std::make_shared<AuditLog>();
    suspension_ = parts_.suspension ? parts_.suspension : std::make_shared<SuspensionManager>();
    localization_ = new LocalizationManager(LocalizationManager::shippedLocalizations(), this);
    helperRegistration_ = std::make_shared<SystemdHelperRegistration>(systemCommandRunner());
    fanDaemon_ = std::make_unique<FanDaemon>(HelperEndpoint{}, helperRegistration_);
    updater_ = std::make_unique<UpdaterController>();
    watchdog_ = std::make_shared<Watchdog>(30.0, 5.0);
    timers_ = parts_.timers ? parts_.timers : std::make_shared<EventLoopTimers>();
    scheduler_ = std::make_unique<PollingScheduler>(timers_);
    autopilotAccess_ = std::make_unique<AutopilotStateAccess>(model_->autopilot());
    // Traffic: the scanner over the kernel's socket counts (none when sock_diag
    // cannot be opened), the history with its file, the reverse lookups.
    netUsageScanner_ = std::make_shared<NetworkUsageScanner>(std::shared_ptr<NstatNetworkSource>(NstatNetworkSource::open()),
                                                             systemCommandRunner());
    networkHistory_ = std::make_shared<NetworkHistoryStore>();
    reverseDNS_ = std::make_shared<ReverseDNS>();
    calls_ = parts_.serviceCalls ? parts_.serviceCalls(*this) : std::make_unique<LiveServiceCalls>(*this);
    quitWait_.setSingleShot(true);
    connect(&quitWait_, &QTimer::timeout, this, &VantryAppDelegate::heldQuitTimedOut);
    currentDelegate() = this;
}

VantryAppDelegate::~VantryAppDelegate() {
    statusItemController_.reset();
    if (defaultsObserver_) stopObservingAllPreferenceDomains(defaultsObserver_);
    if (fanDaemon_) fanDaemon_->onInterruption = nullptr;
    // Services go before the shared objects they were given.
    services_.reset();
    quickTools_.reset();
    ask_.reset();
    docket_.reset();
    permissions_.reset();
    network_.reset();
    browsers_.reset();
    devices_.reset();
    ai_.reset();
    apps_.reset();
    clean_.reset();
    updates_.reset();
    maintenance_.reset();
    energy_.reset();
    fans_.reset();
    diagnose_.reset();
    processes_.reset();
    disk_.reset();
    monitors_.reset();
    monitoring_.reset();
    memory_.reset();
    calls_.reset();
    shortcuts_.reset();
    // The hang announcement ends with the stream.
    if (hangs_) hangs_->reports()->finish();
}

VantryAppDelegate* VantryAppDelegate::current() { return currentDelegate().data(); }

// MARK: - Lazy services

std::function<void(const std::string&, ToastStyle, std::optional<std::string>)> VantryAppDelegate::toastPresenter() {
    QPointer self(this);
    return [self](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
        if (self) self->model_->showToast(text, style, std::move(icon));
    };
}

MainThreadWatchdog& VantryAppDelegate::hangs() {
    if (!hangs_) {
        std::string version = appShortVersion();
        auto marker = HangMarkerStore::open(applicationSupportFolder(), version);
        if (!marker) launchLog_.error("The hang marker could not be opened; hangs are watched without it.");
        auto probe = std::make_shared<SystemPressureProbe>();
        hangs_ = std::make_unique<MainThreadWatchdog>(
            HangThresholds::standard(), std::make_shared<BreadcrumbRing>(),
            marker ? std::move(*marker) : nullptr, version, [probe] { return probe->sample(); });
    }
    return *hangs_;
}

MemoryService& VantryAppDelegate::memory() {
    if (!memory_) {
        QPointer self(this);
        std::weak_ptr<Watchdog> watchdog = watchdog_;
        MemoryServiceParts parts;
        parts.memory = &model_->memory();
        parts.process = &model_->process();
        parts.uiVisible = [self] { return self && self->isUIVisible(); };
        parts.menuBarNudge = [self] { return self && self->model_->settings().values().menuBarNudge; };
        parts.sustainedPressureAlerts = [self] {
            return self && self->model_->settings().values().sustainedPressureAlerts;
        };
        parts.autopilotEnabled = [self] { return self && self->model_->autopilot().enabled(); };
        parts.kernelLevel = [watchdog] {
            auto live = watchdog.lock();
            return live ? live->lastLevel() : MemoryPressureLevel::unknown;
        };
        parts.setRescueTargets = [watchdog](std::vector<RescueCandidate> candidates, bool allowed) {
            auto live = watchdog.lock();
            if (!live) return;
            std::vector<Watchdog::RescueTarget> targets;
            for (const auto& candidate : candidates) {
                targets.push_back({candidate.token.pid, candidate.token.startTime, candidate.footprintGB});
            }
            live->setRescueTargets(std::move(targets), allowed);
        };
        parts.defaults = PreferenceDomain::standard();
        parts.notificationsTick = [self] {
            if (self) self->evaluateMemoryAlerts();
        };
        parts.freeFlow = &freeFlow();
        memory_ = std::make_unique<MemoryService>(std::move(parts));
    }
    return *memory_;
}

FreeFlowController& VantryAppDelegate::freeFlow() {
    if (!freeFlow_) {
        QPointer self(this);
        FreeFlowControllerParts parts;
        parts.audit = audit_;
        parts.motion = &motion_;
        parts.freeNowText = [self] {
            if (!self) return std::string();
            const Snapshot& reading = self->model_->memory().snapshot();
            return reading.totalGB > 0 ? formatGB(reading.freeGB, 1) : std::string();
        };
        parts.freeCompleted = [self] {
            if (self) self->calls().refreshMemory(false);
        };
        parts.refreshDiskSizes = [self] {
            if (self) self->disk().remeasureCategories();
        };
        freeFlow_ = std::make_unique<FreeFlowController>(*model_, std::move(parts));
    }
    return *freeFlow_;
}

MonitoringCoordinator& VantryAppDelegate::monitoring() {
    if (!monitoring_) {
        QPointer self(this);
        MonitoringCoordinatorParts parts;
        parts.memory = &model_->memory();
        parts.process = &model_->process();
        parts.vitals = &model_->vitals();
        parts.desktopApp = sharedDesktopAppLookup();
        parts.noteFrontmost = [self](const std::string& bundlePath) {
            if (self && self->activationTracker_) self->activationTracker_->noteFrontmost(bundlePath);
        };
        parts.autopilot = autopilotAccess_.get();
        parts.audit = audit_;
        parts.suspension = suspension_;
        parts.scanner = std::make_shared<ProcessScanner>(std::make_shared<ProjectResolver>(10, 300.0));
        parts.orphans = std::make_shared<OrphanDetector>();
        parts.audio = std::make_shared<SystemAudioProcesses>();
        parts.vitalsSampler = std::make_shared<SystemVitals>();
        parts.afterVitalsSample = [self](const VitalsSnapshot& sample) {
            if (self) self->vitalsSampled(sample.netDownBps, sample.netUpBps);
        };
        parts.syncPausedOverlay = [self] {
            if (self) self->calls().syncPausedOverlay();
        };
        parts.stageRescueTargets = [self] {
            if (self) self->calls().stageRescueTargets();
        };
        parts.isDemoRunning = [self] { return self && self->diagnose().demoRunning(); };
        parts.popoverVisible = [self] { return self && self->model_->popoverVisible; };
        parts.mainWindowVisible = [self] { return self && self->model_->dashboardVisible; };
        parts.desktopSection = [self] { return self ? self->model_->desktopSection() : DesktopSection::dashboard; };
        parts.onOverviewPhase = [self] { return !self || self->model_->phase() == Phase::overview; };
        parts.showToast = [self](const std::string& text, ToastStyle style, const std::string& icon) {
            if (self) self->model_->showToast(text, style, icon.empty() ? std::nullopt : std::optional(icon));
        };
        // No input for a while reads as "not idle" when logind cannot tell.
        parts.idleSeconds = [] { return secondsSinceLastInput().value_or(0); };
        parts.commands = systemCommandRunner();
        parts.wifi = [] { return readWiFiDetails(); };
        parts.ownPid = ::getpid();
        parts.overview = &model_->overview();
        addOverviewSources(parts);
        parts.loadRestartReadings = [] { return RestartReadings::takeSaved(AppDefaults::store()); };
        monitoring_ = std::make_unique<MonitoringCoordinator>(std::move(parts));
    }
    return *monitoring_;
}

void VantryAppDelegate::addOverviewSources(MonitoringCoordinatorParts& parts) {
    if (!parts.commands) parts.commands = systemCommandRunner();
    // Linux answers the overview: logind's inhibitors hold the machine awake,
    // the journal keeps sleep and wake, the desktop's backup tool keeps the
    // last backup, apt and fwupd list the updates.
    auto inhibitors = []() -> std::optional<std::vector<SleepAssertions::Holder>> {
        auto holders = CheckupBusReaders::inhibitors(QDBusConnection::systemBus(), std::chrono::system_clock::now(),
                                                     CheckupBusReaders::sharedSightings());
        if (!holders) return std::nullopt;
        return *holders;
    };
    parts.sleepHolders = inhibitors;
    auto backupFailures = std::make_shared<RepeatingFailure>();
    parts.backup = [commands = parts.commands, backupFailures] {
        return BackupReading::read(*commands, *backupFailures);
    };
    JournalPowerLog::Parts journal;
    journal.runner = parts.commands;
    journal.inhibitors = inhibitors;
    parts.powerLog = std::make_shared<JournalPowerLog>(std::move(journal));
    LinuxSoftwareUpdates::Parts updates;
    updates.runner = parts.commands;
    updates.firmware = []() -> std::optional<std::vector<FirmwareUpgrade>> {
        auto upgrades = FirmwareUpdates::upgrades(QDBusConnection::systemBus());
        if (!upgrades) return std::nullopt;
        return *upgrades;
    };
    parts.updates = std::make_shared<LinuxSoftwareUpdates>(std::move(updates));
}

MonitorsService& VantryAppDelegate::monitors() {
    if (!monitors_) {
        QPointer self(this);
        auto switches = [self] {
            AlertingMonitors on;
            if (!self) return on;
            const auto& settings = self->model_->settings().values();
            on.backupAlerts = settings.backupAlerts;
            on.privacyAlerts = settings.privacyAlerts;
            on.bluetoothLowBattery = settings.bluetoothLowBatteryAlerts;
            on.autopilot = self->model_->autopilot().enabled();
            return on;
        };
        auto parts = MonitorsService::systemParts(std::move(switches));
        // The camera, microphone and battery notices go through the one posting discipline.
        parts.notifier = std::make_shared<DelegateNotices>(this);
        monitors_ = std::make_unique<MonitorsService>(std::move(parts));
    }
    return *monitors_;
}

ProcessService& VantryAppDelegate::processes() {
    if (!processes_) {
        QPointer self(this);
        ProcessServiceParts parts;
        parts.process = &model_->process();
        parts.memory = &model_->memory();
        parts.vitals = &model_->vitals();
        parts.suspension = suspension_;
        parts.audit = audit_;
        parts.showToast = toastPresenter();
        parts.pausedOverlay = parts_.pausedOverlay;
        parts.refreshAfterQuit = [self] {
            if (self) self->calls().refreshMemory(false);
        };
        processes_ = std::make_unique<ProcessService>(std::move(parts));
    }
    return *processes_;
}

void VantryAppDelegate::resumePausedApp(std::int32_t pid) {
    const auto paused = suspension_->paused();
    const auto found = paused.find(pid);
    if (found == paused.end()) return;
    processes().resumeApp(ProcessToken{pid, found->second});
}

DiagnoseService& VantryAppDelegate::diagnose() {
    if (!diagnose_) {
        DiagnoseServiceParts parts;
        parts.memory = &model_->memory();
        parts.autopilot = autopilotAccess_.get();
        diagnose_ = std::make_unique<DiagnoseService>(std::move(parts));
    }
    return *diagnose_;
}

DiskService& VantryAppDelegate::disk() {
    if (!disk_) {
        QPointer self(this);
        DiskServiceParts parts;
        parts.disk = &model_->disk();
        parts.diskScan = &model_->diskScan();
        parts.overview = &model_->overview();
        parts.settings = &model_->settings();
        parts.audit = audit_;
        parts.freeFlow = &freeFlow();
        parts.showToast = toastPresenter();
        parts.popoverIsShown = [self] { return self && self->model_->popoverVisible; };
        parts.refreshDiskSpace = [self] {
            if (self) self->calls().refreshDiskSpace();
        };
        parts.privilegedRemover = fanDaemon_.get();
        parts.helperApproved = [self] {
            return self && self->fanDaemon().status() == HelperRegistrationStatus::enabled;
        };
        // What the apps state knows when a leftovers look starts.
        parts.leftovers.appsFacts = [self] {
            LeftoverAppsFacts facts;
            if (!self) return facts;
            const AppsState& apps = self->model_->apps();
            for (const auto& app : apps.installed()) facts.installed.push_back({app.bundleId, app.name});
            for (const auto& record : apps.departed()) {
                facts.departed.push_back(
                    {record.bundlePath, record.identity.displayName, record.identity.bundleID, record.lastSeen});
            }
            facts.ledgerKeysByBundleID = apps.ledgerKeysByBundleID();
            facts.ledgerKeysByName = apps.ledgerNamesToKeys();
            return facts;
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
            const Places& places = Places::current();
            DiskServiceParts::DeveloperSurvey survey;
            survey.tools = scanDevTools(places.home(), places.systemRoot(), places.homebrewPrefixes(), directorySizeGB());
            survey.runtimes = AppsScanner::detectRuntimes(*commands);
            survey.globalPackages =
                GlobalPackages::list(*commands, [](std::string_view name) { return findCommand(name); });
            survey.graveyard =
                findNodeModules(*commands, nodeModulesRoots(places.home(), watched), 30, directorySizeGB());
            survey.segments = devStorageSegments(survey.tools, survey.graveyard, categories, usage.used, places,
                                                 directorySizeGB());
            return survey;
        };
        parts.publishGlobalPackages = [self](std::vector<GlobalPackage> packages) {
            if (self) self->model_->tools().setGlobalPackages(std::move(packages));
        };
        disk_ = std::make_unique<DiskService>(std::move(parts));
    }
    return *disk_;
}

FanService& VantryAppDelegate::fans() {
    if (!fans_) {
        QPointer self(this);
        FanServiceParts parts;
        parts.power = &model_->power();
        parts.daemon = fanDaemon_.get();
        parts.showToast = toastPresenter();
        parts.recordHelperPermission = [self](HelperPermission permission) {
            if (self) self->model_->permissions().record(PermissionID::privilegedHelper, statusOf(permission));
        };
        parts.helperDidBecomeReachable = [self] {
            if (self) self->helperDidBecomeReachable();
        };
        fans_ = std::make_unique<FanService>(std::move(parts));
    }
    return *fans_;
}

EnergyService& VantryAppDelegate::energy() {
    if (!energy_) {
        EnergyServiceParts parts;
        parts.power = &model_->power();
        parts.daemon = fanDaemon_.get();
        parts.showToast = toastPresenter();
        energy_ = std::make_unique<EnergyService>(std::move(parts));
    }
    return *energy_;
}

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

UpdateService& VantryAppDelegate::updates() {
    if (!updates_) updates_ = std::make_unique<UpdateService>(*updater_);
    return *updates_;
}

CleanService& VantryAppDelegate::clean() {
    if (!clean_) {
        QPointer self(this);
        CleanServiceParts parts;
        // What the last installed-apps scan found; until the first has
        // finished nothing is judged by a missing install.
        parts.installedBundleIDs = [self] {
            return self ? self->model_->apps().installedIdentities() : std::optional<std::set<std::string>>();
        };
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

GrantedTiers VantryAppDelegate::grantedTiers() const {
    return GrantedTiers{ScanScope::current().readsOtherAppData, model_->power().helperApproved()};
}

CheckupService& VantryAppDelegate::checkup() {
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
        // Once the delegate is gone the helper counts as not approved.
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

AppsService& VantryAppDelegate::apps() {
    if (!apps_) {
        QPointer self(this);
        AppsServiceParts parts;
        parts.apps = &model_->apps();
        parts.power = &model_->power();
        parts.fanDaemon = fanDaemon_.get();
        parts.motion = &motion_;
        parts.commands = parts_.commands;
        parts.showToast = toastPresenter();
        parts.noteAppleEventsOutcome = [self](const AppleEventsOutcome& outcome) {
            if (self) self->model_->permissions().recordAppleEvents(outcome);
        };
        // The privacy gate holds what may make the system ask until onboarding is over.
        parts.runProbe = [self](std::string label, std::function<QCoro::Task<>()> work) {
            if (self) self->permissions().funnel().runProbe(std::move(label), std::move(work));
        };
        parts.audit = audit_;
        parts.ledger = std::make_shared<AppLedgerStore>();
        parts.dockTiles = system().dockTiles();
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
            disk.setEmptyTrashPromptGB(disk.emptyTrashPromptGB().value_or(0) + gigabytes);
        };
        // The panel at the top of the screen speaks first; the notification when it cannot.
        registerLeftoversAnnouncer(&notchPanel());
        parts.announcer = &leftoversAnnouncers_;
        parts.looking = [self](const std::vector<LeftoversSubject>& subjects) {
            if (!self) return;
            if (subjects.empty()) {
                self->lookingAtLeftovers(std::nullopt);
            } else {
                self->lookingAtLeftovers(subjects);
            }
        };
        parts.artwork = parts_.ledgerArtwork;
        parts.removalPermanent = [self] { return self && self->model_->settings().values().appRemovalPermanent; };
        parts.showMainWindow = [self](bool appsSection) {
            if (!self) return;
            self->openWindow(VantryWindow::dashboard);
            if (appsSection) self->model_->navigate(DesktopSection::apps);
        };
        apps_ = std::make_unique<AppsService>(std::move(parts));
    }
    return *apps_;
}

PermissionsService& VantryAppDelegate::permissions() {
    if (!permissions_) {
        QPointer self(this);
        PermissionsServiceParts parts;
        parts.state = &model_->permissions();
        parts.needsOnboarding = [self] { return self && self->model_->needsOnboarding(); };
        parts.probes = std::make_shared<SystemPermissionProbes>();
        parts.helperStatus = [registration = helperRegistration_] {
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
        parts.registerHelper = [self] { return turnOnHelperOf(self); };
        // Devices join with their service; Input Monitoring never reads granted here.
        parts.rescanProtected = [self] {
            if (!self) return;
            self->calls().scanDiskCategories();
            self->calls().scanDeveloperTools();
            self->calls().scanConfig();
        };
        parts.panes = &panes();
        parts.relaunch = [self] {
            if (self) self->relaunch();
        };
        parts.timers = timers_;
        permissions_ = std::make_unique<PermissionsService>(std::move(parts));
    }
    return *permissions_;
}

NotchPanelController& VantryAppDelegate::notchPanel() {
    if (!notchPanel_) {
        QPointer self(this);
        NotchPanelParts parts;
        parts.settings = &model_->settings();
        parts.popoverVisible = [self] { return self && self->model_->popoverVisible; };
        parts.act = [self](const std::vector<std::string>& ids) {
            if (self) self->calls().openLeftoversReview(ids);
        };
        parts.openFullDiskAccess = [self] {
            if (self) self->permissions().openSettings(PermissionID::fullDiskAccess);
        };
        parts.wavedAway = [self](const std::vector<std::string>& ids) {
            if (self) self->apps().answerLeftovers(ids, LeftoversAnswerKind::wavedAway);
        };
        parts.moveLeftovers = [self](const NotchLeftoversCommit& commit,
                                     std::function<void(const NotchLeftoversReceipt&)> done) {
            if (self) self->calls().moveNotchLeftovers(commit, std::move(done));
        };
        if (parts_.notchWindow) parts.window = parts_.notchWindow();
        parts.timers = parts_.timers;
        parts.readFocus = notchFocusReader(parts_.commands ? parts_.commands : systemCommandRunner());
        parts.language = [self] {
            return self && self->localization().selection() ? *self->localization().selection() : std::string();
        };
        notchPanel_ = std::make_unique<NotchPanelController>(std::move(parts));
    }
    return *notchPanel_;
}

void VantryAppDelegate::lookingAtLeftovers(const std::optional<std::vector<LeftoversSubject>>& subjects) {
    if (subjects) notchPanel().look(*subjects);
    else notchPanel().lookEnded();
}

DocketService& VantryAppDelegate::docket() {
    if (!docket_) {
        QPointer self(this);
        VantryModel& model = *model_;
        DocketSources sources;
        sources.vitals = &model.vitals();
        // The microphone is read only where a quick tools service can switch
        // it back on; the app has none yet, so that task stays absent.
        sources.quickTools = nullptr;
        sources.memory = &model.memory();
        sources.process = &model.process();
        sources.overview = &model.overview();
        sources.apps = &model.apps();
        sources.power = &model.power();
        sources.settings = &model.settings();
        sources.clean = &clean();
        sources.cleanSignals = &clean();
        sources.readsOtherAppData = [] { return ScanScope::current().readsOtherAppData; };
        sources.canOpenSettingsPane = [](SettingsPane pane) { return SettingsPaneOpener::shared().canOpen(pane); };
        DocketReach reach;
        reach.navigate = [self](DesktopSection section) {
            if (self) self->model_->navigate(section);
        };
        reach.showMemoryRescue = [self] {
            if (self) self->model_->setShowMemoryRescue(true);
        };
        reach.clean = &clean();
        reach.processes = &processes();
        reach.memory = &memory();
        reach.apps = &model.apps();
        reach.openFullDiskAccessSettings = [self] {
            if (self) self->permissions().openSettings(PermissionID::fullDiskAccess);
        };
        // The panes open through the shell: nothing once it is gone.
        reach.openSettingsPane = [self](SettingsPane pane) {
            return self && SettingsPaneOpener::shared().open(pane);
        };
        // The ask field comes forward; a ready model is warmed and suggests.
        // Without a model the Ask page says why, rather than the button doing nothing.
        reach.focusAsk = [self] {
            if (!self) return;
            AskService& ask = self->ask();
            if (self->model_->ask().availability() != AskAvailability::ready) {
                self->model_->navigate(DesktopSection::ask);
                return;
            }
            ask.requestFocus();
            if (AskEngineDriving* engine = ask.makeEngine()) engine->prewarm();
            ask.refreshSuggestions();
        };
        docket_ = std::make_unique<DocketService>(model.docket(), std::move(sources), std::move(reach));
    }
    return *docket_;
}

NetworkService& VantryAppDelegate::network() {
    if (!network_) {
        QPointer self(this);
        NetworkServiceParts parts;
        parts.network = &model_->network();
        parts.process = &model_->process();
        parts.audit = audit_;
        parts.scanner = netUsageScanner_;
        parts.history = networkHistory_;
        parts.reverseDNS = reverseDNS_;
        // No helper client: the app lists sockets from the kernel's tables.
        parts.fanDaemon = nullptr;
        parts.desktopApp = sharedDesktopAppLookup();
        parts.dashboardVisible = [self] { return self && self->model_->dashboardVisible; };
        parts.desktopSection = [self] { return self ? self->model_->desktopSection() : DesktopSection::dashboard; };
        parts.features = [self] { return self ? self->model_->settings().features() : std::set<FeatureFlag>{}; };
        parts.showToast = toastPresenter();
        network_ = std::make_unique<NetworkService>(std::move(parts));
    }
    return *network_;
}

AskService& VantryAppDelegate::ask() {
    if (!ask_) {
        QPointer self(this);
        AskServiceParts parts;
        parts.state = &model_->ask();
        VantryModel* model = model_;
        parts.readingInputs = [model] {
            AskReadingInputs in;
            in.vitals = model->vitals().now();
            in.memory = model->memory().snapshot();
            in.swapRateMBs = model->memory().swapRateMBs();
            in.rankings = model->process().rankings();
            in.cleanableGB = model->disk().cleanableGB();
            in.startupItems = model->apps().startupItems();
            in.backgroundServices = model->apps().backgroundServices();
            in.usage = model->network().usage();
            in.sockets = model->network().sockets();
            in.features = model->settings().features();
            in.computerName = computerName();
            return in;
        };
        parts.currentSection = [model] { return model->desktopSection(); };
        parts.navigate = [model](DesktopSection section) { model->navigate(section); };
        parts.firstName = [] { return accountOwnerFirstName(); };
        parts.openURL = [](const std::string& address) {
            return openWorkspaceURL(QUrl(QString::fromStdString(address), QUrl::StrictMode));
        };
        ask_ = std::make_unique<AskService>(std::move(parts));
    }
    return *ask_;
}

FeedbackService& VantryAppDelegate::feedback() {
    if (!feedback_) {
        QPointer self(this);
        FeedbackService::Hooks hooks;
        hooks.isShown = [self] { return self && self->model_->showFeedback(); };
        hooks.setShown = [self](bool shown) {
            if (self) self->model_->setShowFeedback(shown);
        };
        hooks.openWindow = [self] {
            if (self) self->openWindow(VantryWindow::dashboard);
        };
        hooks.showToast = [self](const std::string& text, ToastStyle style, const std::string& symbol) {
            if (self) self->model_->showToast(text, style, symbol);
        };
        hooks.grantedPermissions = [self] {
            std::vector<std::string> granted;
            if (!self) return granted;
            const PermissionsState& permissions = self->model_->permissions();
            for (std::size_t index = 0; index < RawNames<PermissionID>::names.size(); ++index) {
                const auto id = static_cast<PermissionID>(index);
                if (permissions.known().contains(id) && permissions.status(id) == PermissionStatus::granted) {
                    granted.emplace_back(rawValue(id));
                }
            }
            return granted;
        };
        hooks.openURL = [](const std::string& url) {
            return openWorkspaceURL(QUrl(QString::fromStdString(url), QUrl::StrictMode));
        };
        hooks.copyText = [](const std::string& text) { copyPlainText(text); };
        const FeedbackRelayEndpoint endpoint = FeedbackRelayEndpoint::fromBuild();
        feedback_ = std::make_unique<FeedbackService>(
            model_->feedback(), motion(), FeedbackCrashFinder::standard(parts_.commands ? parts_.commands : systemCommandRunner()),
            endpoint, std::make_shared<FeedbackClient>(endpoint.url), std::move(hooks));
    }
    return *feedback_;
}

SystemServices& VantryAppDelegate::system() {
    if (!system_) {
        SystemServices::Parts parts;
        parts.commands = parts_.commands;
        system_ = std::make_unique<SystemServices>(std::move(parts));
    }
    return *system_;
}

BrowserInventoryService& VantryAppDelegate::browsers() {
    if (!browsers_) {
        browsers_ = std::make_unique<BrowserInventoryService>(BrowserInventoryService::standardParts(model_->browsers()));
    }
    return *browsers_;
}

AIService& VantryAppDelegate::ai() {
    if (!ai_) {
        QPointer self(this);
        AIServiceParts parts;
        parts.state = &model_->ai();
        parts.audit = audit_.get();
        parts.commands = parts_.commands;
        // Read when an action starts, on the main thread.
        parts.removalPermanent = [self] { return self && self->model_->settings().values().cacheRemovalPermanent; };
        parts.showToast = toastPresenter();
        ai_ = std::make_unique<AIService>(std::move(parts));
    }
    return *ai_;
}

void VantryAppDelegate::vitalsSampled(double netDownBps, double netUpBps) {
    networkHistory_->recordGlobal(std::chrono::system_clock::now(), netDownBps, netUpBps);
}

DevicesService& VantryAppDelegate::devices() {
    if (!devices_) devices_ = std::make_unique<DevicesService>(DevicesServiceParts::standard(model_->devices(), toastPresenter()));
    return *devices_;
}

ToolsService& VantryAppDelegate::tools() {
    if (!tools_) {
        ToolsServiceParts parts;
        parts.tools = &model_->tools();
        parts.commands = parts_.commands;
        parts.showToast = toastPresenter();
        parts.audit = audit_.get();
        QPointer self(this);
        parts.rescanDevSpace = [self] {
            if (self) self->calls().scanDeveloperTools();
        };
        tools_ = std::make_unique<ToolsService>(std::move(parts));
    }
    return *tools_;
}

namespace {

QCoro::Task<std::vector<MaintenanceResult>> helperMaintenance(QPointer<FanDaemon> daemon, std::vector<std::string> ids,
                                                              double timeoutSeconds) {
    if (!daemon) co_return {};
    auto asking = daemon->runMaintenanceAsync(std::move(ids), timeoutSeconds);
    co_return co_await asking;
}

}  // namespace

QuickToolsService& VantryAppDelegate::quickTools() {
    if (!quickTools_) {
        QPointer self(this);
        QuickToolsServiceParts parts;
        parts.state = &model_->quickTools();
        parts.showToast = toastPresenter();
        parts.postNotification = [self](const std::string& title, const std::string& body, const std::string& id) {
            if (self) self->postNotification(title, body, id);
        };
        parts.awakeReminders = [self] { return self && self->model_->settings().values().awakeReminders; };
        parts.tweaks = &system().tweaks();
        parts.finder = &system().finder();
        parts.family = system().family();
        parts.helperApproved = [self] {
            return self && self->fanDaemon().status() == HelperRegistrationStatus::enabled;
        };
        parts.runHelperTasks = [self](std::vector<std::string> ids, double timeoutSeconds) {
            return helperMaintenance(self ? QPointer<FanDaemon>(&self->fanDaemon()) : nullptr, std::move(ids),
                                     timeoutSeconds);
        };
        parts.commands = parts_.commands;
        parts.launcher = parts_.awakeLauncher;
        quickTools_ = std::make_unique<QuickToolsService>(std::move(parts));
    }
    return *quickTools_;
}

const AppServices& VantryAppDelegate::services() {
    if (!services_) {
        AppServices built;
        built.memory = &memory();
        built.processes = &processes();
        built.disk = &disk();
        built.apps = &apps();
        built.maintenance = &maintenance();
        built.fans = &fans();
        built.permissions = &permissions();
        built.energy = &energy();
        built.updates = &updates();
        built.diagnose = &diagnose();
        built.clean = &clean();
        built.checkup = &checkup();
        built.docket = &docket();
        built.network = &network();
        built.feedback = &feedback();
        built.ask = &ask();
        built.systemTweaks = &system().tweaks();
        built.keyboardSettings = &system().keyboard();
        built.dockSettings = &system().dock();
        built.finderSettings = &system().finder();
        built.dialogSettings = &system().dialogs();
        built.screenshots = &system().screenshots();
        built.browsers = &browsers();
        built.devices = &devices();
        built.ai = &ai();
        built.tools = &tools();
        built.quickTools = &quickTools();
        built.shell = this;
        services_ = built;
    }
    return *services_;
}

// MARK: - Breadcrumbs

void VantryAppDelegate::recordBreadcrumb(Breadcrumb::Kind kind, Breadcrumb::Subject subject) {
    if (!didStartUp_) return;
    hangs().crumbs().record(kind, subject);
}

// MARK: - Polling jobs

bool VantryAppDelegate::isUIVisible() const { return model_->popoverVisible || model_->dashboardVisible; }

std::function<void()> VantryAppDelegate::tickFor(PollingJobID job) {
    QPointer self(this);
    auto call = [self](auto action) {
        return [self, action] {
            if (self) action(self->calls());
        };
    };
    switch (job) {
        case PollingJobID::heartbeat: return call([](ServiceCalls& c) { c.heartbeat(); });
        case PollingJobID::memory: return call([](ServiceCalls& c) { c.refreshMemory(false); });
        case PollingJobID::sensors: return call([](ServiceCalls& c) { c.sensorsTick(); });
        case PollingJobID::process: return call([](ServiceCalls& c) { c.scanProcesses(QualityOfService::utility); });
        case PollingJobID::vitals: return call([](ServiceCalls& c) { c.vitalsTick(); });
        case PollingJobID::monitors: return call([](ServiceCalls& c) { c.monitorsTick(); });
        case PollingJobID::overview: return call([](ServiceCalls& c) { c.overviewTick(); });
        case PollingJobID::overviewSlow: return call([](ServiceCalls& c) { c.overviewSlowTick(); });
        case PollingJobID::bin: return call([](ServiceCalls& c) { c.binTick(); });
        case PollingJobID::network:
            return call([](ServiceCalls& c) {
                if (c.networkShouldPoll()) c.refreshNetworkSockets();
            });
        case PollingJobID::networkUsage:
            return call([](ServiceCalls& c) {
                if (c.networkShouldPoll()) c.refreshNetworkUsage();
            });
        case PollingJobID::devices: return call([](ServiceCalls& c) { c.scanDevices(); });
    }
    return {};
}

void VantryAppDelegate::scheduleJobs() {
    QPointer self(this);
    scheduler_->isUIVisible = [self] { return self && self->isUIVisible(); };
    std::vector<PollingScheduler::Job> jobs;
    for (const auto& entry : kPollingJobTable) {
        auto tick = tickFor(entry.id);
        if (!tick) continue;
        jobs.push_back({std::string(entry.name), entry.interval, entry.tolerance, entry.hiddenStride, entry.firesAtLaunch,
                        entry.launchDelay, std::move(tick)});
    }
    scheduler_->start(std::move(jobs));
}

}  // namespace vantry
