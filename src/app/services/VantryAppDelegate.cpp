/*
 * Wires the app's objects together and then mostly passes calls on. The constructor makes the
 * shared objects first, then the collaborators, whose callbacks lead back into the delegate's own
 * methods, so one side can reach another without knowing it. Control comes in from the launch,
 * polling ticks, addresses and intents, and service work is usually asked for through `calls()`,
 * which resolves to the live services or a substitute. Construction and teardown both depend on
 * their order, because collaborators keep raw pointers to objects owned here.
 */
#include "app/services/VantryAppDelegate.h"

#include "app/MenuCommands.h"
#include "app/services/AppLifecycle.h"
#include "app/services/AppNotifications.h"
#include "app/services/ApplicationControl.h"
#include "app/services/DesktopIntegration.h"
#include "app/services/FeatureServices.h"
#include "app/services/FreeFlowController.h"
#include "app/services/LiveServiceCalls.h"
#include "app/services/LocalizationManager.h"
#include "app/services/MainThreadWatchdog.h"
#include "app/services/MonitoringServices.h"
#include "app/services/PermissionsService.h"
#include "app/services/PreferenceFileWatch.h"
#include "app/services/ServiceCalls.h"
#include "app/services/StatusItemControlling.h"
#include "app/services/UpdaterController.h"
#include "app/services/UpkeepServices.h"
#include "app/services/WindowRouter.h"
#include "app/services/VantryModel.h"
#include "ai/services/AIService.h"
#include "apps/services/AppsService.h"
#include "ask/services/AskService.h"
#include "base/services/EventLoopTimers.h"
#include "browsers/services/BrowserInventoryService.h"
#include "checkup/services/CheckupService.h"
#include "clean/services/CleanService.h"
#include "developer/services/ToolsService.h"
#include "devices/services/DevicesService.h"
#include "disk/services/DiskService.h"
#include "docket/services/DocketService.h"
#include "feedback/services/FeedbackService.h"
#include "helper/SystemdHelperRegistration.h"
#include "helper/services/EnergyService.h"
#include "helper/services/FanDaemon.h"
#include "helper/services/FanService.h"
#include "helper/services/MaintenanceService.h"
#include "model/AuditLog.h"
#include "monitoring/PollingScheduler.h"
#include "processes/SuspensionManager.h"
#include "monitoring/services/AppActivationTracker.h"
#include "monitoring/services/DiagnoseService.h"
#include "monitoring/services/MemoryService.h"
#include "monitoring/services/MonitoringCoordinator.h"
#include "monitoring/services/MonitorsService.h"
#include "network/NetworkHistoryStore.h"
#include "network/NetworkUsageScanner.h"
#include "network/NstatNetworkSource.h"
#include "network/ReverseDNS.h"
#include "network/services/NetworkService.h"
#include "platform/CommandRunner.h"
#include "platform/PreferenceDomain.h"
#include "processes/services/ProcessService.h"
#include "quicktools/services/QuickToolsService.h"
#include "system/services/Watchdog.h"
#include "tweaks/services/SystemServices.h"

namespace vantry {

namespace {

// A function-local static, so it is made on first use and needs no start-up order. The QPointer
// turns null by itself when the QObject is destroyed, which is why the destructor has no line that
// clears it.
QPointer<VantryAppDelegate>& currentDelegate() {
    static QPointer<VantryAppDelegate> delegate;
    return delegate;
}

}  // namespace

VantryAppDelegate::VantryAppDelegate(VantryAppDelegateParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    // The one part without a fallback. Q_ASSERT is compiled out of release builds, so passing a
    // non-null application remains the caller's duty.
    Q_ASSERT(parts_.application);
    // Owned through the QObject tree, not by a smart pointer. Qt deletes children in ~QObject,
    // after the members of this class are gone, so the raw model pointer given to every
    // collaborator stays valid through their destruction.
    model_ = new VantryModel(this);
    // Resolved once here and then shared, so the lifecycle and the service sides write to the same
    // log. Passing `parts_.audit` on directly would hand them null when the caller left it empty.
    audit_ = parts_.audit ? parts_.audit : std::make_shared<AuditLog>();
    suspension_ = parts_.suspension ? parts_.suspension : std::make_shared<SuspensionManager>();
    localization_ = new LocalizationManager(LocalizationManager::shippedLocalizations(), this);
    // Shared by two holders: the fan daemon client on the next line and, further down, the upkeep
    // services. Both must see the same registration.
    helperRegistration_ = std::make_shared<SystemdHelperRegistration>(systemCommandRunner());
    fanDaemon_ = std::make_unique<FanDaemon>(HelperEndpoint{}, helperRegistration_);
    updater_ = std::make_unique<UpdaterController>();
    watchdog_ = std::make_shared<Watchdog>(30.0, 5.0);
    timers_ = parts_.timers ? parts_.timers : std::make_shared<EventLoopTimers>();
    scheduler_ = std::make_unique<PollingScheduler>(timers_);
    // Traffic: the scanner over the kernel's socket counts (none when sock_diag
    // cannot be opened), the history with its file, the reverse lookups.
    netUsageScanner_ =
        std::make_shared<NetworkUsageScanner>(std::shared_ptr<NstatNetworkSource>(NstatNetworkSource::open()));
    networkHistory_ = std::make_shared<NetworkHistoryStore>();
    reverseDNS_ = std::make_shared<ReverseDNS>();
    // The factory receives a delegate whose collaborators are all still null. It may keep the
    // reference, but calling a service getter from here would dereference an empty pointer. The
    // result must exist before the collaborators, since they copy its raw pointer below.
    calls_ = parts_.serviceCalls ? parts_.serviceCalls(*this) : std::make_unique<LiveServiceCalls>(*this);
    // The collaborators: each is handed the shared objects, and callbacks for what lies beyond it.
    AppLifecycleParts life;
    // The callbacks that follow capture only `this` and look members up when they run. Some name
    // objects made later: `notifications_` and `desktop_` are still null at this point.
    // AppLifecycle may therefore store them but must not run them from its constructor.
    life.model = model_;
    life.calls = calls_.get();
    life.application = parts_.application;
    life.fanDaemon = fanDaemon_.get();
    life.audit = audit_;
    life.suspension = suspension_;
    life.netUsageScanner = netUsageScanner_;
    life.networkHistory = networkHistory_;
    life.testRun = parts_.testRun;
    life.phases = parts_.launchPhases;
    life.anotherCopyRuns = parts_.anotherCopyRuns;
    life.quitWaitLimit = parts_.quitWaitLimit;
    life.helperReconcileDelay = parts_.helperReconcileDelay;
    // Goes through the delegate's method, not straight to the hang watch, so that the start-up
    // check in `recordBreadcrumb` applies to every collaborator given this callback.
    life.recordBreadcrumb = [this](Breadcrumb::Kind kind, Breadcrumb::Subject subject) {
        recordBreadcrumb(kind, subject);
    };
    // Services hold the address of `motion_`, so setting its `animated` member here turns
    // animation on even for those built earlier. Until this runs, their changes are applied at
    // once.
    life.startShell = [this] {
        DesktopIntegration::announceHangReports(desktop_.get());
        model_->setShell(this, this);
        motion_.animated = parts_.animatedMotion;
    };
    life.syncLaunchAtLogin = [this] { DesktopIntegration::syncLaunchAtLogin(desktop_.get()); };
    // The return type is spelled out because a lambda's deduced return type drops the reference
    // and would try to copy the object. The same holds for the other callbacks here that return a
    // service.
    life.notificationCenter = [this]() -> NotificationCenter& { return notificationCenter(); };
    life.routeNotificationResponse = [this](const std::string& category, const std::string& action,
                                            const std::string& identifier) {
        routeNotificationResponse(category, action, identifier);
    };
    // Without a factory in the parts this does nothing and `statusItemController_` stays null, so
    // users of the item have to test it first.
    life.makeStatusItem = [this] {
        if (parts_.statusItem) statusItemController_ = parts_.statusItem(*this);
    };
    life.services = [this] { services(); };
    life.openWindow = [this](VantryWindow window) { openWindow(window); };
    life.registerGlobalShortcuts = [this] { registerGlobalShortcuts(); };
    life.scheduleJobs = [this] { scheduleJobs(); };
    life.stopJobs = [this] { scheduler_->stop(); };
    life.pressureEpisodeEnded = [this] { notifications_->pressureEpisodeEnded(); };
    life.ask = [this]() -> AskService& { return ask(); };
    lifecycle_ = std::make_unique<AppLifecycle>(std::move(life));
    WindowRouterParts routing;
    routing.model = model_;
    routing.calls = calls_.get();
    routing.application = parts_.application;
    routing.recordBreadcrumb = [this](Breadcrumb::Kind kind, Breadcrumb::Subject subject) {
        recordBreadcrumb(kind, subject);
    };
    routing.terminating = [this] { return lifecycle_->terminating(); };
    router_ = std::make_unique<WindowRouter>(std::move(routing));
    AppNotificationsParts notices;
    notices.model = model_;
    notices.calls = calls_.get();
    notices.center = parts_.notifications;
    notices.permissions = [this]() -> PermissionsService& { return permissions(); };
    notices.apps = [this]() -> AppsService& { return apps(); };
    notices.openWindow = [this](VantryWindow window) { openWindow(window); };
    notices.now = parts_.now;
    notifications_ = std::make_unique<AppNotifications>(std::move(notices));
    // Has to come after the notifications: `plainNotices()` below is called right away, unlike the
    // callbacks, and needs `notifications_` to exist.
    MonitoringServicesParts watch;
    watch.model = model_;
    watch.calls = calls_.get();
    watch.fanDaemon = fanDaemon_.get();
    // The address of a member, not a copy, so a later change to `motion_` reaches services already
    // holding it. It is declared before the service sides and is therefore destroyed after them.
    watch.motion = &motion_;
    watch.pausedOverlay = parts_.pausedOverlay;
    watch.audit = audit_;
    watch.suspension = suspension_;
    watch.watchdog = watchdog_;
    watch.commands = parts_.commands;
    watch.notices = notifications_->plainNotices();
    watch.showToast = toastPresenter();
    watch.uiVisible = [this] { return isUIVisible(); };
    watch.evaluateMemoryAlerts = [this] { evaluateMemoryAlerts(); };
    watch.vitalsSampled = [this](double netDownBps, double netUpBps) { vitalsSampled(netDownBps, netUpBps); };
    watch.noteFront = [this](const std::optional<std::string>& bundlePath) {
        // The tracker can be absent, so a report of the front app is dropped when there is none to
        // note it.
        if (AppActivationTracker* tracker = lifecycle_->activationTracker()) tracker->noteFront(bundlePath);
    };
    watch.remeasureDisk = [this] { disk().remeasureCategories(); };
    watch.helperDidBecomeReachable = [this] { helperDidBecomeReachable(); };
    monitoringServices_ = std::make_unique<MonitoringServices>(std::move(watch));
    UpkeepServicesParts upkeep;
    upkeep.model = model_;
    upkeep.calls = calls_.get();
    upkeep.fanDaemon = fanDaemon_.get();
    upkeep.updater = updater_.get();
    upkeep.localization = localization_;
    upkeep.motion = &motion_;
    upkeep.removals = &removals_;
    upkeep.announcers = &leftoversAnnouncers_;
    upkeep.panes = &panes();
    upkeep.audit = audit_;
    upkeep.helperRegistration = helperRegistration_;
    upkeep.timers = timers_;
    // Takes the caller's timers as given, null included, whereas `timers` above always has the
    // event loop fallback. The upkeep side can thus tell injected timers from the default ones for
    // its panel.
    upkeep.panelTimers = parts_.timers;
    upkeep.commands = parts_.commands;
    upkeep.ledgerArtwork = parts_.ledgerArtwork;
    upkeep.notifications = parts_.notifications;
    upkeep.notchWindow = parts_.notchWindow;
    upkeep.machineProfile = parts_.machineProfile;
    upkeep.showToast = toastPresenter();
    upkeep.freeFlow = [this]() -> FreeFlowController& { return freeFlow(); };
    upkeep.fans = [this]() -> FanService& { return fans(); };
    upkeep.openWindow = [this](VantryWindow window) { openWindow(window); };
    // A bare begin and end pair: no value is returned that would end the batch by being destroyed.
    // The upkeep side must match each begin with one end, or a batch stays counted and can hold up
    // a quit.
    upkeep.beginDestructiveBatch = [this] { lifecycle_->beginBatch(); };
    upkeep.endDestructiveBatch = [this] { lifecycle_->endDestructiveBatch(); };
    upkeep.relaunch = [this] { relaunch(); };
    upkeep.acceptLeftovers = [this](const std::vector<std::string>& ids) { acceptLeftovers(ids); };
    upkeep.registerAnnouncer = [this](LeftoversAnnouncing* announcer) { registerLeftoversAnnouncer(announcer); };
    upkeepServices_ = std::make_unique<UpkeepServices>(std::move(upkeep));
    FeatureServicesParts features;
    features.model = model_;
    features.calls = calls_.get();
    features.fanDaemon = fanDaemon_.get();
    features.motion = &motion_;
    features.audit = audit_;
    features.netUsageScanner = netUsageScanner_;
    features.networkHistory = networkHistory_;
    features.reverseDNS = reverseDNS_;
    features.commands = parts_.commands;
    features.awakeLauncher = parts_.awakeLauncher;
    features.showToast = toastPresenter();
    // Getters are wrapped in callbacks instead of passing references, so a service of another side
    // is built only when a feature first asks for it. Taking the references here would build them
    // all during construction.
    features.clean = [this]() -> CleanService& { return clean(); };
    features.processes = [this]() -> ProcessService& { return processes(); };
    features.memory = [this]() -> MemoryService& { return memory(); };
    features.permissions = [this]() -> PermissionsService& { return permissions(); };
    features.system = [this]() -> SystemServices& { return system(); };
    features.openWindow = [this](VantryWindow window) { openWindow(window); };
    features.postNotification = [this](const std::string& title, const std::string& body,
                                       const std::string& identifier) { postNotification(title, body, identifier); };
    featureServices_ = std::make_unique<FeatureServices>(std::move(features));
    DesktopIntegrationParts desk;
    desk.model = model_;
    desk.application = parts_.application;
    desk.panes = &panes();
    desk.loginItem = parts_.loginItem;
    desk.restart = parts_.restart;
    desk.launch = parts_.launch;
    desk.shortcutBackends = parts_.shortcutBackends;
    desk.hangs = [this]() -> MainThreadWatchdog& { return hangs(); };
    desk.recordBreadcrumb = [this](Breadcrumb::Kind kind, Breadcrumb::Subject subject) {
        recordBreadcrumb(kind, subject);
    };
    desk.requestQuit = [this] { requestQuit(); };
    desk.openWindow = [this](VantryWindow window) { openWindow(window); };
    desk.setKeepAwake = [this](bool on) { setKeepAwake(on); };
    desktop_ = std::make_unique<DesktopIntegration>(std::move(desk));
    // Set last, so `current()` does not hand out a delegate whose collaborators are still being
    // made. If a second delegate were constructed, it would take the first one's place here.
    currentDelegate() = this;
}

// The order is written out because member order alone would be wrong for this class. `calls_` is
// declared after the three service sides, so it would be destroyed before them although they hold
// a raw pointer to it.
VantryAppDelegate::~VantryAppDelegate() {
    // The status item was made from a reference to the delegate, so it goes first, while
    // everything it might ask for still exists.
    statusItemController_.reset();
    lifecycle_->stopObservingDefaults();
    // Along with the step above, this cuts off events from outside. A helper interruption during
    // the teardown then finds no handler and cannot run into half-released services.
    if (fanDaemon_) fanDaemon_->onInterruption = nullptr;
    // Services go before the shared objects they were given.
    services_.reset();
    // The reverse of the construction order. Feature callbacks reach services of the upkeep and
    // monitoring sides, and upkeep callbacks reach the fans and the free-up flow on the monitoring
    // side, so each side is released before the ones it calls on.
    featureServices_->releaseServices();
    upkeepServices_->releaseServices();
    monitoringServices_->releaseServices();
    notifications_.reset();
    // Only after the services and notifications that were given its raw pointer. The lifecycle,
    // the router and the emptied service sides are destroyed later and still hold that pointer, so
    // their destructors must not call through it.
    calls_.reset();
    desktop_.reset();
    // The hang announcement ends with the stream.
    if (MainThreadWatchdog* hangs = monitoringServices_->madeHangs()) hangs->reports()->finish();
}

VantryAppDelegate* VantryAppDelegate::current() { return currentDelegate().data(); }

// An ordinary function that returns a task. The delegate is looked up at the moment of the call,
// and a null result is passed on for `perform` to answer, so callers need not check first.
QCoro::Task<IntentOutcome> VantryAppDelegate::performIntent(AppIntent intent, AppIntents::FreeMemoryTimings timings) {
    return AppIntents::perform(intent, current(), timings);
}

// MARK: - Lazy services

std::function<void(const std::string&, ToastStyle, std::optional<std::string>)> VantryAppDelegate::toastPresenter() {
    // The presenter is stored by services and may be called late. A guarded pointer makes such a
    // call do nothing, where a captured `this` would dangle.
    QPointer self(this);
    return [self](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
        if (self) self->model_->showToast(text, style, std::move(icon));
    };
}

// `services_` is filled only after every getter below has returned. A service whose construction
// called `services()` would find it empty and start the whole build again, so constructors must
// not do that; they can take a callback and use it later.
const AppServices& VantryAppDelegate::services() {
    if (!services_) {
        AppServices built;
        built.memory = &memory();
        built.processes = &processes();
        built.disk = &disk();
        // One DiskService stands behind four interfaces: disk, leftovers, trash and file actions.
        // They share its state, and replacing one of them alone means giving up that sharing.
        built.leftovers = &disk();
        built.trash = &disk();
        built.fileActions = &disk();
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
        // The six settings interfaces from here on are parts of one SystemServices object, so the
        // repeated `system()` calls return the same instance.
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
        // Stored inside the optional, so the returned reference and the pointer from
        // `builtServices()` stay valid until the destructor resets it. The struct holds plain
        // pointers and owns none of the services.
        services_ = built;
    }
    return *services_;
}

// MARK: - Launch, quit, sleep and wake

void VantryAppDelegate::willFinishLaunching() { lifecycle_->willFinishLaunching(); }
void VantryAppDelegate::didFinishLaunching() { lifecycle_->didFinishLaunching(); }
bool VantryAppDelegate::didStartUp() const { return lifecycle_->didStartUp(); }
void VantryAppDelegate::completeOnboarding() { lifecycle_->completeOnboarding(); }
void VantryAppDelegate::makeStatusItem() { lifecycle_->makeStatusItem(); }
bool VantryAppDelegate::launchWorkPending() const { return lifecycle_->launchWorkPending(); }
void VantryAppDelegate::requestQuit() { lifecycle_->requestQuit(); }
QuitDeferral::Reply VantryAppDelegate::shouldTerminate() { return lifecycle_->shouldTerminate(); }
void VantryAppDelegate::willTerminate() { lifecycle_->willTerminate(); }
// Batches begun here and those begun through the upkeep callbacks both go to `lifecycle_`, so a
// quit is weighed against one place that knows of them.
DestructiveBatch VantryAppDelegate::beginDestructiveBatch() { return lifecycle_->beginDestructiveBatch(); }
int VantryAppDelegate::destructiveBatchesInFlight() const { return lifecycle_->destructiveBatchesInFlight(); }
bool VantryAppDelegate::terminationDeferred() const { return lifecycle_->terminationDeferred(); }
void VantryAppDelegate::systemWillSleep() { lifecycle_->systemWillSleep(); }
void VantryAppDelegate::systemDidWake() { lifecycle_->systemDidWake(); }
void VantryAppDelegate::appDidBecomeActive() { lifecycle_->appDidBecomeActive(); }
void VantryAppDelegate::defaultsDidChange() { lifecycle_->defaultsDidChange(); }
void VantryAppDelegate::helperConnectionInterrupted() { lifecycle_->helperConnectionInterrupted(); }
void VantryAppDelegate::helperDidBecomeReachable() { lifecycle_->helperDidBecomeReachable(); }
void VantryAppDelegate::announceStallRecovery(double seconds) { lifecycle_->announceStallRecovery(seconds); }

void VantryAppDelegate::recordRescue(const std::vector<pid_t>& pids, double reclaimedGB) {
    lifecycle_->recordRescue(pids, reclaimedGB);
}

void VantryAppDelegate::applyKernelPressure(MemoryPressureLevel level) { lifecycle_->applyKernelPressure(level); }
void VantryAppDelegate::announcePendingRescue() { lifecycle_->announcePendingRescue(); }

// MARK: - The monitoring side

MainThreadWatchdog& VantryAppDelegate::hangs() { return monitoringServices_->hangs(); }
MemoryService& VantryAppDelegate::memory() { return monitoringServices_->memory(); }
FreeFlowController& VantryAppDelegate::freeFlow() { return monitoringServices_->freeFlow(); }
MonitoringCoordinator& VantryAppDelegate::monitoring() { return monitoringServices_->monitoring(); }

// Static and independent of any delegate, so a set of coordinator parts can be filled without
// constructing the app around it.
void VantryAppDelegate::addOverviewSources(MonitoringCoordinatorParts& parts) {
    MonitoringServices::addOverviewSources(parts);
}

MonitorsService& VantryAppDelegate::monitors() { return monitoringServices_->monitors(); }
ProcessService& VantryAppDelegate::processes() { return monitoringServices_->processes(); }
DiagnoseService& VantryAppDelegate::diagnose() { return monitoringServices_->diagnose(); }
FanService& VantryAppDelegate::fans() { return monitoringServices_->fans(); }
EnergyService& VantryAppDelegate::energy() { return monitoringServices_->energy(); }

void VantryAppDelegate::resumePausedApp(std::int32_t pid) {
    // Held by value, so the iterator found below stays valid whatever resuming does to the
    // registry.
    const auto paused = suspension_->paused();
    const auto found = paused.find(pid);
    if (found == paused.end()) return;
    // The system reuses pids, so the number alone does not identify the app. If pid 4242 was
    // paused with start time S, the token is {4242, S}, and a later process that happens to get
    // 4242 has another start time and does not match it.
    processes().resumeApp(ProcessToken{pid, found->second});
}

// MARK: - The upkeep side

DiskService& VantryAppDelegate::disk() { return upkeepServices_->disk(); }
MaintenanceService& VantryAppDelegate::maintenance() { return upkeepServices_->maintenance(); }
UpdateService& VantryAppDelegate::updates() { return upkeepServices_->updates(); }
CleanService& VantryAppDelegate::clean() { return upkeepServices_->clean(); }
CheckupService& VantryAppDelegate::checkup() { return upkeepServices_->checkup(); }
GrantedTiers VantryAppDelegate::grantedTiers() const { return upkeepServices_->grantedTiers(); }
AppsService& VantryAppDelegate::apps() { return upkeepServices_->apps(); }
PermissionsService& VantryAppDelegate::permissions() { return upkeepServices_->permissions(); }
NotchPanelController& VantryAppDelegate::notchPanel() { return upkeepServices_->notchPanel(); }

void VantryAppDelegate::lookingAtLeftovers(const std::optional<std::vector<LeftoversSubject>>& subjects) {
    upkeepServices_->lookingAtLeftovers(subjects);
}

SystemServices& VantryAppDelegate::system() { return upkeepServices_->system(); }

// MARK: - The feature services

DocketService& VantryAppDelegate::docket() { return featureServices_->docket(); }
NetworkService& VantryAppDelegate::network() { return featureServices_->network(); }
AskService& VantryAppDelegate::ask() { return featureServices_->ask(); }
FeedbackService& VantryAppDelegate::feedback() { return featureServices_->feedback(); }
BrowserInventoryService& VantryAppDelegate::browsers() { return featureServices_->browsers(); }
AIService& VantryAppDelegate::ai() { return featureServices_->ai(); }
DevicesService& VantryAppDelegate::devices() { return featureServices_->devices(); }
ToolsService& VantryAppDelegate::tools() { return featureServices_->tools(); }
QuickToolsService& VantryAppDelegate::quickTools() { return featureServices_->quickTools(); }

void VantryAppDelegate::vitalsSampled(double netDownBps, double netUpBps) {
    // The sample carries no time of its own and is stamped on arrival. This is the wall clock, so
    // setting the computer's clock shows up as a jump in the history.
    networkHistory_->recordGlobal(std::chrono::system_clock::now(), netDownBps, netUpBps);
}

// MARK: - Notifications

NotificationCenter& VantryAppDelegate::notificationCenter() { return notifications_->center(); }

void VantryAppDelegate::postNotification(const std::string& title, const std::string& body,
                                         const std::string& identifier) {
    notifications_->post(title, body, identifier);
}

void VantryAppDelegate::routeNotificationResponse(const std::string& category, const std::string& action,
                                                  const std::string& identifier) {
    notifications_->routeResponse(category, action, identifier);
}

bool VantryAppDelegate::didWarnNotificationsDenied() const { return notifications_->didWarnDenied(); }
void VantryAppDelegate::evaluateMemoryAlerts() { notifications_->evaluateMemoryAlerts(); }

// The delegate is itself the first entry put into `leftoversAnnouncers_`, so the list of
// announcers comes back here when it reaches the notification. The `shown` callback is moved on,
// and answering it falls to the notifications.
void VantryAppDelegate::announce(const LeftoversOffer& offer, std::function<void(bool)> shown) {
    notifications_->announce(offer, std::move(shown));
}

void VantryAppDelegate::askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool)> shown) {
    notifications_->askForAccess(offer, std::move(shown));
}

void VantryAppDelegate::withdraw(const std::set<std::string>& subjectIDs) { notifications_->withdraw(subjectIDs); }

void VantryAppDelegate::registerLeftoversAnnouncer(LeftoversAnnouncing* announcer) {
    // The empty case is kept apart because `size()` is unsigned: subtracting one from zero would
    // wrap to a huge index.
    const auto& members = leftoversAnnouncers_.members();
    // Inserts just before the last entry, which is the delegate. Starting from [delegate], A goes
    // in at index 0, giving [A, delegate]; B then goes in at index 1, giving [A, B, delegate].
    // Announcers therefore keep the order in which they were registered.
    leftoversAnnouncers_.insert(members.empty() ? 0 : members.size() - 1, announcer);
}

void VantryAppDelegate::acceptLeftovers(const std::vector<std::string>& ids) { notifications_->acceptLeftovers(ids); }
void VantryAppDelegate::openLeftoversFromNotification() { notifications_->openLeftoversFromNotification(); }

void VantryAppDelegate::handleLeftoversAction(const std::string& action) {
    notifications_->handleLeftoversAction(action);
}

const std::vector<std::string>& VantryAppDelegate::leftoversSubjects() const {
    return notifications_->leftoversSubjects();
}

const std::vector<std::string>& VantryAppDelegate::leftoversAccessSubjects() const {
    return notifications_->leftoversAccessSubjects();
}

// MARK: - Window routing

void VantryAppDelegate::openWindow(VantryWindow window) { router_->openWindow(window); }
void VantryAppDelegate::openSettings(SettingsTab tab) { router_->openSettings(tab); }
void VantryAppDelegate::applyMenuBarOnly(bool menuBarOnly) { router_->applyMenuBarOnly(menuBarOnly); }

void VantryAppDelegate::alertSwitchesChanged() {
    // Before the launch the monitors have not started; the launch primes them.
    if (!lifecycle_->didStartUp()) return;
    // Asked for through `calls()` and not on a service directly, so a substituted ServiceCalls
    // sees the request as well.
    calls().alertSwitchesChanged();
}

void VantryAppDelegate::installWindowActions(WindowOpening* actions, QObject* lifetime) {
    router_->installWindowActions(actions, lifetime);
}

std::optional<VantryWindow> VantryAppDelegate::pendingWindowOpen() const { return router_->pendingWindowOpen(); }
void VantryAppDelegate::popoverDidOpen() { router_->popoverDidOpen(); }

void VantryAppDelegate::closeStatusPanel() {
    // There may be no status item at all, before launch or without a factory, and an item whose
    // popover is closed is left untouched.
    if (statusItemController_ && statusItemController_->isPopoverShown()) statusItemController_->closePopover();
}

void VantryAppDelegate::dashboardDidAppear() { router_->dashboardDidAppear(); }
void VantryAppDelegate::dashboardDidDisappear() { router_->dashboardDidDisappear(); }

void VantryAppDelegate::windowOcclusionChanged(bool dashboardOnScreen) {
    router_->windowOcclusionChanged(dashboardOnScreen);
}

bool VantryAppDelegate::applicationShouldHandleReopen() { return router_->applicationShouldHandleReopen(); }

void VantryAppDelegate::handleURL(std::string_view address) {
    if (auto route = AppURL::routeFor(address)) {
        handleRoute(*route);
        return;
    }
    // The log says only that something was ignored and leaves out the text, which comes from
    // outside the process. No window opens in this case.
    windowsLog_.notice("An address that is not one of the app's routes was ignored.");
}

// MARK: - The desktop around the app

void VantryAppDelegate::setLaunchAtLogin(bool enabled) { desktop_->setLaunchAtLogin(enabled); }
void VantryAppDelegate::relaunch() { desktop_->relaunch(); }

// Depends on `parts_` alone, which is why the constructor can already call it. Collaborators keep
// the address of the result, so an opener passed in the parts has to outlive the delegate.
const SettingsPaneOpener& VantryAppDelegate::panes() const {
    return parts_.panes ? *parts_.panes : SettingsPaneOpener::shared();
}

// Static, with a guarded pointer taken by value, because the delegate may be destroyed while the
// reading is awaited. The pointer lives in the coroutine's frame; a member coroutine would resume
// with a dangling `this`.
QCoro::Task<> VantryAppDelegate::dockFreeMemory(QPointer<VantryAppDelegate> self) {
    auto fresh = AppIntents::freshMemoryReading(self.data());
    const auto reading = co_await fresh;
    // Has to be tested after the wait, as the pointer may have become null in the meantime.
    // Without a reading the action ends here and not even the dashboard opens.
    if (!self || !reading) co_return;
    self->openWindow(VantryWindow::dashboard);
    // Nothing safe to reclaim: the window only.
    if (offersSafeReclaim(*reading)) self->calls().freeUpMemory();
}

void VantryAppDelegate::dockScanDisk() {
    // The section is chosen before the window opens, so the dashboard comes up on the disk page.
    // The scan is started last and, unlike freeing memory, waits for no reading.
    model_->navigate(DesktopSection::disk);
    openWindow(VantryWindow::dashboard);
    calls().scanDiskCategories();
}

void VantryAppDelegate::handleRoute(AppRoute route) {
    // There is no default case, so a compiler that checks enum switches can warn when a new route
    // is added and not handled here.
    switch (route) {
        case AppRoute::dashboard: openWindow(VantryWindow::dashboard); return;
        case AppRoute::buildAware: openWindow(VantryWindow::buildAware); return;
        // The returned task is dropped on purpose of the flow: a QCoro task starts running at once
        // and carries on without its handle, so this returns at the first wait and the window
        // opens later.
        case AppRoute::freeMemory: dockFreeMemory(QPointer(this)); return;
        case AppRoute::scanDisk: dockScanDisk(); return;
        case AppRoute::panel: showStatusPanel(); return;
    }
}

void VantryAppDelegate::showStatusPanel() {
    // Asked for before the launch's first frame: the status item comes now.
    if (!statusItemController_ && lifecycle_->statusItemPending()) makeStatusItem();
    // Tested again because the item can still be missing: either the lifecycle had none pending,
    // or the parts held no factory and the attempt above made nothing. The request is then logged
    // and dropped, not remembered for later.
    if (!statusItemController_) {
        windowsLog_.notice("The status panel was asked for before the status item was made.");
        return;
    }
    statusItemController_->showPanel();
}

void VantryAppDelegate::setKeepAwake(bool on) {
    // Reaching the quick tools through `services()` means that a first call here builds every
    // service, not just this one.
    if (auto* tools = services().quickTools) tools->setKeepAwake(on);
}

void VantryAppDelegate::openSystemSettingsPane(SystemSettingsLink link) { desktop_->openSystemSettingsPane(link); }

bool VantryAppDelegate::canOpenSystemSettingsPane(SystemSettingsLink link) const {
    return desktop_->canOpenSystemSettingsPane(link);
}

void VantryAppDelegate::restartMac() { desktop_->restartMac(); }
void VantryAppDelegate::registerGlobalShortcuts() { desktop_->registerGlobalShortcuts(); }
GlobalShortcutRegistrar* VantryAppDelegate::globalShortcuts() const { return desktop_->globalShortcuts(); }

// MARK: - Breadcrumbs

void VantryAppDelegate::recordBreadcrumb(Breadcrumb::Kind kind, Breadcrumb::Subject subject) {
    // Breadcrumbs from before start-up are dropped. The early return also keeps such a call from
    // building the hang watch, since `hangs()` makes it on first use.
    if (!lifecycle_->didStartUp()) return;
    hangs().crumbs().record(kind, subject);
}

// MARK: - Polling jobs

bool VantryAppDelegate::isUIVisible() const { return model_->popoverVisible || model_->dashboardVisible; }

std::function<void()> VantryAppDelegate::tickFor(PollingJobID job) {
    QPointer self(this);
    // Turns an action on ServiceCalls into a tick without arguments. Each tick checks the guarded
    // pointer and fetches `calls()` anew, so a tick that outlives the delegate does nothing.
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
            // The condition is asked on every tick, not when the job is scheduled. The job keeps
            // its place in the schedule and starts or stops doing work as the answer changes.
            return call([](ServiceCalls& c) {
                if (c.networkShouldListSockets()) c.refreshNetworkSockets();
            });
        case PollingJobID::networkUsage:
            return call([](ServiceCalls& c) {
                if (c.networkShouldPoll()) c.refreshNetworkUsage();
            });
        case PollingJobID::devices: return call([](ServiceCalls& c) { c.scanDevices(); });
    }
    // Reached only for a value that no case handles. The empty function tells `scheduleJobs` to
    // leave the job out.
    return {};
}

void VantryAppDelegate::scheduleJobs() {
    QPointer self(this);
    // Set before `start`, so the scheduler can ask from its first tick. It answers false once the
    // delegate is gone, the same as when nothing is on screen.
    scheduler_->isUIVisible = [self] { return self && self->isUIVisible(); };
    std::vector<PollingScheduler::Job> jobs;
    for (const auto& entry : kPollingJobTable) {
        auto tick = tickFor(entry.id);
        // An empty tick must not reach the scheduler, because calling an empty std::function
        // throws.
        if (!tick) continue;
        // Filled by position, so the order here must follow the fields of PollingScheduler::Job.
        // Neighbouring values of compatible types could be swapped without a compile error. The
        // tick is moved last, after the test above has read it.
        jobs.push_back({std::string(entry.name), entry.interval, entry.tolerance, entry.hiddenStride, entry.firesAtLaunch,
                        entry.launchDelay, std::move(tick)});
    }
    scheduler_->start(std::move(jobs));
}

}  // namespace vantry
