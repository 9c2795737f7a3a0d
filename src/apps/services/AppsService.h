#pragma once

#include "base/services/OwnedWork.h"

#include "apps/services/AppStartupItems.h"
#include "apps/services/AppUpdating.h"
#include "apps/services/LeftoversAnswerBook.h"
#include "apps/services/LeftoversFollowUp.h"
#include "apps/services/AppsServiceParts.h"
#include "apps/services/AppsServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AppArrivals;
class AppUninstalls;
class PrivilegedRemovals;
class ProfileRemoval;
class DepartureWatch;
class FootprintSurveys;
class InstalledListScan;

// The apps service: a facade over its collaborators, each of one idea and
// each handed the parts and the callbacks it needs: the installed-apps scan,
// the arrivals and the departure watch, the footprint surveys, the follow-up
// of departed apps with its answers, removals and uninstalls (the helper's
// removals among them), updates and startup items. Main thread; the slow work
// runs off it, and every task holds its collaborator weakly and stops once
// it is gone. Outcomes reach the user as toasts only.
class AppsService : public QObject, public AppsServicing {
    Q_OBJECT

signals:
    // A survey of the application folders ended: a change, a recheck.
    void departuresSurveyed();

public:
    static constexpr const char* kIgnoredUpdatesKey = AppUpdating::kIgnoredKey;

    explicit AppsService(AppsServiceParts parts, QObject* parent = nullptr);
    ~AppsService() override;

    // Updates.
    void checkForUpdates() override;
    void updateApp(const AppUpdate& update) override;
    void updateAll() override;
    void ignoreUpdate(const AppUpdate& update) override;
    std::optional<std::string> systemUpdaterName() const override;
    void openSystemUpdater() override;
    // Runs an update's program with its arguments (120 s; behind the
    // administrator prompt, to its end); exit 0 is success.
    static ShellResult runUpgrade(CommandRunner& commands, const AppUpdate& update, double timeoutSeconds = 120);

    // The installed apps: scans them on the background lane and publishes
    // the names they are known by (AppsState::installedIdentities), which
    // the clean scan's orphaned-data finder judges leftovers by. A scan
    // asked for while one runs is not started again.
    void scanInstalledApps();
    bool scanningInstalledApps() const;

    // The installed-apps list, published phase by phase (the listing, bundle
    // sizes, associated sizes, developers, Homebrew casks); a newer scan or
    // `forget` stops an older one's publishing. Hands the reading of the
    // startup items to the permission gate. Publishes the installed
    // identities again at the end. Nothing while a scan runs.
    void refresh() override;
    // Scans when nothing is listed or the last scan is 120 s old or more.
    void refreshIfStale() override;
    void refreshIfStale(Date now);
    // Takes apps just uninstalled out of the list (and ends a running scan's publishing).
    void forget(const std::set<std::string>& ids);

    // Footprints: one survey per app at a time, published found, then measured.
    void surveyFootprint(const InstalledApp& app) override;
    void surveyMissingFootprints(const std::vector<InstalledApp>& apps) override;
    std::optional<FootprintIdentity> rememberedIdentity(const std::string& key) const;
    // An app Vantry uninstalled is never announced as departed.
    void forgetDepartures(const std::vector<std::string>& paths);
    // The departed apps with an answer (any kind): set, each key missing
    // becomes `answered` and every other answer goes.
    void setSpokenLedger(std::set<std::string> kept);
    std::set<std::string> spokenLedger() const;
    // The reader's answer about departed apps (the panel waved away, the
    // leftovers kept); it holds until the app is installed again.
    void answerLeftovers(const std::vector<std::string>& keys, LeftoversAnswerKind kind);
    const LeftoversAnswerLedger& leftoversAnswers() const;

    // Removing an app, or chosen pieces of it, from its profile.
    void removeItems(const std::vector<std::string>& paths, const InstalledApp& app) override;

    // Uninstalling apps one after another with their chosen leftovers.
    void uninstallBatch(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                        bool permanent, std::set<std::string> departedIDs, std::function<void()> completion) override;
    void retryUninstall(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                        bool permanent, std::set<std::string> departedIDs) override;
    void requestUninstallStop() override;
    void dismissUninstallRun() override;
    void refreshPinnedDockTiles() override;

    // The helper's removals of an uninstall.
    QCoro::Task<PrivilegedRemovalReport> removePrivilegedPaths(std::vector<std::string> paths,
                                                               PrivilegedRemoval::Target target, bool permanent,
                                                               std::map<std::string, std::int64_t> sizes);

    // Asks every running copy of the app to quit (its windows closed first,
    // then a polite signal, by pid and start time) and waits up to the
    // time-out, polling; true when none runs any more. Blocks; off the main thread.
    static bool quitAndWait(const std::function<std::vector<ProcessToken>(const std::string&)>& runningCopies,
                            const std::function<void(const std::vector<std::int32_t>&)>& closeWindows,
                            const std::string& bundlePath, double timeoutSeconds, std::chrono::milliseconds poll);

    // The startup drive as (total, free) bytes from statvfs("/"); zeros when it cannot be read.
    static std::pair<std::int64_t, std::int64_t> measureDriveSpace();

    // The old list of announced apps, read once into the answers.
    static constexpr const char* kSpokenLedgerKey = LeftoversAnswerBook::kSpokenLedgerKey;
    static constexpr const char* kLeftoversAnswersKey = LeftoversAnswerBook::kAnswersKey;
    static constexpr const char* kDocketMutedKey = LeftoversFollowUp::kDocketMutedKey;

    // Noticing apps that leave (log categories "app-watch" and "app-ledger").
    // The launch reconcile first, then the folder watcher; at quit all of it
    // stops and pending departures are dropped (the next launch finds them).
    // The startup list's folders are followed with it (followStartupItems).
    void startWatching();
    void followStartupItems();
    void stopWatching();
    bool isWatching() const;
    // A folder-watch delivery (or, empty, a recheck): weighed one survey at
    // a time; a delivery during a survey runs one more after it.
    void departuresChanged(const std::set<std::string>& paths);
    // An app quit: weighs again when departures wait.
    void recheckPendingDepartures();
    bool weighingDepartures() const;
    // Arrivals seen while the installed list was owned, not read again yet.
    bool arrivalsOwed() const;
    // Arrivals taken onto the list whose measuring has not ended.
    bool measuringArrivals() const;
    // The listing of installed apps this process makes: the application
    // folders and the desktop entries of the parts' places.
    static std::function<std::vector<InstalledApp>()> installedAppsListing(const AppsServiceParts& parts);
    static std::function<AppsSurvey()> installedAppsSurvey(const AppsServiceParts& parts,
                                                           const ProcessTable& table = ProcessTable::system());
    const std::map<std::string, DepartureWeighing::Pending>& pendingDepartures() const;
    // When the next timed weighing is due (nothing when none is).
    std::optional<std::chrono::milliseconds> departureRecheckDelay() const;
    // The copies of waiting apps whose end is watched.
    std::size_t watchedExits() const;
    // The launch reconcile: after the delay, up to the tries, it waits out
    // an uninstall and the launch scan, then writes down the apps the ledger
    // does not know and publishes what is gone, quietly.
    bool launchReconcileRunning() const;

    // The ledger's indexes and the departed apps into the apps state. An
    // app back on this computer takes back what was said about it and
    // leaves the open review. `quietly`: newly departed apps count as
    // spoken about before their survey, so only the live watch announces.
    void publishLedgerIndexes(const std::vector<AppLedgerRecord>& records);
    // `presence`: the apps installed now (the installed list and the
    // remembered paths still on disk when none is given); only a departed
    // app found there again is back, and its answer goes.
    void publishDepartures(std::vector<AppLedgerRecord> departed, bool quietly,
                           const std::vector<BundleOnDisk>* presence = nullptr);
    // Newly departed apps leave the installed list and their updates at once.
    void dropFromLists(const std::set<std::string>& keys);
    // Drops the footprints of unanswered departed apps that a namesake
    // weakened, so they are hunted again now that apps have gone.
    void resurveyNamesakes(const std::vector<AppLedgerRecord>& departed);
    // The startup items read through the permission gate ("apps.startup-items").
    void readStartupItemsThroughGate();

    // Offers what departed apps left, asks for Full Disk Access first, or
    // logs why it says nothing: the docket's mutes and the unreadable
    // places, then the one decision. Nothing means something was said.
    std::optional<DepartureSilence> followUpDepartures();
    std::optional<DepartureSilence> offerLeftovers(const std::set<std::string>& muted,
                                                   const std::vector<std::string>& places);
    bool accessAskOnTheWay() const;
    const std::set<std::string>& accessAsked() const { return accessAsked_; }

    // The uninstall review over the named departed apps, their found files ticked.
    void openLeftoversReview(const std::vector<std::string>& ids);
    // Removes the files the panel confirmed, only those of the footprints
    // shown, through the uninstall batch; the receipt comes once.
    void moveNotchLeftovers(const NotchLeftoversCommit& commit, std::function<void(NotchLeftoversReceipt)> done);
    static NotchLeftoversReceipt notchReceipt(const UninstallRun& run,
                                              const std::map<std::string, std::vector<std::string>>& paths);

    // Startup items.
    using StartupListing = AppStartupItems::Listing;
    static StartupListing parseStartupItems(CommandRunner& commands, const AppPlaceRoots& places,
                                            const DesktopApplications::Folders& folders);
    void readStartupItems() override;
    void refreshStartupItems() override;
    void setBackgroundItem(const BTMItem& item, bool enabled) override;
    void setStartupItem(const StartupItem& item, bool enabled) override;
    void removeLoginItem(const LoginItem& item) override;
    void openLoginItemsSettings() override;

private:
    friend class AppsServiceTesting;
    // An app's removal has run a step for a while: its row says what it
    // waits for (`waiting`), or its words from before (nothing).
    void showStepWait(const std::string& appID, const std::optional<std::string>& waiting);
    static QCoro::Task<> forgetInLedger(QPointer<AppsService> self, std::set<std::string> paths);

    AppsServiceParts parts_;

    // What the footprint surveys and the follow-up of departed apps share:
    // the apps the last ledger pass found on disk, and the departed apps
    // whose access was asked for.
    std::vector<BundleOnDisk> onDisk_;
    std::set<std::string> accessAsked_;
    // The steps of each app being removed, by app id, and the row's words
    // from before it said it waits.
    StepWaits* stepWaits_ = nullptr;
    std::map<std::string, std::string> waitedOver_;
    std::unique_ptr<AppStartupItems> startup_;
    std::unique_ptr<FootprintSurveys> surveys_;
    std::unique_ptr<InstalledListScan> scan_;
    std::unique_ptr<AppArrivals> arrivals_;
    std::unique_ptr<DepartureWatch> departures_;
    std::unique_ptr<AppUpdating> updates_;
    std::unique_ptr<PrivilegedRemovals> privileged_;
    std::unique_ptr<ProfileRemoval> profileRemoval_;
    std::unique_ptr<AppUninstalls> uninstalls_;
    std::unique_ptr<LeftoversAnswerBook> book_;
    std::unique_ptr<LeftoversFollowUp> followUp_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
