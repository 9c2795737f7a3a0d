#include "overview/services/OverviewState.h"

#include "apps/services/AppsState.h"
#include "base/services/StateFields.h"

#include <algorithm>

namespace vantry {

OverviewState::OverviewState(QObject* parent) : QObject(parent), updatesWaiting_(new UpdatesWaiting(false, this)) {
    updatesConnection_ =
        connect(&updatesWaiting_->reading(), &FactReadingSignals::changed, this, &OverviewState::updatesChanged);
}

void OverviewState::setSleepHolders(std::optional<std::vector<SleepAssertions::Holder>> holders) {
    if (assignIfChanged(sleepHolders_, std::move(holders))) emit overviewChanged();
}

void OverviewState::setBackup(std::optional<BackupStatus> backup) {
    if (assignIfChanged(backup_, std::move(backup))) emit overviewChanged();
}

void OverviewState::setBackupTool(std::optional<BackupTool> tool) {
    if (assignIfChanged(backupTool_, tool)) emit overviewChanged();
}

void OverviewState::setHasNVMeSMART(std::optional<bool> capable) {
    if (assignIfChanged(hasNVMeSMART_, capable)) emit overviewChanged();
}

void OverviewState::setStorageCapacityBytes(std::optional<std::int64_t> bytes) {
    if (assignIfChanged(storageCapacityBytes_, bytes)) emit overviewChanged();
}

void OverviewState::setReadAt(std::optional<Date> at) {
    if (assignIfChanged(readAt_, at)) emit overviewChanged();
}

void OverviewState::setBaselines(Baselines baselines) {
    if (assignIfChanged(baselines_, std::move(baselines))) emit baselinesChanged();
}

void OverviewState::setAwake(std::optional<std::vector<AwakeHour>> hours) {
    if (assignIfChanged(awake_, std::move(hours))) emit awakeChanged();
}

void OverviewState::setAwakeReadAt(std::optional<Date> at) {
    if (assignIfChanged(awakeReadAt_, at)) emit awakeChanged();
}

void OverviewState::followAwakeReadings(QObject* receiver, std::function<void()> changed) {
    connect(this, &OverviewState::overviewChanged, receiver, changed);
    connect(this, &OverviewState::awakeChanged, receiver, std::move(changed));
}

void OverviewState::setStorageHistory(std::vector<StorageSample> history) {
    if (assignIfChanged(storageHistory_, std::move(history))) emit storageHistoryChanged();
}

void OverviewState::setMacModel(MacModelName model) {
    if (assignIfChanged(macModel_, std::move(model))) emit macModelChanged();
}

void OverviewState::setMacOSUpdateTitle(std::optional<std::string> title) {
    if (assignIfChanged(macOSUpdateTitle_, std::move(title))) emit updatesChanged();
}

const std::vector<PendingUpdate>& OverviewState::pendingUpdates() const { return updatesWaiting_->value().all; }

const std::optional<Date>& OverviewState::updatesReadAt() const { return updatesWaiting_->value().readAt; }

void OverviewState::setPendingUpdates(std::vector<PendingUpdate> updates) {
    updatesWaiting_->setSystemUpdates(std::move(updates));
}

void OverviewState::setUpdatesReadAt(std::optional<Date> at) { updatesWaiting_->setReadAt(at); }

void OverviewState::shareUpdates(UpdatesWaiting& updates) {
    if (&updates == updatesWaiting_) return;
    disconnect(updatesConnection_);
    if (updatesWaiting_->parent() == this) updatesWaiting_->deleteLater();
    updatesWaiting_ = &updates;
    updatesConnection_ =
        connect(&updatesWaiting_->reading(), &FactReadingSignals::changed, this, &OverviewState::updatesChanged);
    emit updatesChanged();
}

void OverviewState::publishUpdates(const std::optional<SoftwareUpdateReading>& reading, Date at) {
    if (reading) {
        const bool system = std::any_of(reading->updates.begin(), reading->updates.end(),
                                        [](const PendingUpdate& update) { return update.isSystemUpdate; });
        setMacOSUpdateTitle(system ? std::optional<std::string>("Update the system") : std::nullopt);
    }
    updatesWaiting_->setSystem(reading ? std::optional(reading->updates) : std::nullopt,
                               reading ? reading->checkedAt : std::nullopt, at,
                               reading ? reading->packagesUnread : std::nullopt,
                               reading ? reading->unfetchedSources : std::vector<std::string>{});
}

void OverviewState::updatesOutdated() { updatesWaiting_->setOutdated(); }

void OverviewState::setPhotos(std::optional<BenchFolder> photos) {
    if (assignIfChanged(photos_, std::move(photos))) emit benchChanged();
}

void OverviewState::setDownloads(std::optional<BenchFolder> downloads) {
    if (assignIfChanged(downloads_, std::move(downloads))) emit benchChanged();
}

void OverviewState::setBenchReadAt(std::optional<Date> at) {
    if (assignIfChanged(benchReadAt_, at)) emit benchChanged();
}

void OverviewState::setBench(std::optional<BenchFolder> photos, std::optional<BenchFolder> downloads, Date at) {
    setPhotos(std::move(photos));
    setDownloads(std::move(downloads));
    setBenchReadAt(at);
}

void OverviewState::recordWiFi(std::optional<WiFiReading> reading) {
    const bool changed = assignIfChanged(wifi_, reading);
    if (reading) {
        wifiTrail_.push_back(static_cast<double>(reading->rssi));
        if (wifiTrail_.size() > kWiFiTrailLimit)
            wifiTrail_.erase(wifiTrail_.begin(), wifiTrail_.end() - static_cast<std::ptrdiff_t>(kWiFiTrailLimit));
    }
    if (changed || reading) emit wifiChanged();
}

void OverviewState::setTrash(std::optional<BenchFolder> trash) {
    if (assignIfChanged(trash_, std::move(trash))) emit trashChanged();
}

void OverviewState::setBinReadAt(std::optional<Date> date) {
    if (assignIfChanged(binReadAt_, date)) emit trashChanged();
}

void OverviewState::setPermissionGrants(std::vector<PermissionGrant> grants) {
    if (assignIfChanged(permissionGrants_, std::move(grants))) emit permissionGrantsChanged();
}

bool OverviewState::hasOverviewReadings(const AppsState& apps, const OverviewState& overview) {
    return !apps.installed().empty() || apps.startupScanned() || overview.readAt().has_value() ||
           overview.updatesReadAt().has_value();
}

}  // namespace vantry
