#include "app/services/AppLifecycle.h"

#include "app/services/ApplicationControl.h"
#include "app/services/LaunchPhases.h"
#include "app/services/PreferenceFileWatch.h"
#include "app/services/ServiceCalls.h"
#include "app/services/StatusItemControlling.h"
#include "app/services/VantryModel.h"
#include "ask/services/AskService.h"
#include "ask/services/AskState.h"
#include "apps/services/AppsState.h"
#include "helper/services/FanDaemon.h"
#include "helper/services/FanService.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "model/FeatureFlag.h"
#include "model/StoredValues.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "monitoring/MemorySampler.h"
#include "processes/SuspensionManager.h"
#include "model/services/MemoryState.h"
#include "monitoring/services/AppActivationTracker.h"
#include "processes/services/ProcessState.h"
#include "network/NetworkHistoryStore.h"
#include "network/NetworkUsageScanner.h"
#include "network/services/NetworkTabState.h"
#include "overview/services/OverviewState.h"
#include "base/services/LocalizedText.h"
#include "processes/ProcessHistory.h"
#include "ui/ValueFormatting.h"
#include "ui/services/HoldInterruptions.h"
#include "base/CountWording.h"

#include "platform/qt/UserNotifications.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cmath>
#include <set>

namespace vantry {

namespace {

constexpr const char* kIgnoredUpdatesKey = "vantry.ignoredUpdates.v1";
constexpr const char* kPendingRescueCountKey = "vantry.pendingRescue.count";
constexpr const char* kPendingRescueGBKey = "vantry.pendingRescue.gb";
constexpr double kFanHandBackSeconds = 2.0;
constexpr std::size_t kProcessHistoryCapacity = 90;

}  // namespace

AppLifecycle::AppLifecycle(AppLifecycleParts parts)
    : parts_(std::move(parts)),
      phases_(parts_.phases ? *parts_.phases : LaunchPhases::shared()),
      model_(*parts_.model),
      calls_(*parts_.calls),
      application_(*parts_.application) {
    quitWait_.setSingleShot(true);
    connect(&quitWait_, &QTimer::timeout, this, &AppLifecycle::heldQuitTimedOut);
}

AppLifecycle::~AppLifecycle() { stopObservingDefaults(); }

void AppLifecycle::stopObservingDefaults() {
    if (defaultsObserver_) stopObservingAllPreferenceDomains(std::exchange(defaultsObserver_, 0));
}

// MARK: - Launch

void AppLifecycle::willFinishLaunching() {
    if (parts_.testRun) return;
    if (AppDefaults::boolValue("vantry.menuBarOnly", false)) return;
    application_.setActivationPolicy(ActivationPolicy::regular);
}

void AppLifecycle::didFinishLaunching() {
    if (parts_.testRun) return;
    if (parts_.anotherCopyRuns && parts_.anotherCopyRuns()) {
        launchLog_.notice("Another copy of Vantry is running; it was asked to show its window, and this one quits.");
        application_.quit();
        return;
    }
    didStartUp_ = true;
    phases_.mark("single-instance check");

    QPointer self(this);
    calls_.startHangWatch();
    parts_.recordBreadcrumb(Breadcrumb::Kind::workBegan, Breadcrumb::Subject::launch);
    parts_.startShell();
    // The stored last-in-front times before the first scan stamps anything.
    activationTracker_ = std::make_unique<AppActivationTracker>(model_.process(), AppDefaults::store());
    activationTracker_->start();
    phases_.mark("hang watch and activation tracker");

    model_.loadSettings();
    phases_.mark("settings loaded");
    // Traffic that no app could be named for, in the user's language.
    parts_.netUsageScanner->setEverythingElseName(localizedText("Everything else"));
    parts_.networkHistory->setEverythingElseName(localizedText("Everything else"));
    model_.network().setHistory(parts_.networkHistory);
    if (!model_.settings().menuBarOnly()) application_.setActivationPolicy(ActivationPolicy::regular);
    calls_.loadMemoryTrend();
    calls_.widenScanScope();
    // Full Disk Access reads granted here and the scope is already full, so
    // this first reading starts no rescan on top of the launch's own scans.
    calls_.refreshPermissions();
    phases_.mark("permissions read");
    parts_.syncLaunchAtLogin();
    auto ignored = storedStringArray(AppDefaults::store(), kIgnoredUpdatesKey).value_or(std::vector<std::string>{});
    model_.apps().setIgnoredUpdates({ignored.begin(), ignored.end()});

    // Notices carry their category's buttons when posted; a click comes back here.
    parts_.notificationCenter().setResponder([self](const NotificationResponse& response) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, response] {
                if (self) {
                    self->parts_.routeNotificationResponse(response.category.toStdString(), response.action.toStdString(),
                                                    response.identifier.toStdString());
                }
            },
            Qt::QueuedConnection);
    });

    // Defaults changes, ours and those written from outside into the files.
    defaultsObserver_ = observeAllPreferenceDomains([self](const std::string&, const std::string&) {
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) self->defaultsDidChange();
            },
            Qt::QueuedConnection);
    });
    preferenceWatch_ = std::make_unique<PreferenceFileWatch>(
        std::vector<std::shared_ptr<PreferenceDomain>>{PreferenceDomain::standard(), AppDefaults::storePointer()});

    calls_.reconcilePausedProcesses([self](long resumed) {
        if (!self || resumed < 1) return;
        self->model_.showToast(formatCountMessage("{count, plural, one {Resumed # process left paused from last session} "
                                                   "other {Resumed # processes left paused from last session}}",
                                                   resumed),
                                ToastStyle::info, "play.circle");
    });
    parts_.fanDaemon->onInterruption = [self] {
        if (self) self->helperConnectionInterrupted();
    };
    calls_.refreshHelperState();
    calls_.refreshEnergy();
    calls_.reconcileDaemon();
    // The tray's icon and its menu are no part of the window's first frame:
    // made after it when a window shows at launch (the menu bar only app
    // needs it at once to decide whether a window shows at all).
    const bool windowAtLaunch =
        !model_.settings().menuBarOnly() || (model_.needsOnboarding() && !model_.settings().skipIntro());
    if (windowAtLaunch && !phases_.firstFramePassed()) {
        statusItemPending_ = true;
        phases_.afterFirstFrame([self] {
            if (self && self->statusItemPending_) self->makeStatusItem();
        });
    } else {
        makeStatusItem();
    }
    phases_.mark("helper, energy and status item");

    parts_.services();
    hydrateLaunchLedgers(self);
    model_.process().setHistory(std::make_shared<ProcessHistory>(kProcessHistoryCapacity));
    phases_.mark("services made");
    // The first scans, the jobs and the watches fill what the window shows
    // after its first frame: started before it, their tools and threads take
    // the cores that frame is drawn on. They start once it is on screen, in
    // the launch's order; a menu bar only launch starts them at once.
    if (windowAtLaunch && phases_.awaitingFirstFrame()) {
        launchWorkPending_ = true;
        phases_.afterFirstFrame([self] {
            if (self && self->launchWorkPending_) self->startLaunchWork();
        });
    } else {
        startLaunchWork();
    }

    if (model_.needsOnboarding()) {
        if (!model_.settings().skipIntro()) {
            parts_.openWindow(VantryWindow::dashboard);
        } else {
            completeOnboarding();
        }
    }
    parts_.recordBreadcrumb(Breadcrumb::Kind::workEnded, Breadcrumb::Subject::launch);
}

void AppLifecycle::startLaunchWork() {
    launchWorkPending_ = false;
    calls_.refreshMemory(false);
    calls_.scanDiskCategories();
    calls_.scanDeveloperTools();
    calls_.scanConfig();
    calls_.scanInstalledApps();
    calls_.startDevices();
    calls_.refreshQuickToolSwitches();
    calls_.scanProcesses(QualityOfService::utility);
    parts_.registerGlobalShortcuts();
    calls_.primeMonitorBaselines();
    calls_.updateBackgroundActivity();
    parts_.scheduleJobs();
    calls_.startRunLoopWatchdog();
    calls_.stageRescueTargets();
    calls_.startAppWatch();
    phases_.mark("first scans, jobs and watches started");
}

void AppLifecycle::makeStatusItem() {
    statusItemPending_ = false;
    parts_.makeStatusItem();
}

QCoro::Task<> AppLifecycle::hydrateLaunchLedgers(QPointer<AppLifecycle> self) {
    if (!self) co_return;
    auto clean = self->calls_.hydrateCleanLedgers();
    auto system = self->calls_.hydrateSystemLedger();
    co_await clean;
    co_await system;
    if (!self) co_return;
    self->launchLog_.debug("launch ledgers hydrated");
}

void AppLifecycle::completeOnboarding() {
    if (!model_.needsOnboarding()) return;
    auto& store = AppDefaults::store();
    store.set("vantry.onboarded", true);
    model_.setNeedsOnboarding(false);
    calls_.openPermissionGate();
    calls_.scanDiskCategories();
    if (!AppDefaults::boolValue("vantry.firstClearShown", false)) model_.setShowFirstClearCard(true);
}

// MARK: - Quit

QuitDeferral::Reply AppLifecycle::shouldTerminate() {
    auto reply = quit_.requestQuit();
    if (reply == QuitDeferral::Reply::later) {
        model_.showToast("Finishing an uninstall before quitting\u2026", ToastStyle::info, "hourglass");
        if (!quitWait_.isActive()) {
            quitWait_.start(parts_.quitWaitLimit);
            launchLog_.notice("Quit held until {} uninstall batch(es) end.", quit_.batchesInFlight());
        }
    }
    return reply;
}

void AppLifecycle::requestQuit() {
    if (terminating_) return;
    if (shouldTerminate() == QuitDeferral::Reply::now) terminateNow();
}

void AppLifecycle::terminateNow() {
    if (terminating_) return;
    terminating_ = true;
    quitWait_.stop();
    willTerminate();
    application_.quit();
}

void AppLifecycle::heldQuitTimedOut() {
    if (!quit_.releaseHeldQuit()) return;
    launchLog_.error("Quitting although {} uninstall batch(es) did not end within {:g} s.", quit_.batchesInFlight(),
                     std::chrono::duration<double>(parts_.quitWaitLimit).count());
    terminateNow();
}

DestructiveBatch AppLifecycle::beginDestructiveBatch() {
    quit_.beginBatch();
    QPointer self(this);
    return DestructiveBatch([self] {
        if (self) self->endDestructiveBatch();
    });
}

void AppLifecycle::endDestructiveBatch() {
    if (quit_.endBatch()) terminateNow();
}

void AppLifecycle::willTerminate() {
    if (!didStartUp_) return;
    // A quit before the first frame starts none of what waited for it.
    launchWorkPending_ = false;
    statusItemPending_ = false;
    // The jobs end with the quit, while the event loop still runs: their
    // timers are freed now, and no tick reaches a service stopped below.
    parts_.stopJobs();
    calls_.stopRunLoopWatchdog();
    calls_.saveMemoryTrend();
    // A pause still waiting for its thread must not stop anything after this.
    parts_.suspension->endPausing();
    calls_.resumeAllPaused();
    const auto& power = model_.power();
    if (FanService::fansAreForced(power.fanMode(), power.fanCapabilities())) {
        parts_.recordBreadcrumb(Breadcrumb::Kind::daemonCall, Breadcrumb::Subject::daemon);
        bool confirmed = calls_.handBackFans(kFanHandBackSeconds);
        parts_.recordBreadcrumb(Breadcrumb::Kind::daemonReturned, Breadcrumb::Subject::daemon);
        helperLog_.notice("quitting with forced fans; hand-back {}", pub(confirmed ? "confirmed" : "FAILED"));
    }
    calls_.closeHelperConnection();
    calls_.flushNetworkHistory();
    calls_.stopAppWatch();
    calls_.stopDevices();
    calls_.stopQuickTools();
    calls_.stopHangWatch();
}

// MARK: - Sleep, wake, activation, defaults

void AppLifecycle::systemWillSleep() {
    // A press held into a suspend never gets its release; no hold completes.
    HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::systemSleeping);
    calls_.saveMemoryTrend();
    calls_.flushNetworkHistory();
    if (model_.process().suspendedPids().empty()) return;
    calls_.resumeAllPaused();
    model_.process().setSuspendedPids({});
    calls_.syncPausedOverlay();
}

void AppLifecycle::systemDidWake() {
    const auto& power = model_.power();
    if (power.fanMode() != FanMode::automatic && power.fanDaemonState() == FanDaemonState::enabled) {
        calls_.applyFanMode(power.fanMode());
    }
    calls_.refreshEnergy();
    // The sleep just ended is in the power log now.
    model_.overview().askAwakeReading();
}

void AppLifecycle::appDidBecomeActive() {
    parts_.syncLaunchAtLogin();
    announcePendingRescue();
    calls_.refreshAndSettlePermissions();
    calls_.refreshQuickToolSwitches();
    if (model_.power().fanDaemonState() == FanDaemonState::requiresApproval) calls_.refreshHelperState();
    if (model_.ask().availability() != AskAvailability::ready) parts_.ask().refreshAvailability();
}

void AppLifecycle::defaultsDidChange() {
    auto enabled = enabledFeatureFlags();
    if (enabled == model_.settings().features()) return;
    model_.settings().setFeatures(std::move(enabled));
    model_.pruneHiddenSections();
}

// MARK: - Handlers installed at launch

void AppLifecycle::helperConnectionInterrupted() {
    QPointer self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || self->reconcilePending_) return;
            self->reconcilePending_ = true;
            QTimer::singleShot(self->parts_.helperReconcileDelay, self.data(), [self] {
                self->reconcilePending_ = false;
                self->calls_.reconcileDaemon();
            });
        },
        Qt::QueuedConnection);
}

void AppLifecycle::helperDidBecomeReachable() { calls_.scanStartupItems(); }

void AppLifecycle::announceStallRecovery(double seconds) {
    auto whole = static_cast<long long>(std::trunc(seconds));
    model_.showToast("Vantry recovered from a " + std::to_string(whole) + "s stall", ToastStyle::info, "bolt.heart");
}

void AppLifecycle::recordRescue(const std::vector<pid_t>& pids, double reclaimedGB) {
    std::set<pid_t> ended(pids.begin(), pids.end());
    auto orphans = model_.process().orphans();
    std::erase_if(orphans, [&](const OrphanedProcess& orphan) { return ended.contains(orphan.pid); });
    model_.process().setOrphans(std::move(orphans));
    parts_.audit->record("watchdog-rescue", std::to_string(pids.size()) + " reaped under memory pressure", reclaimedGB,
                   false);
    auto& store = AppDefaults::store();
    auto count = store.object(kPendingRescueCountKey).and_then(&PropertyValue::integerReading).value_or(0);
    auto gigabytes = store.object(kPendingRescueGBKey).and_then(&PropertyValue::doubleReading).value_or(0);
    PreferenceDomain::Batch batch(store);
    store.set(kPendingRescueCountKey, count + static_cast<std::int64_t>(pids.size()));
    store.set(kPendingRescueGBKey, gigabytes + reclaimedGB);
}

void AppLifecycle::applyKernelPressure(MemoryPressureLevel level) {
    auto& memory = model_.memory();
    memory.setKernelPressure(level);
    Snapshot snapshot = memory.snapshot();
    snapshot.health = memoryHealth(snapshot, level);
    const bool calm = snapshot.health == Health::flowing;
    memory.setSnapshot(std::move(snapshot));
    // The pressure episode is over: the freeze forecast may be raised again.
    if (calm) parts_.pressureEpisodeEnded();
}

void AppLifecycle::announcePendingRescue() {
    auto& store = AppDefaults::store();
    auto count = store.object(kPendingRescueCountKey).and_then(&PropertyValue::integerReading).value_or(0);
    if (count < 1) return;
    auto gigabytes = store.object(kPendingRescueGBKey).and_then(&PropertyValue::doubleReading).value_or(0);
    {
        PreferenceDomain::Batch batch(store);
        store.set(kPendingRescueCountKey, 0);
        store.set(kPendingRescueGBKey, 0.0);
    }
    std::string suffix = gigabytes >= 0.1 ? " \u00b7 reclaimed " + formatSizeGB(gigabytes) : "";
    model_.showToast(formatCountMessage("{count, plural, one {While you were away: Vantry stopped # runaway process} "
                                         "other {While you were away: Vantry stopped # runaway processes}}",
                                         count) +
                          suffix,
                      ToastStyle::info, "bolt.heart");
}

}  // namespace vantry
