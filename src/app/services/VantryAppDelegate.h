#pragma once

#include "app/AppURL.h"
#include "app/PollingJobTable.h"
#include "app/QuitDeferral.h"
#include "app/services/AppIntents.h"
#include "app/services/AppShellServicing.h"
#include "app/services/DestructiveBatch.h"
#include "app/services/IntentHosting.h"
#include "app/services/LiveCallsHosting.h"
#include "apps/LeftoversAnnouncers.h"
#include "feedback/Breadcrumb.h"
#include "model/MachineProfile.h"
#include "model/ToastMessage.h"
#include "model/services/AppServices.h"
#include "platform/Log.h"
#include "platform/MemoryCondition.h"
#include "platform/qt/GlobalShortcuts.h"
#include "platform/qt/UserNotifications.h"
#include "removal/services/RemovalBulletin.h"
#include "ui/MotionAnimating.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class AppActivationTracker;
class AppLifecycle;
class AppLoginItem;
class AppNotifications;
class ApplicationControl;
class AppsService;
class AuditLog;
class AutopilotAccess;
class AwakeChildLauncher;
class CheckupService;
class CleanService;
class CommandRunner;
class DiagnoseService;
class DiskService;
class DocketService;
class NotchPanelController;
class NotchPanelWindowing;
class EnergyService;
class FanDaemon;
class FanService;
class FeatureServices;
class FeedbackService;
class AskService;
class FreeFlowController;
class HelperRegistration;
class LaunchPhases;
class LedgerArtworkStoring;
class LocalizationManager;
class MainThreadWatchdog;
class MaintenanceService;
class MemoryService;
class MonitoringCoordinator;
class MonitoringServices;
struct MonitoringCoordinatorParts;
class MonitorsService;
class NotificationCenter;
class PermissionsService;
class NetworkHistoryStore;
class NetworkService;
class BrowserInventoryService;
class DesktopIntegration;
class DevicesService;
class AIService;
class ToolsService;
class NetworkUsageScanner;
class ReverseDNS;
class PollingScheduler;
class PreferenceFileWatch;
class ProcessService;
class QuickToolsService;
class SchedulerTimers;
class ServiceCalls;
class SettingsPaneOpener;
class StatusItemControlling;
class SystemRestarting;
class SystemServices;
class SuspensionManager;
class UpdateService;
class UpdaterController;
class UpkeepServices;
class VantryAppDelegate;
class VantryModel;
class Watchdog;
class PauseOverlayPresenting;
class WindowOpening;
class WindowRouter;

// What the delegate is built from. main() passes the application and the
// single-instance check; tests pass fakes and a recorder of service calls.
struct VantryAppDelegateParts {
    // A test executable sets this: the launch then does nothing at all.
    bool testRun = false;
    ApplicationControl* application = nullptr;  // required; outlives the delegate
    // The single-instance check: true when another copy of the app runs (it
    // has been handed the address the app was started with, when it could
    // be reached).
    std::function<bool()> anotherCopyRuns;
    // The calls into services; the live ones when left empty.
    std::function<std::unique_ptr<ServiceCalls>(VantryAppDelegate&)> serviceCalls;
    // The polling jobs' timers; the event loop's when left empty.
    std::shared_ptr<SchedulerTimers> timers;
    // The launch's steps and its wait for the first frame; outlives the
    // delegate. The process's own when left empty.
    LaunchPhases* launchPhases = nullptr;
    // Left empty: the files in the app's data folder.
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<SuspensionManager> suspension;
    // A quit held for uninstall batches goes ahead after this long.
    std::chrono::milliseconds quitWaitLimit{60'000};
    // Interruptions of the helper connection within this time cause one reconcile.
    std::chrono::milliseconds helperReconcileDelay{2'000};
    // What the services animate their changes with once the launch has
    // begun; left empty, changes stay instant.
    std::shared_ptr<MotionAnimating> animatedMotion;
    // The tools the apps service runs; the system's runner when left empty.
    std::shared_ptr<CommandRunner> commands;
    // Starts Keep Awake's children; real processes when left empty.
    std::shared_ptr<AwakeChildLauncher> awakeLauncher;
    // Makes the status item at launch; none is made when left empty.
    std::function<std::unique_ptr<StatusItemControlling>(VantryAppDelegate&)> statusItem;
    // The overlay over a paused app in front, handed to the process service;
    // outlives the delegate. None when left empty.
    PauseOverlayPresenting* pausedOverlay = nullptr;
    // The notification center; the session bus's when left empty.
    std::shared_ptr<NotificationCenter> notifications;
    // The app's own login item; its autostart entry, starting this
    // executable, when left empty.
    std::shared_ptr<AppLoginItem> loginItem;
    // The icons the app ledger keeps of the apps it remembers; none: no icons.
    std::shared_ptr<LedgerArtworkStoring> ledgerArtwork;
    // Makes the window of the leftovers panel at the top of the screen; left
    // empty, the panel never finds a screen and the notification speaks.
    std::function<std::shared_ptr<NotchPanelWindowing>()> notchWindow;
    // Restarts the computer; logind when left empty.
    std::shared_ptr<SystemRestarting> restart;
    // Where global shortcuts come from; the desktop's when left empty.
    std::optional<GlobalShortcutRegistrar::Backends> shortcutBackends;
    // The desktop's settings panels; the shared opener when left empty.
    const SettingsPaneOpener* panes = nullptr;
    // Starts a program on its own (the relaunch); the system's detached start when left empty.
    std::function<bool(const std::string& executable, const std::vector<std::string>& arguments)> launch;
    // The clock of the memory alerts' clogged run; the monotonic clock when left empty.
    std::function<std::chrono::steady_clock::time_point()> now;
    // The computer a checkup judges, asked once per run; left empty, the
    // machine's own profile, probed once per process.
    std::function<MachineProfile()> machineProfile;
};

// The owner of every long-lived object of the app. The initialiser makes
// the few objects that must exist before launch (the model, the audit log,
// the suspension registry, localisation, the helper client, the updater,
// the run-loop watchdog and an empty scheduler); every service is built on
// first use by its getter and kept for the life of the process. The launch,
// the quit, the polling jobs, window routing, the menu commands and the
// intents reach services only through `calls()`. What it does is done by
// collaborators it owns (the monitoring, upkeep and feature services, the
// notices, window routing, the desktop and the app's lifecycle), each handed
// the shared objects and callbacks, none reaching back into the delegate.
// Main thread only.
class VantryAppDelegate : public QObject,
                          public AppShellServicing,
                          public LeftoversAnnouncing,
                          public IntentHosting,
                          public LiveCallsHosting {
    Q_OBJECT
public:
    explicit VantryAppDelegate(VantryAppDelegateParts parts, QObject* parent = nullptr);
    ~VantryAppDelegate() override;

    // The live delegate, for code that is not handed it; empty before the
    // initialiser has finished and after the delegate is gone.
    static VantryAppDelegate* current();
    // An intent from the desktop, acted on the live delegate; not ready without one.
    static QCoro::Task<IntentOutcome> performIntent(AppIntent intent, AppIntents::FreeMemoryTimings timings = {});
    QObject& hostObject() override { return *this; }

    VantryModel& model() const override { return *model_; }
    const std::shared_ptr<AuditLog>& audit() const { return audit_; }
    const std::shared_ptr<SuspensionManager>& suspension() const override { return suspension_; }
    LocalizationManager& localization() const { return *localization_; }
    FanDaemon& fanDaemon() const override { return *fanDaemon_; }
    UpdaterController& updater() const { return *updater_; }
    Watchdog& watchdog() const override { return *watchdog_; }
    PollingScheduler& scheduler() const { return *scheduler_; }
    ApplicationControl& application() const { return *parts_.application; }
    ServiceCalls& calls() const override { return *calls_; }

    // Built on first use and kept.
    MainThreadWatchdog& hangs();
    MemoryService& memory();
    // The one free-up flow, handed to the memory and disk services.
    FreeFlowController& freeFlow();
    MonitoringCoordinator& monitoring();
    // This computer's sources of the overview readings, as the coordinator
    // is given them: who holds it awake, its power log, its backup and its
    // pending updates; the system's runner when `commands` is empty.
    static void addOverviewSources(MonitoringCoordinatorParts& parts);
    MonitorsService& monitors();
    ProcessService& processes();
    DiagnoseService& diagnose();
    DiskService& disk();
    FanService& fans();
    EnergyService& energy();
    MaintenanceService& maintenance();
    UpdateService& updates();
    CleanService& clean();
    AppsService& apps();
    CheckupService& checkup();
    // The access tiers a checkup may use now: Full Disk Access as the scan
    // scope has it, the helper while it is approved.
    GrantedTiers grantedTiers() const;
    PermissionsService& permissions();
    // The attention digest: keeps the model's docket current and runs its verbs.
    DocketService& docket();
    // The leftovers panel: the first of the leftovers announcers, shown
    // while a survey looks and when an offer comes.
    NotchPanelController& notchPanel();
    // What the apps service tells of its leftovers survey: the apps it
    // looks at, or nothing when it ended with nothing to say.
    void lookingAtLeftovers(const std::optional<std::vector<LeftoversSubject>>& subjects);
    NetworkService& network();
    // The feedback sheet's service, with the app's crash finder and the build's relay.
    FeedbackService& feedback();
    // The assistant over the model's states; no on-device model here, so no engine.
    AskService& ask();
    // The system tweaks: one desktop settings store, one change ledger.
    SystemServices& system();
    // The browser inventory and its scanner, made on first use; nothing scans at launch.
    BrowserInventoryService& browsers();
    // The devices area's service over the machine's probes, made on first use.
    DevicesService& devices();
    AIService& ai();
    ToolsService& tools();
    // The quick tools: Keep Awake, DNS, addresses, clipboard and the switches.
    QuickToolsService& quickTools();
    // The traffic scanner, history and resolver, made with the delegate and
    // kept for the life of the process.
    const std::shared_ptr<NetworkUsageScanner>& netUsageScanner() const { return netUsageScanner_; }
    const std::shared_ptr<NetworkHistoryStore>& networkHistory() const override { return networkHistory_; }
    const std::shared_ptr<ReverseDNS>& reverseDNS() const { return reverseDNS_; }
    // A new vitals sample: its machine-wide rates go into the traffic history.
    void vitalsSampled(double netDownBps, double netUpBps);
    // What every service animates with: at once until the launch begins.
    MotionAnimating& motion() { return motion_; }
    // Every service behind its interface; the first call builds them all.
    const AppServices& services();
    // The services once built; nothing before (asking builds nothing).
    const AppServices* builtServices() const { return services_ ? &*services_ : nullptr; }

    // Launch.
    void willFinishLaunching();
    void didFinishLaunching();
    bool didStartUp() const;
    // Onboarding is done: remembered, and the first-clear card is due once.
    void completeOnboarding() override;
    // The one status item, made at launch; none before that.
    StatusItemControlling* statusItemController() const { return statusItemController_.get(); }

    // Quit. Every quit request (menu, signals, the session's end) comes here.
    void requestQuit() override;
    QuitDeferral::Reply shouldTerminate();
    // The quit steps; nothing unless the launch passed its single-instance check.
    void willTerminate();
    // One uninstall batch, until the returned value is destroyed.
    DestructiveBatch beginDestructiveBatch();
    int destructiveBatchesInFlight() const;
    bool terminationDeferred() const;

    // The paused-app overlay's Resume: resumes the app of that paused pid,
    // named by the start time recorded when it was paused; a pid the
    // registry does not hold is left alone.
    void resumePausedApp(std::int32_t pid);

    // Sleep, wake, activation, defaults.
    void systemWillSleep();
    void systemDidWake();
    void appDidBecomeActive();
    void defaultsDidChange();

    // Handlers installed at launch.
    void helperConnectionInterrupted();
    // The fan service found the helper answering again.
    void helperDidBecomeReachable();
    void announceStallRecovery(double seconds) override;
    void recordRescue(const std::vector<pid_t>& pids, double reclaimedGB) override;
    void applyKernelPressure(MemoryPressureLevel level) override;
    void announcePendingRescue();

    // Polling jobs.
    void scheduleJobs();
    bool isUIVisible() const;
    // The tick of a job, or nothing while its service is not part of the app.
    std::function<void()> tickFor(PollingJobID job);

    // Notifications: the one way every notice is posted (permission first,
    // a fixed identifier per kind, the notifications-off toast once a run
    // instead), and where a click on one comes back.
    void postNotification(const std::string& title, const std::string& body, const std::string& identifier);
    void routeNotificationResponse(const std::string& category, const std::string& action,
                                   const std::string& identifier);
    bool didWarnNotificationsDenied() const;
    NotificationCenter& notificationCenter();
    // Memory alerts, after every memory reading.
    void evaluateMemoryAlerts();

    // Leftovers notices.
    void announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) override;
    void askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) override;
    void withdraw(const std::set<std::string>& subjectIDs) override;
    // The announcers of what departed apps left, in order: each one
    // registered goes ahead of the notification, which stays last.
    void registerLeftoversAnnouncer(LeftoversAnnouncing* announcer);
    LeftoversAnnouncers& leftoversAnnouncers() { return leftoversAnnouncers_; }
    // The reader took up a leftovers offer: answered, then the review opens.
    void acceptLeftovers(const std::vector<std::string>& ids);
    void openLeftoversFromNotification();
    void handleLeftoversAction(const std::string& action);
    const std::vector<std::string>& leftoversSubjects() const;
    const std::vector<std::string>& leftoversAccessSubjects() const;

    // Settings links and restart.
    void openSystemSettingsPane(SystemSettingsLink link) override;
    bool canOpenSystemSettingsPane(SystemSettingsLink link) const override;
    void restartMac() override;

    // The desktop entry's two actions, the global shortcuts, Keep Awake and launch at login.
    static QCoro::Task<> dockFreeMemory(QPointer<VantryAppDelegate> self);
    void dockScanDisk();
    void registerGlobalShortcuts();
    GlobalShortcutRegistrar* globalShortcuts() const;
    // Keep Awake through the quick tools service; nothing while the app has none.
    void setKeepAwake(bool on);
    void setLaunchAtLogin(bool enabled) override;
    void applyMenuBarOnly(bool menuBarOnly) override;
    void alertSwitchesChanged() override;
    // Starts a new copy of the app that waits for this one to end, then
    // quits; when the new copy cannot start, says so and stays.
    void relaunch();

    // Window routing.
    void openWindow(VantryWindow window) override;
    void openSettings(SettingsTab tab) override;
    // The open-window action of the windowing side, valid while `lifetime` lives.
    void installWindowActions(WindowOpening* actions, QObject* lifetime);
    void dashboardDidAppear() override;
    void dashboardDidDisappear() override;
    void popoverDidOpen() override;
    void closeStatusPanel() override;
    void windowOcclusionChanged(bool dashboardOnScreen);
    bool applicationShouldHandleReopen();
    // A "vantry://" address from a second launch or the command line.
    void handleURL(std::string_view address);
    void handleRoute(AppRoute route);
    // The status item's popover from the Window menu or the desktop entry's
    // action, with or without a tray (placed by the status item).
    void showStatusPanel();
    // Makes the status item now (launch step 23, or one that waited for the first frame).
    void makeStatusItem();
    // The launch's first scans, jobs and watches (steps 26 to 36), at once or
    // once the window's first frame is on screen.
    bool launchWorkPending() const;
    std::optional<VantryWindow> pendingWindowOpen() const;

    void recordBreadcrumb(Breadcrumb::Kind kind, Breadcrumb::Subject subject);

private:
    // Forwards to the animated motion once the launch hands it over, so a
    // service built before the launch animates all the same.
    class ServiceMotion final : public MotionAnimating {
    public:
        std::shared_ptr<MotionAnimating> animated;
        void animate(MotionKind kind, const std::function<void()>& body) override {
            if (animated) {
                animated->animate(kind, body);
            } else {
                body();
            }
        }
    };

    // The three sides of services, as the live service calls reach them.
    MonitoringServices& monitoringSide() override { return *monitoringServices_; }
    UpkeepServices& upkeepSide() override { return *upkeepServices_; }
    FeatureServices& featureSide() override { return *featureServices_; }

    // VantryModel.showToast, for the services; does nothing once the delegate is gone.
    std::function<void(const std::string&, ToastStyle, std::optional<std::string>)> toastPresenter();
    const SettingsPaneOpener& panes() const;

    VantryAppDelegateParts parts_;
    VantryModel* model_;
    std::shared_ptr<AuditLog> audit_;
    std::shared_ptr<SuspensionManager> suspension_;
    LocalizationManager* localization_;
    std::shared_ptr<HelperRegistration> helperRegistration_;
    std::unique_ptr<FanDaemon> fanDaemon_;
    std::unique_ptr<UpdaterController> updater_;
    std::shared_ptr<Watchdog> watchdog_;
    std::shared_ptr<SchedulerTimers> timers_;
    std::unique_ptr<PollingScheduler> scheduler_;
    ServiceMotion motion_;

    // The launch, the quit, sleep, wake and the handlers; it outlives the services.
    std::unique_ptr<AppLifecycle> lifecycle_;
    // The hang watch, memory, monitoring, processes, fans and energy.
    std::unique_ptr<MonitoringServices> monitoringServices_;
    // Declared before the pages that hear it, so it outlives them.
    RemovalBulletin removals_;
    LeftoversAnnouncers leftoversAnnouncers_{{this}};  // outlives the apps service
    // Disk, maintenance, updates, clean, Checkup, apps, permissions, the leftovers panel and the tweaks.
    std::unique_ptr<UpkeepServices> upkeepServices_;
    std::shared_ptr<NetworkUsageScanner> netUsageScanner_;
    std::shared_ptr<NetworkHistoryStore> networkHistory_;
    std::shared_ptr<ReverseDNS> reverseDNS_;
    // The docket, network, Ask, feedback, browsers, the assistant, devices and the tools.
    std::unique_ptr<FeatureServices> featureServices_;
    std::optional<AppServices> services_;
    std::unique_ptr<StatusItemControlling> statusItemController_;

    std::unique_ptr<ServiceCalls> calls_;

    // Notifications and alerts; none of it is kept across runs.
    std::unique_ptr<AppNotifications> notifications_;

    // Opens the windows and records what is on screen.
    std::unique_ptr<WindowRouter> router_;

    Log windowsLog_{"windows"};
    // The hang announcement, launch at login, settings panels, restart and shortcuts.
    std::unique_ptr<DesktopIntegration> desktop_;
};

}  // namespace vantry
