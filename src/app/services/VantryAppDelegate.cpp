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
    netUsageScanner_ =
        std::make_shared<NetworkUsageScanner>(std::shared_ptr<NstatNetworkSource>(NstatNetworkSource::open()));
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

const AppServices& VantryAppDelegate::services() {
    if (!services_) {
        AppServices built;
        built.memory = &memory();
        built.processes = &processes();
        built.disk = &disk();
        built.leftovers = &disk();
        built.trash = &disk();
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
