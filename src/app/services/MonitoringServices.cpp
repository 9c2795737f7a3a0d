/*
 * Builds the monitoring services on first use and wires them to the shared model, to one another
 * and to the callbacks the owner supplied. The accessors follow one pattern: if the pointer is
 * empty, fill a parts structure, move it into a new service and keep that; later calls return the
 * same object. Services reach back through small callbacks instead of knowing this class, and some
 * accessors call others, so asking for one service may build a second. The autopilot adapter is
 * the exception: it is made in the constructor, because two services are handed a plain pointer to
 * it.
 */
#include "app/services/MonitoringServices.h"

#include "app/HangMarkerStore.h"
#include "app/services/AutopilotState.h"
#include "app/services/FreeFlowController.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/services/PermissionsState.h"
#include "app/services/ServiceCalls.h"
#include "app/services/VantryModel.h"
#include "apps/BuildActivity.h"
#include "apps/PackageStateMemo.h"
#include "apps/services/AppDisappearanceWatcher.h"
#include "checkup/services/CheckupBusReaders.h"
#include "feedback/BreadcrumbRing.h"
#include "helper/services/EnergyService.h"
#include "helper/services/FanService.h"
#include "model/AppDefaults.h"
#include "model/BundleInfo.h"
#include "model/services/SettingsState.h"
#include "monitoring/OrphanDetector.h"
#include "monitoring/RestartReceipt.h"
#include "monitoring/services/DiagnoseService.h"
#include "monitoring/services/MemoryService.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/MonitorsService.h"
#include "monitoring/services/NetworkPathFollow.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "overview/BackupReading.h"
#include "overview/LinuxSoftwareUpdates.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/services/OverviewState.h"
#include "platform/CommandRunner.h"
#include "platform/OwnFolders.h"
#include "platform/PackageFolders.h"
#include "platform/PreferenceDomain.h"
#include "platform/SystemRoot.h"
#include "platform/qt/FirmwareUpdates.h"
#include "platform/qt/UserIdleTime.h"
#include "processes/ProcessScanner.h"
#include "processes/ProjectResolver.h"
#include "processes/services/ProcessService.h"
#include "running/services/RunningAppsReading.h"
#include "system/AudioProcesses.h"
#include "system/JournalPowerLog.h"
#include "system/SystemPressureProbe.h"
#include "system/SystemVitals.h"
#include "system/WiFi.h"
#include "system/services/Watchdog.h"
#include "ui/ValueFormatting.h"

#include <QDBusConnection>

#include <unistd.h>

namespace vantry {

namespace {

// The switch has no default, so a compiler can warn when a new permission is added. The return
// after it covers a value outside the enumeration and reads it as not determined.
PermissionStatus statusOf(HelperPermission permission) {
    switch (permission) {
        case HelperPermission::granted: return PermissionStatus::granted;
        case HelperPermission::denied: return PermissionStatus::denied;
        case HelperPermission::notDetermined: return PermissionStatus::notDetermined;
    }
    return PermissionStatus::notDetermined;
}

// The autopilot fields the monitoring coordinator and the diagnosis read
// and write, over the model's autopilot state.
class AutopilotStateAccess final : public AutopilotAccess {
public:
    // Keeps a reference, not a copy: reads see the current state and writes land in the model,
    // which must outlive this adapter.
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

// The references are taken from parts_ after the move, so parts_ must be initialised before them.
// The model and the calls must not be null, as both are dereferenced here.
MonitoringServices::MonitoringServices(MonitoringServicesParts parts)
    : parts_(std::move(parts)),
      model_(*parts_.model),
      calls_(*parts_.calls),
      autopilot_(std::make_unique<AutopilotStateAccess>(model_.autopilot())) {}

MonitoringServices::~MonitoringServices() { releaseServices(); }

// Drops the services in a fixed order, with memory last. The free flow controller is not released
// here, so the plain pointer the memory service holds to it stays valid while that service is
// destroyed. An accessor called afterwards finds its pointer empty and builds a new service.
void MonitoringServices::releaseServices() {
    energy_.reset();
    fans_.reset();
    diagnose_.reset();
    processes_.reset();
    monitors_.reset();
    monitoring_.reset();
    memory_.reset();
}

// Returns the watchdog without starting it; ticking begins only when the caller calls start().
MainThreadWatchdog& MonitoringServices::hangs() {
    if (!hangs_) {
        std::string version = appShortVersion();
        auto marker = HangMarkerStore::open(applicationSupportFolder(), version);
        // A marker that cannot be opened is not fatal: the watchdog gets a null one and skips its
        // marker writes. Recovered hangs are still logged and published, but a hang the run dies
        // in leaves no record for the next launch.
        if (!marker) launchLog_.error("The hang marker could not be opened; hangs are watched without it.");
        // The probe is shared because a std::function must be copyable; the callback's copy keeps
        // it alive as long as the watchdog. It is sampled by start() on the calling thread and
        // after that by the ticking thread.
        auto probe = std::make_shared<SystemPressureProbe>();
        hangs_ = std::make_unique<MainThreadWatchdog>(
            HangThresholds::standard(), std::make_shared<BreadcrumbRing>(),
            marker ? std::move(*marker) : nullptr, version, [probe] { return probe->sample(); });
    }
    return *hangs_;
}

MemoryService& MonitoringServices::memory() {
    if (!memory_) {
        // QPointer turns null once this object is destroyed, so a callback that outlives it falls
        // back to a harmless answer such as false or an empty value. The same guard is used in the
        // accessors below.
        QPointer self(this);
        // Held weakly so that the memory service does not keep the watchdog alive. Once it is
        // gone, the kernel level reads as unknown and rescue targets are dropped.
        std::weak_ptr<Watchdog> watchdog = parts_.watchdog;
        MemoryServiceParts parts;
        parts.memory = &model_.memory();
        parts.process = &model_.process();
        parts.uiVisible = [self] { return self && self->parts_.uiVisible(); };
        parts.menuBarNudge = [self] { return self && self->model_.settings().values().menuBarNudge; };
        parts.sustainedPressureAlerts = [self] {
            return self && self->model_.settings().values().sustainedPressureAlerts;
        };
        parts.autopilotEnabled = [self] { return self && self->model_.autopilot().enabled(); };
        parts.kernelLevel = [watchdog] {
            auto live = watchdog.lock();
            return live ? live->lastLevel() : MemoryPressureLevel::unknown;
        };
        parts.setRescueTargets = [watchdog](std::vector<RescueCandidate> candidates, bool allowed) {
            auto live = watchdog.lock();
            if (!live) return;
            std::vector<Watchdog::RescueTarget> targets;
            for (const auto& candidate : candidates) {
                // The start time travels with the pid because the system reuses pids; the two
                // together tell one process from a later one with the same number.
                targets.push_back({candidate.token.pid, candidate.token.startTime, candidate.footprintGB});
            }
            live->setRescueTargets(std::move(targets), allowed);
        };
        parts.defaults = PreferenceDomain::standard();
        parts.notificationsTick = [self] {
            if (self) self->parts_.evaluateMemoryAlerts();
        };
        parts.runningApps = [self] {
            if (!self) return RunningAppsNow{};
            const ProcessState& process = self->model_.process();
            // The shared pointer is kept in a local so that the scan lives until the call below,
            // which takes it as a plain pointer, has returned. That pointer is null when there is
            // no scan.
            const auto scan = process.sharedSnapshot();
            return runningAppsNow(runningApps(process, std::chrono::system_clock::now()), scan.get());
        };
        // This builds the free flow controller if it does not exist yet. The memory service gets
        // only a plain pointer, and ownership stays here.
        parts.freeFlow = &freeFlow();
        memory_ = std::make_unique<MemoryService>(std::move(parts));
    }
    return *memory_;
}

FreeFlowController& MonitoringServices::freeFlow() {
    if (!freeFlow_) {
        QPointer self(this);
        FreeFlowControllerParts parts;
        parts.audit = parts_.audit;
        parts.motion = parts_.motion;
        parts.freeNowText = [self] {
            if (!self) return std::string();
            const Snapshot& reading = self->model_.memory().snapshot();
            // A total of zero means there is no memory reading yet, so the text is left empty
            // instead of showing a free size of zero.
            return reading.totalGB > 0 ? formatSizeGB(reading.freeGB) : std::string();
        };
        // After memory has been freed, the reading is refreshed through the shared calls, the same
        // route the process service uses after a quit.
        parts.freeCompleted = [self] {
            if (self) self->calls_.refreshMemory(false);
        };
        parts.refreshDiskSizes = [self] {
            if (self) self->parts_.remeasureDisk();
        };
        freeFlow_ = std::make_unique<FreeFlowController>(model_, std::move(parts));
    }
    return *freeFlow_;
}

MonitoringCoordinator& MonitoringServices::monitoring() {
    if (!monitoring_) {
        QPointer self(this);
        MonitoringCoordinatorParts parts;
        parts.memory = &model_.memory();
        parts.process = &model_.process();
        parts.vitals = &model_.vitals();
        parts.desktopApp = sharedDesktopAppLookup();
        // The running apps by name, for the awake history's holders.
        parts.runningAppNames = [self] {
            std::map<std::string, std::string> names;
            if (!self) return names;
            for (const auto& app : runningApps(self->model_.process(), std::chrono::system_clock::now())) {
                // emplace keeps the first entry, so of two running apps with the same name the one
                // listed first supplies the path.
                names.emplace(app.name, app.bundlePath);
            }
            return names;
        };
        parts.noteFront = [self](const std::optional<std::string>& bundlePath) {
            // This callback may be left unset by the owner, so it is tested before the call;
            // calling an empty std::function would throw.
            if (self && self->parts_.noteFront) self->parts_.noteFront(bundlePath);
        };
        // The coordinator and the diagnosis get the same adapter, so a sweep one of them writes is
        // seen by the other.
        parts.autopilot = autopilot_.get();
        parts.audit = parts_.audit;
        parts.suspension = parts_.suspension;
        parts.scanner = std::make_shared<ProcessScanner>(std::make_shared<ProjectResolver>(10, 300.0));
        parts.orphans = std::make_shared<OrphanDetector>();
        parts.vitalsSampler = std::make_shared<SystemVitals>();
        parts.afterVitalsSample = [self](const VitalsSnapshot& sample) {
            if (self) self->parts_.vitalsSampled(sample.netDownBps, sample.netUpBps);
        };
        parts.syncPausedOverlay = [self] {
            if (self) self->calls_.syncPausedOverlay();
        };
        parts.stageRescueTargets = [self] {
            if (self) self->calls_.stageRescueTargets();
        };
        // Asking this builds the diagnosis service if nothing has needed it before.
        parts.isDemoRunning = [self] { return self && self->diagnose().demoRunning(); };
        parts.popoverVisible = [self] { return self && self->model_.popoverVisible; };
        parts.mainWindowVisible = [self] { return self && self->model_.dashboardVisible; };
        parts.desktopSection = [self] { return self ? self->model_.desktopSection() : DesktopSection::dashboard; };
        // The fallback here is true, unlike the visibility callbacks above: with this object gone,
        // the phase counts as overview.
        parts.onOverviewPhase = [self] { return !self || self->model_.phase() == Phase::overview; };
        parts.showToast = [self](const std::string& text, ToastStyle style, const std::string& icon) {
            // The coordinator passes an empty string for no icon, while the model expects nullopt,
            // so the one is turned into the other.
            if (self) self->model_.showToast(text, style, icon.empty() ? std::nullopt : std::optional(icon));
        };
        // No input for a while reads as "not idle" when logind cannot tell.
        parts.idleSeconds = [] { return secondsSinceLastInput().value_or(0); };
        parts.storeRestartReceipt = [self](ActReceipt receipt, Date at) {
            if (self) self->model_.overviewCards().stamp(std::move(receipt), BentoWidget::restart, at);
        };
        // Settled before the lines below, which copy the runner into the build check and the audio
        // reader. Set later, those copies would be empty and the build check would dereference
        // null.
        parts.commands = parts_.commands ? parts_.commands : systemCommandRunner();
        // A build tool among the scan's processes (ps without a scan); off the main thread.
        parts.buildActive = [runner = parts.commands](const std::optional<ProcessSnapshot>& scan) {
            return isBuildRunning(scan ? &*scan : nullptr, *runner);
        };
        parts.audio = std::make_shared<SystemAudioProcesses>(parts.commands);
        parts.wifi = [] { return readWiFiDetails(); };
        parts.ownPid = ::getpid();
        parts.overview = &model_.overview();
        addOverviewSources(parts);
        parts.loadRestartReadings = [] { return RestartReadings::takeSaved(AppDefaults::store()); };
        // A second reference is taken before parts is moved away; the network path follower below
        // needs the same sampler the coordinator uses.
        auto sampler = parts.vitalsSampler;
        monitoring_ = std::make_unique<MonitoringCoordinator>(std::move(parts));
        // The coordinator is the receiver, so Qt drops this connection when the coordinator is
        // released, and one built later connects afresh.
        QObject::connect(&model_.overview(), &OverviewState::awakeAsked, monitoring_.get(),
                         &MonitoringCoordinator::readAwakeAgain);
        followNetworkPath(*monitoring_, std::move(sampler), model_.vitals());
    }
    return *monitoring_;
}

void MonitoringServices::addOverviewSources(MonitoringCoordinatorParts& parts) {
    // Fills in the runner when the caller has not, because the journal and the update reader below
    // both copy it.
    if (!parts.commands) parts.commands = systemCommandRunner();
    // Linux answers the overview: logind's inhibitors hold the machine awake,
    // the journal keeps sleep and wake, the desktop's backup tool keeps the
    // last backup, apt and fwupd list the updates.
    auto inhibitors = []() -> std::optional<std::vector<SleepAssertions::Holder>> {
        auto holders = CheckupBusReaders::inhibitors(QDBusConnection::systemBus(), std::chrono::system_clock::now(),
                                                     CheckupBusReaders::sharedSightings());
        // A failed read becomes nullopt, which stays distinct from an empty list: the first says
        // the holders are unknown, the second that nothing holds the machine awake. The lambda
        // captures nothing, so the same one can serve both the holders and the power log.
        if (!holders) return std::nullopt;
        return *holders;
    };
    parts.sleepHolders = inhibitors;
    // The one backup reading the Checkup's Backups check reads too.
    parts.backup = []() -> std::optional<BackupAnswer> {
        auto facts = BackupReading::Shared::system().current();
        // Without a reading the answer is nullopt, so a missing result is not mistaken for a
        // backup status.
        if (!facts) return std::nullopt;
        return BackupAnswer{facts->status, facts->tool};
    };
    JournalPowerLog::Parts journal;
    journal.runner = parts.commands;
    journal.inhibitors = inhibitors;
    parts.powerLog = std::make_shared<JournalPowerLog>(std::move(journal));
    LinuxSoftwareUpdates::Parts updates;
    updates.runner = parts.commands;
    updates.packageState = PackageStateMemo::shared();
    // The bus is asked when the callback runs, not while the parts are put together. As with the
    // inhibitors, a failed query gives nullopt and an empty list means no firmware upgrades.
    updates.firmware = []() -> std::optional<std::vector<FirmwareUpgrade>> {
        auto upgrades = FirmwareUpdates::upgrades(QDBusConnection::systemBus());
        if (!upgrades) return std::nullopt;
        return *upgrades;
    };
    parts.updates = std::make_shared<LinuxSoftwareUpdates>(std::move(updates));
    // The updates follow apt's lists and dpkg's status the way the installed
    // list follows the applications folders: one delivery per package run.
    auto packageState = std::make_shared<AppDisappearanceWatcher>();
    // The same folder is used twice: as the one that tells when a package run is under way, and as
    // one of the two watched folders.
    const std::string admin = AppDisappearanceWatcher::systemAdminFolder();
    packageState->holdDuringPackageRuns(admin);
    parts.packageStateWatch = std::move(packageState);
    parts.packageStateFolders = {aptListsFolder(), admin};
}

MonitorsService& MonitoringServices::monitors() {
    if (!monitors_) {
        QPointer self(this);
        // The switches are read from the settings at each call, so a change by the user counts
        // without rebuilding the service. With this object gone, a default-constructed set is
        // returned.
        auto switches = [self] {
            AlertingMonitors on;
            if (!self) return on;
            const auto& settings = self->model_.settings().values();
            on.backupAlerts = settings.backupAlerts;
            on.privacyAlerts = settings.privacyAlerts;
            on.bluetoothLowBattery = settings.bluetoothLowBatteryAlerts;
            on.autopilot = self->model_.autopilot().enabled();
            return on;
        };
        // Starts from the system's own parts and then replaces only the notifier, so this
        // assignment has to come after it.
        auto parts = MonitorsService::systemParts(std::move(switches));
        // The camera, microphone and battery notices go through the one posting discipline.
        parts.notifier = parts_.notices;
        monitors_ = std::make_unique<MonitorsService>(std::move(parts));
    }
    return *monitors_;
}

ProcessService& MonitoringServices::processes() {
    if (!processes_) {
        QPointer self(this);
        ProcessServiceParts parts;
        parts.process = &model_.process();
        parts.memory = &model_.memory();
        parts.vitals = &model_.vitals();
        parts.suspension = parts_.suspension;
        parts.audit = parts_.audit;
        // Toasts go straight to the owner's callback here, while the monitoring coordinator's pass
        // through the model.
        parts.showToast = parts_.showToast;
        parts.pausedOverlay = parts_.pausedOverlay;
        parts.desktopApp = sharedDesktopAppLookup();
        parts.setReceipt = [self](const ActReceipt& receipt, BentoWidget widget, Date at) {
            if (self) self->model_.overviewCards().stamp(receipt, widget, at);
        };
        parts.refreshAfterQuit = [self] {
            // Quitting a process changes the memory figures, so they are read again afterwards.
            if (self) self->calls_.refreshMemory(false);
        };
        processes_ = std::make_unique<ProcessService>(std::move(parts));
    }
    return *processes_;
}

DiagnoseService& MonitoringServices::diagnose() {
    if (!diagnose_) {
        // None of these parts calls back into this object, so no guarded pointer is needed. The
        // memory state and the adapter are plain pointers and must outlive the service.
        DiagnoseServiceParts parts;
        parts.memory = &model_.memory();
        parts.autopilot = autopilot_.get();
        parts.showToast = parts_.showToast;
        diagnose_ = std::make_unique<DiagnoseService>(std::move(parts));
    }
    return *diagnose_;
}

FanService& MonitoringServices::fans() {
    if (!fans_) {
        QPointer self(this);
        FanServiceParts parts;
        parts.power = &model_.power();
        parts.daemon = parts_.fanDaemon;
        parts.showToast = parts_.showToast;
        // Whatever the fan service learns about the helper's permission is translated by statusOf
        // and recorded in the model under the privileged helper.
        parts.recordHelperPermission = [self](HelperPermission permission) {
            if (self) self->model_.permissions().record(PermissionID::privilegedHelper, statusOf(permission));
        };
        parts.helperDidBecomeReachable = [self] {
            // Passed on to the owner, which decides what else to do once the helper answers;
            // nothing is done here.
            if (self) self->parts_.helperDidBecomeReachable();
        };
        fans_ = std::make_unique<FanService>(std::move(parts));
    }
    return *fans_;
}

EnergyService& MonitoringServices::energy() {
    // Needs only the power state and the toast callback. The power state is the same object the
    // fan service gets, so both work on one set of readings.
    if (!energy_) {
        EnergyServiceParts parts;
        parts.power = &model_.power();
        parts.showToast = parts_.showToast;
        energy_ = std::make_unique<EnergyService>(std::move(parts));
    }
    return *energy_;
}

}  // namespace vantry
