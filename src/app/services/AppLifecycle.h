#pragma once

#include "app/QuitDeferral.h"
#include "app/services/DestructiveBatch.h"
#include "feedback/Breadcrumb.h"
#include "model/VantryWindow.h"
#include "platform/Log.h"
#include "platform/MemoryCondition.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

class AppActivationTracker;
class ApplicationControl;
class AskService;
class AuditLog;
class FanDaemon;
class LaunchPhases;
class NetworkHistoryStore;
class NetworkUsageScanner;
class NotificationCenter;
class PreferenceFileWatch;
class ServiceCalls;
class SuspensionManager;
class VantryModel;

// What the launch and the quit are handed: the shared objects, the launch's
// settings as main() or a test gave them, and callbacks for the steps that
// belong to the rest of the app.
struct AppLifecycleParts {
    VantryModel* model = nullptr;              // required; outlives it
    ServiceCalls* calls = nullptr;             // required; outlives it
    ApplicationControl* application = nullptr; // required; outlives it
    FanDaemon* fanDaemon = nullptr;            // required; outlives it
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<SuspensionManager> suspension;
    std::shared_ptr<NetworkUsageScanner> netUsageScanner;
    std::shared_ptr<NetworkHistoryStore> networkHistory;
    // A test executable sets this: the launch then does nothing at all.
    bool testRun = false;
    // The launch's steps and its wait for the first frame; the process's when empty.
    LaunchPhases* phases = nullptr;
    // The single-instance check: true when another copy of the app runs.
    std::function<bool()> anotherCopyRuns;
    // A quit held for uninstall batches goes ahead after this long.
    std::chrono::milliseconds quitWaitLimit{60'000};
    // Interruptions of the helper connection within this time cause one reconcile.
    std::chrono::milliseconds helperReconcileDelay{2'000};
    std::function<void(Breadcrumb::Kind, Breadcrumb::Subject)> recordBreadcrumb;
    // The hang announcement starts, the model gets its shell and the
    // services their animations.
    std::function<void()> startShell;
    std::function<void()> syncLaunchAtLogin;
    std::function<NotificationCenter&()> notificationCenter;
    std::function<void(const std::string& category, const std::string& action, const std::string& identifier)>
        routeNotificationResponse;
    // Makes the one status item.
    std::function<void()> makeStatusItem;
    // Every service, built at once.
    std::function<void()> services;
    std::function<void(VantryWindow)> openWindow;
    std::function<void()> registerGlobalShortcuts;
    std::function<void()> scheduleJobs;
    // Ends the polling jobs' timers and launch fires.
    std::function<void()> stopJobs;
    // The kernel reads calm again: the memory alerts' episode is over.
    std::function<void()> pressureEpisodeEnded;
    std::function<AskService&()> ask;
};

// The app's life: the launch and its first scans, the quit (held while
// uninstall batches run), sleep, wake, activation, defaults changes and the
// handlers the launch installs. Main thread only.
class AppLifecycle final : public QObject {
public:
    explicit AppLifecycle(AppLifecycleParts parts);
    ~AppLifecycle() override;

    // Launch.
    void willFinishLaunching();
    void didFinishLaunching();
    bool didStartUp() const { return didStartUp_; }
    void completeOnboarding();
    // Makes the status item now (launch step 23, or one that waited for the first frame).
    void makeStatusItem();
    bool statusItemPending() const { return statusItemPending_; }
    bool launchWorkPending() const { return launchWorkPending_; }
    // The tracker of the app in front, made at launch; none before.
    AppActivationTracker* activationTracker() const { return activationTracker_.get(); }
    // The ledgers the features keep, loaded off the launch path.
    static QCoro::Task<> hydrateLaunchLedgers(QPointer<AppLifecycle> self);

    // Quit.
    void requestQuit();
    QuitDeferral::Reply shouldTerminate();
    void willTerminate();
    bool terminating() const { return terminating_; }
    // One uninstall batch, until the returned value is destroyed.
    DestructiveBatch beginDestructiveBatch();
    // One uninstall batch begins / ends, counted by hand.
    void beginBatch() { quit_.beginBatch(); }
    void endDestructiveBatch();
    int destructiveBatchesInFlight() const { return quit_.batchesInFlight(); }
    bool terminationDeferred() const { return quit_.quitHeld(); }
    // Stops hearing defaults changes, before the app goes.
    void stopObservingDefaults();

    // Handlers installed at launch.
    void helperConnectionInterrupted();
    void helperDidBecomeReachable();
    void applyKernelPressure(MemoryPressureLevel level);
    void recordRescue(const std::vector<pid_t>& pids, double reclaimedGB);
    void announceStallRecovery(double seconds);
    void announcePendingRescue();

    // Sleep, wake, defaults and activation.
    void systemWillSleep();
    void systemDidWake();
    void defaultsDidChange();
    void appDidBecomeActive();

private:
    void startLaunchWork();
    void terminateNow();
    void heldQuitTimedOut();

    AppLifecycleParts parts_;
    LaunchPhases& phases_;
    VantryModel& model_;
    ServiceCalls& calls_;
    ApplicationControl& application_;
    std::unique_ptr<AppActivationTracker> activationTracker_;
    std::unique_ptr<PreferenceFileWatch> preferenceWatch_;
    int defaultsObserver_ = 0;
    // The launch left the status item to be made after the window's first frame.
    bool statusItemPending_ = false;
    // The launch left its first scans, jobs and watches for after the first frame.
    bool launchWorkPending_ = false;
    QuitDeferral quit_;
    QTimer quitWait_;
    bool terminating_ = false;
    bool didStartUp_ = false;
    bool reconcilePending_ = false;
    Log launchLog_{"launch"};
    Log helperLog_{"helper"};
};

}  // namespace vantry
