#pragma once

#ifndef Q_MOC_RUN
#include "apps/AppFeedRequest.h"
#include "apps/AppPlaceRoots.h"
#include "apps/PackageManagerUpdates.h"
#include "apps/StartupSwitching.h"
#include "model/InstalledApp.h"
#include "apps/services/AppUpdateCheck.h"
#include "model/AppleEventsOutcome.h"
#include "model/ToastMessage.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#include "platform/PreferenceDomain.h"
#endif
#include "apps/services/AppsServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AppsState;
class FanDaemon;
class MotionAnimating;
class PowerState;

// What the apps service is built from. The app delegate fills it from its
// model and services; what is left empty gets the machine's own (or, for an
// action, is simply not taken).
struct AppsServiceParts {
    AppsState* apps = nullptr;         // required
    PowerState* power = nullptr;       // required: whether the helper is approved and answers
    FanDaemon* fanDaemon = nullptr;    // the helper client; none: the helper never answers
    MotionAnimating* motion = nullptr; // none: changes are made at once
    std::shared_ptr<CommandRunner> commands;       // the system runner when empty
    std::shared_ptr<PreferenceDomain> defaults;    // the app's shared defaults when empty
    std::optional<AppPlaceRoots> places;           // where launch items are listed
    std::optional<DesktopApplications::Folders> desktopFolders;  // where autostart entries are
    uid_t uid = 0;                                 // the user whose gui domain agents live in (getuid when 0)

    // VantryModel.showToast.
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // The permissions state learns each Apple-events outcome.
    std::function<void(const AppleEventsOutcome&)> noteAppleEventsOutcome;
    // The workspace opens a URL or a file; the desktop's opener when empty.
    std::function<bool(const QUrl&)> openURL;
    // The update check's sources; the machine's when empty.
    AppUpdateFeeds::CheckSources updateSources;
    // The installed-apps scan (off the main thread); when empty, the
    // application folders through the system root and the home, and the
    // desktop applications with the package exports, on this machine.
    std::function<std::vector<InstalledApp>()> scanInstalledApps;

    struct Timings {
        std::chrono::milliseconds startupRereadDelay{450};
        double probeSeconds = 6;
        double dumpSeconds = 8;
        double helperSwitchSeconds = 30;
        double upgradeSeconds = 120;
    } timings;
};

// The apps service's updates and startup items: checks for app updates and
// applies them in place or opens the app's own updater, ignores updates for
// good; reads what starts at login and switches it (launch agents and
// daemons, systemd units, login items and autostart entries), reading the
// list again once a switch has finished. Main thread; the slow work runs
// off it, and every task holds the service weakly and stops once it is gone.
// Outcomes reach the user as toasts only.
class AppsService : public QObject, public AppsServicing {
    Q_OBJECT
public:
    static constexpr const char* kIgnoredUpdatesKey = "vantry.ignoredUpdates.v1";
    static constexpr const char* kLoginItemsSettings =
        "x-apple.systempreferences:com.apple.LoginItems-Settings.extension";

    explicit AppsService(AppsServiceParts parts, QObject* parent = nullptr);
    ~AppsService() override;

    // Updates.
    void checkForUpdates() override;
    void updateApp(const AppUpdate& update) override;
    void updateAll() override;
    void ignoreUpdate(const AppUpdate& update) override;
    // Runs an update's program with its arguments (120 s; behind the
    // administrator prompt, to its end); exit 0 is success.
    static ShellResult runUpgrade(CommandRunner& commands, const AppUpdate& update, double timeoutSeconds = 120);

    // The installed apps: scans them on the background lane and publishes
    // the names they are known by (AppsState::installedIdentities), which
    // the clean scan's orphaned-data finder judges leftovers by. A scan
    // asked for while one runs is not started again.
    void scanInstalledApps();
    bool scanningInstalledApps() const { return scanningInstalledApps_; }

    // Startup items.
    void readStartupItems() override;
    void refreshStartupItems() override;
    void setBackgroundItem(const BTMItem& item, bool enabled) override;
    void setStartupItem(const StartupItem& item, bool enabled) override;
    void turnOffLegacyLoginItem(const BTMItem& item);
    void removeLoginItem(const LoginItem& item) override;
    void openLoginItemsSettings() override;

    // The launch items and the startup list read from them and the dump.
    struct StartupListing {
        std::vector<StartupItem> services;
        std::vector<BTMItem> items;
    };
    // The launch agents and daemons, and the background-items dump (the
    // empty text when none came) parsed against their plists, followed by
    // the session's own startup items. Blocks; off the main thread.
    static StartupListing parseStartupItems(CommandRunner& commands, const AppPlaceRoots& places,
                                            const DesktopApplications::Folders& folders,
                                            const std::optional<std::string>& dump);

    // The System Events script that deletes every login item of that name.
    static std::string deleteLoginItemScript(const std::string& name);

private:
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon = std::nullopt) const;
    void animate(const std::function<void()>& body) const;
    void logLoginItemReconciliation(const std::vector<std::string>& dumpNames, const std::vector<LoginItem>& listed);
    void reportLegacyItemNotListed(const BTMItem& item, const AppleEventsOutcome& outcome);
    bool isAutostartEntry(const std::string& path) const;
    // parseStartupItems over copies of this service's sources, for a background job.
    std::function<StartupListing(const std::optional<std::string>&)> startupReader() const;

    static QCoro::Task<> runCheck(QPointer<AppsService> self, std::set<std::string> ignored);
    static QCoro::Task<> runInstalledAppsScan(QPointer<AppsService> self);
    static QCoro::Task<> runUpdate(QPointer<AppsService> self, AppUpdate update);
    static QCoro::Task<> runUpdateAll(QPointer<AppsService> self, std::vector<AppUpdate> selected);
    static QCoro::Task<> runReadStartupItems(QPointer<AppsService> self);
    static QCoro::Task<> runRefreshStartupItems(QPointer<AppsService> self);
    static QCoro::Task<> runSwitch(QPointer<AppsService> self, StartupItem item, bool enabled,
                                   StartupSwitching::Route route);
    // Awaits the work, then reads the startup list again.
    static QCoro::Task<> thenRefresh(QPointer<AppsService> self, QCoro::Task<> work);
    static QCoro::Task<> runAutostartSwitch(QPointer<AppsService> self, std::string name, std::string path,
                                            bool enabled);
    static QCoro::Task<> runTurnOffLegacy(QPointer<AppsService> self, BTMItem item, std::vector<std::string> dumpNames);
    static QCoro::Task<> runRemoveLoginItem(QPointer<AppsService> self, LoginItem item);

    AppsServiceParts parts_;
    bool scanningInstalledApps_ = false;
};

}  // namespace vantry
