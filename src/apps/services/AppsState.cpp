/*
 * Holds the shared state of the apps pages in memory and announces each stored write through a Qt
 * signal. A setter stores its value first and emits afterwards, so a directly connected slot
 * already reads the new value through the getters, and it runs before the setter returns. Signals
 * carry no payload, and some are shared by several fields, so a listener has to read back whatever
 * it shows. Nothing here scans, saves or uninstalls; the values come from callers.
 */
#include "apps/services/AppsState.h"

#include "base/services/StateFields.h"

namespace vantry {

// The waiting-updates object is created with this state as its QObject parent, so Qt deletes it
// along with the state and no destructor has to.
AppsState::AppsState(QObject* parent) : QObject(parent), updatesWaiting_(new UpdatesWaiting(true, this)) {}

void AppsState::setUpdates(std::vector<AppUpdate> updates) {
    updates_ = std::move(updates);
    // Handed on before the signal, so a slot on updatesChanged that also reads updatesWaiting()
    // finds both holding the same list.
    updatesWaiting_->setApps(updates_);
    emit updatesChanged();
}

// The id is taken by value because a caller may pass the id of an entry in updates_ itself; a
// reference to it would change or dangle while erase_if shifts the later entries down.
void AppsState::removeUpdates(std::string id) {
    std::erase_if(updates_, [&](const AppUpdate& update) { return update.id == id; });
    updatesWaiting_->setApps(updates_);
    emit updatesChanged();
}

void AppsState::setUpdatesChecking(bool checking) {
    if (assignIfChanged(updatesChecking_, checking)) emit updatesCheckingChanged();
}

// Shares its signal with the checking flag, so ending a check by changing both flags notifies
// twice, and the first notification shows only one of them changed.
void AppsState::setUpdatesChecked(bool checked) {
    if (assignIfChanged(updatesChecked_, checked)) emit updatesCheckingChanged();
}

void AppsState::setBusy(std::map<std::string, std::string> busy) {
    if (assignIfChanged(busy_, std::move(busy))) emit busyChanged();
}

// Adds the entry or overwrites its word, leaving other ids alone, whereas the map overload
// replaces everything and so drops any id missing from the new map.
void AppsState::setBusy(const std::string& id, std::string word) {
    busy_[id] = std::move(word);
    emit busyChanged();
}

void AppsState::setStartupWait(const std::string& path, std::optional<std::string> words) {
    // Words store or replace the entry for this path; nullopt erases it. The erase returns 0 or 1,
    // so clearing a path that has no entry stays silent.
    const bool changed = words ? assignIfChanged(startupWaits_[path], std::move(*words)) : startupWaits_.erase(path) > 0;
    if (changed) emit startupWaitsChanged();
}

// Works as setStartupWait does, on a separate map: ending a wait leaves the failure sentence in
// place until a caller passes nullopt here.
void AppsState::setStartupFailure(const std::string& path, std::optional<std::string> sentence) {
    const bool changed =
        sentence ? assignIfChanged(startupFailures_[path], std::move(*sentence)) : startupFailures_.erase(path) > 0;
    if (changed) emit startupFailuresChanged();
}

void AppsState::clearBusy(const std::string& id) {
    busy_.erase(id);
    emit busyChanged();
}

// Replaces the whole set and leaves updates_ as it is, so ignored updates stay in that list.
void AppsState::setIgnoredUpdates(std::set<std::string> ignored) {
    if (assignIfChanged(ignoredUpdates_, std::move(ignored))) emit ignoredUpdatesChanged();
}

// Waits and failures are keyed by path outside this list, so a fresh read of the items does not
// lose them.
void AppsState::setStartupItems(std::vector<BTMItem> items) {
    startupItems_ = std::move(items);
    emit startupItemsChanged();
}

void AppsState::setStartupScanning(bool scanning) {
    if (assignIfChanged(startupScanning_, scanning)) emit startupReadingChanged();
}

void AppsState::setStartupScanned(bool scanned) {
    if (assignIfChanged(startupScanned_, scanned)) emit startupReadingChanged();
}

void AppsState::setStartupReadable(bool readable) {
    if (assignIfChanged(startupReadable_, readable)) emit startupReadingChanged();
}

void AppsState::setBackgroundServices(std::vector<StartupItem> services) {
    backgroundServices_ = std::move(services);
    emit backgroundServicesChanged();
}

void AppsState::setLoginItems(std::vector<LoginItem> items) {
    loginItems_ = std::move(items);
    emit loginItemsChanged();
}

void AppsState::setInstalledIdentities(std::set<std::string> identities) {
    // The first write turns the optional from none into a set, and no setter turns it back; an
    // empty set therefore means a finished scan, not a missing one.
    installedIdentities_ = std::move(identities);
    emit installedIdentitiesChanged();
}

void AppsState::setInstalled(std::vector<InstalledApp> apps) {
    installed_ = std::move(apps);
    emit installedChanged();
}

void AppsState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit scanningChanged();
}

void AppsState::setDeparted(std::vector<AppLedgerRecord> records) {
    if (assignIfChanged(departed_, std::move(records))) emit departedChanged();
}

void AppsState::setLedgerRead(bool read) {
    if (assignIfChanged(ledgerRead_, read)) emit ledgerChanged();
}

void AppsState::setLedgerKeysByBundleID(std::map<std::string, std::string> keys) {
    if (assignIfChanged(ledgerKeysByBundleID_, std::move(keys))) emit ledgerChanged();
}

void AppsState::setLedgerNamesToKeys(std::map<std::string, std::string> keys) {
    if (assignIfChanged(ledgerNamesToKeys_, std::move(keys))) emit ledgerChanged();
}

void AppsState::setFootprints(std::map<std::string, AppFootprint> footprints) {
    footprints_ = std::move(footprints);
    emit footprintsChanged();
}

void AppsState::setFootprint(const std::string& id, AppFootprint footprint) {
    // Replaces a footprint already held for this id, so a repeated search leaves one entry per
    // app.
    footprints_.insert_or_assign(id, std::move(footprint));
    emit footprintsChanged();
}

void AppsState::removeFootprint(const std::string& id) {
    footprints_.erase(id);
    emit footprintsChanged();
}

void AppsState::setFootprintScanning(std::set<std::string> ids) {
    if (assignIfChanged(footprintScanning_, std::move(ids))) emit footprintScanningChanged();
}

void AppsState::insertFootprintScanning(const std::string& id) {
    // A set keeps no count: two inserts of the same id followed by one removal leave that id no
    // longer marked as scanning.
    footprintScanning_.insert(id);
    emit footprintScanningChanged();
}

void AppsState::removeFootprintScanning(const std::string& id) {
    footprintScanning_.erase(id);
    emit footprintScanningChanged();
}

void AppsState::setPinnedDockTiles(std::vector<DockTileRef> tiles) {
    if (assignIfChanged(pinnedDockTiles_, std::move(tiles))) emit pinnedDockTilesChanged();
}

void AppsState::setUninstallRun(UninstallRun run) {
    uninstallRun_ = std::move(run);
    emit uninstallRunChanged();
}

// Passing nullopt closes the review but keeps its ticks and opened rows; openReview is what resets
// them.
void AppsState::setReviewIDs(std::optional<std::set<std::string>> ids) {
    if (assignIfChanged(reviewIDs_, std::move(ids))) emit reviewChanged();
}

void AppsState::setReviewSelection(UninstallSelection selection) {
    if (assignIfChanged(reviewSelection_, std::move(selection))) emit reviewChanged();
}

void AppsState::setReviewExpanded(std::set<std::string> ids) {
    if (assignIfChanged(reviewExpanded_, std::move(ids))) emit reviewChanged();
}

void AppsState::openReview(std::set<std::string> ids) {
    // An empty set leaves a review that is already open untouched, ticks included.
    if (ids.empty()) return;
    // Ticks and opened rows are cleared before the ids change, since each setter may notify at
    // once; the other order would briefly show the new apps with the previous review's ticks. One
    // call emits reviewChanged up to three times, and the drive figures are not reset.
    setReviewSelection(UninstallSelection{});
    setReviewExpanded({});
    setReviewIDs(std::move(ids));
}

void AppsState::setReviewDrive(Drive drive) {
    reviewDrive_ = drive;
    emit reviewChanged();
}

void AppsState::setLastRemoval(std::optional<RemovalOutcome> outcome) {
    // Stored without comparing, so a second removal with an identical outcome still notifies;
    // nullopt clears the outcome.
    lastRemoval_ = std::move(outcome);
    emit lastRemovalChanged();
}

}  // namespace vantry
