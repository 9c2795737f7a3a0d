#pragma once

// moc cannot read the concepts some model headers use; it needs none of them.
#ifndef Q_MOC_RUN
#include "apps/AppLedgerRecord.h"
#include "apps/UninstallRun.h"
#include "apps/UninstallSelection.h"
#include "model/AppFootprint.h"
#include "model/AppUpdate.h"
#include "model/DockTiles.h"
#include "model/InstalledApp.h"
#include "model/BTMItem.h"
#include "removal/DepartureSums.h"
#include "platform/LoginItem.h"
#include "platform/StartupItem.h"
#include "platform/UpdateSources.h"
#endif

#include "apps/services/UpdatesWaiting.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Installed apps, their updates and what starts at login, as the apps pages
// read them. Main thread only. Flags, `busy` and `ignoredUpdates` notify
// only on a change; a list notifies on every write; changing one `busy`
// entry always notifies.
class AppsState : public QObject {
    Q_OBJECT
public:
    explicit AppsState(QObject* parent = nullptr);

    // Available app updates: the apps among the updates waiting.
    const std::vector<AppUpdate>& updates() const { return updates_; }
    // Every update waiting, the system's included: the one reading each
    // surface that counts updates shows.
    UpdatesWaiting& updatesWaiting() const { return *updatesWaiting_; }
    void setUpdates(std::vector<AppUpdate> updates);
    // Drops every entry with this id, the others keeping their order.
    void removeUpdates(std::string id);

    // True while a check for app updates runs; true once one has completed.
    bool updatesChecking() const { return updatesChecking_; }
    void setUpdatesChecking(bool checking);
    bool updatesChecked() const { return updatesChecked_; }
    void setUpdatesChecked(bool checked);

    // Plain: the automatic update check of this run has been started.
    bool updatesAutoChecked = false;
    // Plain: the update sources this system has, asked at each showing (a
    // tool installed meanwhile counts); a recorded system answers its own.
    std::function<std::vector<UpdateSource>()> updateSources = [] { return presentUpdateSources(); };

    // Per app or update id, the word for the work running on it ("Updating").
    const std::map<std::string, std::string>& busy() const { return busy_; }
    void setBusy(std::map<std::string, std::string> busy);
    void setBusy(const std::string& id, std::string word);
    void clearBusy(const std::string& id);

    // Updates the user chose to ignore (stored as "vantry.ignoredUpdates.v1").
    const std::set<std::string>& ignoredUpdates() const { return ignoredUpdates_; }
    void setIgnoredUpdates(std::set<std::string> ignored);

    // What opens at login or runs in the background, and the reading of it.
    const std::vector<BTMItem>& startupItems() const { return startupItems_; }
    void setStartupItems(std::vector<BTMItem> items);
    bool startupScanning() const { return startupScanning_; }
    void setStartupScanning(bool scanning);
    bool startupScanned() const { return startupScanned_; }
    void setStartupScanned(bool scanned);
    // Per background item (its unit file's path), what its switch says while
    // it runs long ("Waiting for systemctl to turn on backup.service…").
    const std::map<std::string, std::string>& startupWaits() const { return startupWaits_; }
    void setStartupWait(const std::string& path, std::optional<std::string> words);
    // Per background item, the sentence of how its last switch failed, kept
    // until it is switched again: a failure that came while the page was
    // away is still on its row when the user comes back.
    const std::map<std::string, std::string>& startupFailures() const { return startupFailures_; }
    void setStartupFailure(const std::string& path, std::optional<std::string> sentence);
    // The last read of the list gave it.
    bool startupReadable() const { return startupReadable_; }
    void setStartupReadable(bool readable);

    // The launch agents and daemons (and systemd units) found on disk.
    const std::vector<StartupItem>& backgroundServices() const { return backgroundServices_; }
    void setBackgroundServices(std::vector<StartupItem> services);
    // The login items as last read.
    const std::vector<LoginItem>& loginItems() const { return loginItems_; }
    void setLoginItems(std::vector<LoginItem> items);

    // Every name the installed apps are known by, as the last installed-apps
    // scan found them (AppsScanner::installedIdentities); none until the
    // first scan has finished. Notifies on every write.
    const std::optional<std::set<std::string>>& installedIdentities() const { return installedIdentities_; }
    void setInstalledIdentities(std::set<std::string> identities);

    // The installed apps of the last apps scan; notifies on every write.
    const std::vector<InstalledApp>& installed() const { return installed_; }
    void setInstalled(std::vector<InstalledApp> apps);
    // An apps scan runs.
    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);

    // Apps the app ledger remembers whose bundles are gone, and the ledger's indexes.
    const std::vector<AppLedgerRecord>& departed() const { return departed_; }
    void setDeparted(std::vector<AppLedgerRecord> records);
    bool ledgerRead() const { return ledgerRead_; }
    void setLedgerRead(bool read);
    const std::map<std::string, std::string>& ledgerKeysByBundleID() const { return ledgerKeysByBundleID_; }
    void setLedgerKeysByBundleID(std::map<std::string, std::string> keys);
    const std::map<std::string, std::string>& ledgerNamesToKeys() const { return ledgerNamesToKeys_; }
    void setLedgerNamesToKeys(std::map<std::string, std::string> keys);

    // The footprint found for each app, by app id; notifies on every write.
    const std::map<std::string, AppFootprint>& footprints() const { return footprints_; }
    void setFootprints(std::map<std::string, AppFootprint> footprints);
    void setFootprint(const std::string& id, AppFootprint footprint);
    void removeFootprint(const std::string& id);
    // Ids whose footprint search runs; an insert or removal in place always notifies.
    const std::set<std::string>& footprintScanning() const { return footprintScanning_; }
    void setFootprintScanning(std::set<std::string> ids);
    void insertFootprintScanning(const std::string& id);
    void removeFootprintScanning(const std::string& id);

    // What the last removal of chosen files of one app (from its profile)
    // came to, as each item was read back after it left, and whether the
    // app's owner removed the app.
    struct RemovalOutcome {
        std::string appID;
        DepartureSums departed;
        bool leftThroughOwner = false;
        friend bool operator==(const RemovalOutcome&, const RemovalOutcome&) = default;
    };
    const std::optional<RemovalOutcome>& lastRemoval() const { return lastRemoval_; }
    void setLastRemoval(std::optional<RemovalOutcome> outcome);

    // The dock's or panel's pinned tiles.
    const std::vector<DockTileRef>& pinnedDockTiles() const { return pinnedDockTiles_; }
    void setPinnedDockTiles(std::vector<DockTileRef> tiles);

    // The running or last uninstall; each write is one change.
    const UninstallRun& uninstallRun() const { return uninstallRun_; }
    void setUninstallRun(UninstallRun run);
    // Changes the run in place as one change.
    template <class Change>
    void changeUninstallRun(Change&& change) {
        change(uninstallRun_);
        emit uninstallRunChanged();
    }

    // The open uninstall review: its apps (none when no review is open), the
    // user's ticks, the rows opened, and the startup drive when it opened.
    const std::optional<std::set<std::string>>& reviewIDs() const { return reviewIDs_; }
    void setReviewIDs(std::optional<std::set<std::string>> ids);
    const UninstallSelection& reviewSelection() const { return reviewSelection_; }
    void setReviewSelection(UninstallSelection selection);
    const std::set<std::string>& reviewExpanded() const { return reviewExpanded_; }
    void setReviewExpanded(std::set<std::string> ids);
    // Opens the uninstall review over `ids` afresh: no ticks, no open cards
    // (nothing when `ids` is empty).
    void openReview(std::set<std::string> ids);
    struct Drive {
        std::int64_t total = 0;
        std::int64_t free = 0;
        friend bool operator==(const Drive&, const Drive&) = default;
    };
    const Drive& reviewDrive() const { return reviewDrive_; }
    void setReviewDrive(Drive drive);

signals:
    void updatesChanged();
    void updatesCheckingChanged();
    void busyChanged();
    void ignoredUpdatesChanged();
    void startupItemsChanged();
    void startupReadingChanged();
    void startupWaitsChanged();
    void startupFailuresChanged();
    void backgroundServicesChanged();
    void loginItemsChanged();
    void installedIdentitiesChanged();
    void installedChanged();
    void scanningChanged();
    void departedChanged();
    void ledgerChanged();
    void footprintsChanged();
    void footprintScanningChanged();
    void pinnedDockTilesChanged();
    void uninstallRunChanged();
    void reviewChanged();
    void lastRemovalChanged();

private:
    std::vector<AppUpdate> updates_;
    UpdatesWaiting* updatesWaiting_;
    bool updatesChecking_ = false;
    bool updatesChecked_ = false;
    std::map<std::string, std::string> busy_;
    std::map<std::string, std::string> startupWaits_;
    std::map<std::string, std::string> startupFailures_;
    std::set<std::string> ignoredUpdates_;
    std::vector<BTMItem> startupItems_;
    bool startupScanning_ = false;
    bool startupScanned_ = false;
    bool startupReadable_ = false;
    std::vector<StartupItem> backgroundServices_;
    std::vector<LoginItem> loginItems_;
    std::optional<std::set<std::string>> installedIdentities_;
    std::vector<InstalledApp> installed_;
    bool scanning_ = false;
    std::vector<AppLedgerRecord> departed_;
    bool ledgerRead_ = false;
    std::map<std::string, std::string> ledgerKeysByBundleID_;
    std::map<std::string, std::string> ledgerNamesToKeys_;
    std::map<std::string, AppFootprint> footprints_;
    std::set<std::string> footprintScanning_;
    std::vector<DockTileRef> pinnedDockTiles_;
    UninstallRun uninstallRun_;
    std::optional<std::set<std::string>> reviewIDs_;
    UninstallSelection reviewSelection_;
    std::set<std::string> reviewExpanded_;
    Drive reviewDrive_;
    std::optional<RemovalOutcome> lastRemoval_;
};

}  // namespace vantry
