#pragma once

#ifndef Q_MOC_RUN
#include "apps/AppFeedRequest.h"
#include "apps/AppLedgerStore.h"
#include "apps/AppRemoval.h"
#include "apps/CaskManifest.h"
#include "apps/DepartureSilence.h"
#include "apps/DepartureWeighing.h"
#include "apps/LeftoversAnnouncing.h"
#include "apps/LeftoversAnswers.h"
#include "apps/NotchLeftoversMove.h"
#include "apps/UninstallRun.h"
#include "helper/PrivilegedRemovalReport.h"
#include "model/AuditLog.h"
#include "model/DockTiles.h"
#include "platform/ProcessControl.h"
#include "platform/ProcessTable.h"
#include "privileged/PrivilegedRemoval.h"
#include "privileged/PrivilegedRemovalResult.h"
#include "apps/AppPlaceRoots.h"
#include "apps/PackageManagerUpdates.h"
#include "apps/StartupSwitching.h"
#include "model/InstalledApp.h"
#include "apps/services/AppUpdateCheck.h"
#include "model/ToastMessage.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"
#include "platform/DesktopUpdater.h"
#include "platform/PreferenceDomain.h"
#include "platform/qt/StepWaits.h"
#endif

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace vantry {

class AppDirectoryWatching;
class AppsState;
class FanDaemon;
class FootprintSurveys;
class LedgerArtworkStoring;
class MotionAnimating;
class PowerState;

// One departure survey's installed apps and the running apps by lowercased
// identifier with their processes.
struct AppsSurvey {
    std::vector<InstalledApp> listed;
    std::map<std::string, std::vector<ProcessToken>> running;
};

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

    // VantryModel.showToast.
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // The workspace opens a URL or a file; the desktop's opener when empty.
    std::function<bool(const QUrl&)> openURL;
    // The update check's sources; the machine's when empty.
    AppUpdateFeeds::CheckSources updateSources;
    // The desktop's updater that installs the system's updates, and how it
    // is started; DesktopUpdater::find over `desktopFolders` and a detached
    // start when empty.
    std::function<std::optional<DesktopUpdater>()> desktopUpdater;
    std::function<bool(const DesktopUpdater&)> launchUpdater;
    // Reads the system's updates again (the package system's among them),
    // ending when that reading has: a check includes them. None reads nothing.
    std::function<QCoro::Task<>()> readSystemUpdates;
    // The installed-apps scan (off the main thread); when empty, the
    // application folders through the system root and the home, and the
    // desktop applications with the package exports, on this machine.
    std::function<std::vector<InstalledApp>()> scanInstalledApps;
    // The listed apps' last use read again (off the main thread), as the
    // machine's scan reads it when empty.
    std::function<std::vector<InstalledApp>(std::vector<InstalledApp>)> lastUseReadAgain;
    // The later phases of the scan (off the main thread); the machine's
    // measurements, developer names and Homebrew casks when empty.
    struct ScanPhases {
        std::function<std::vector<InstalledApp>(std::vector<InstalledApp>)> bundleSizes;
        std::function<std::vector<InstalledApp>(std::vector<InstalledApp>)> associatedSizes;
        std::function<std::map<std::string, std::string>(const std::vector<InstalledApp>&)> developers;
        std::function<std::vector<CaskManifest>()> caskManifests;
        std::function<std::map<std::string, std::string>(const std::vector<CaskManifest>&)> caskTokens;
    } phases;
    // Work that may make the system ask the user waits behind this gate (the
    // permissions coordinator); run at once when empty.
    std::function<void(std::string label, std::function<QCoro::Task<>()> work)> runProbe;

    // What uninstalling writes and reads besides the apps state.
    std::shared_ptr<AuditLog> audit;               // none: nothing is recorded
    std::shared_ptr<AppLedgerStore> ledger;        // the standard ledger when empty
    std::shared_ptr<DockTileStoring> dockTiles;    // no pinned tiles when empty
    std::function<void()> beginDestructiveBatch;   // a quit waits while a batch runs
    std::function<void()> endDestructiveBatch;
    std::function<void()> refreshDiskSpace;        // a fresh vitals sample, the disk included
    std::function<void(double gigabytes)> growTrashPrompt;  // TrashState.emptyTrashPromptGB grows by this
    // The removal tools (funnel, quit, sizes, scope, owners); the machine's when empty.
    std::optional<AppRemovalTools> removal;
    // The helper: its pre-screen, whether it is enabled, and the removal itself
    // (a reply or nothing within the time-out). From `fanDaemon` when empty.
    std::function<PrivilegedRemoval::Verdict(const std::vector<std::string>&, PrivilegedRemoval::Target)> helperScreen;
    std::function<bool()> helperEnabled;
    std::function<QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>>(
        std::vector<std::string>, PrivilegedRemoval::Target, bool permanent)>
        removeAsPrivileged;
    // The running copies of an app (by bundle path) and the closing of the
    // windows of processes; the machine's when empty.
    std::function<std::vector<ProcessToken>(const std::string& bundlePath)> runningCopies;
    std::function<void(const std::vector<std::int32_t>& pids)> closeWindows;
    // The startup drive as (total, free) bytes; statvfs("/") when empty.
    std::function<std::pair<std::int64_t, std::int64_t>()> driveSpace;

    // Noticing apps that leave. The folder watcher (inotify when empty), its
    // folders (the session's when empty) and the Trash's files/ folder among
    // them (the home Trash's when empty); the announcers (none: nothing
    // reaches the user) and the display of what is being looked at (an empty
    // list ends it); the running apps by lowercased identifier with their
    // processes; the monotonic clock; the places the leftover search cannot
    // read now (the scan scope's blind spots when empty); whether removed
    // apps are deleted for good (SettingsState.appRemovalPermanent); and the
    // main window brought forward, on the apps section or as it is.
    std::shared_ptr<AppDirectoryWatching> watcher;
    // The watch of the folders the startup list is read from (inotify when empty).
    std::shared_ptr<AppDirectoryWatching> startupWatcher;
    // The watch of flatpak's installations the updates follow (inotify when
    // empty and the machine's flatpak is read).
    std::shared_ptr<AppDirectoryWatching> flatpakWatcher;
    std::shared_ptr<LedgerArtworkStoring> artwork;  // the ledger's icons; none: no icons are kept
    std::vector<std::string> watchedFolders;
    std::string trashFiles;
    LeftoversAnnouncing* announcer = nullptr;
    std::function<void(const std::vector<LeftoversSubject>&)> looking;
    std::function<std::map<std::string, std::vector<ProcessToken>>()> runningApps;
    // Both of a departure survey from one walk of the process table; the
    // machine's when empty and neither `scanInstalledApps` nor `runningApps`
    // is given, else the two of them one after the other.
    std::function<AppsSurvey()> surveyApps;
    std::function<DepartureWeighing::Clock::time_point()> monotonicNow;
    std::function<std::vector<std::string>()> unreadablePlaces;
    std::function<bool()> removalPermanent;
    std::function<void(bool appsSection)> showMainWindow;

    struct Timings {
        std::chrono::milliseconds startupRereadDelay{450};
        std::chrono::milliseconds reconcileDelay{2000};
        std::chrono::milliseconds reconcileInterval{500};
        int reconcileTries = 240;
        std::chrono::milliseconds exitCheck{2000};
        std::chrono::milliseconds accessAskWait{30000};
        double probeSeconds = 6;
        double upgradeSeconds = 120;
        double quitSeconds = 5;
        double helperSeconds = 45;
        std::chrono::milliseconds quitPoll{100};
        // A step of an uninstall or a switch that runs longer says what it waits for.
        std::chrono::milliseconds waitSaidAfter{3000};
        // A burst of changes to a flatpak installation is read once it has
        // been quiet this long, at the latest `flatpakLongest` after it began.
        std::chrono::milliseconds flatpakQuiet{400};
        std::chrono::milliseconds flatpakLongest{3000};
    } timings;
};

// What the service's collaborators say through the parts: a toast, and a
// change made with the motion when there is one.
void toastThrough(const AppsServiceParts& parts, const std::string& text, ToastStyle style,
                  std::optional<std::string> icon = std::nullopt);
void animateThrough(const AppsServiceParts& parts, const std::function<void()>& body);

}  // namespace vantry
