#pragma once

#include "base/Dates.h"
#include "disk/services/BinReadingSink.h"
#include "model/StorageSample.h"
#include "monitoring/BenchFolder.h"
#include "monitoring/services/OverviewReadingsSink.h"
#include "overview/PermissionsReading.h"
#include "running/services/AwakeReadings.h"
#include "system/Usual.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AppsState;
class UpdatesWaiting;

// The overview's slow readings: what the monitoring coordinator's overview
// pass (every minute) and hourly pass, and the disk service's Trash
// measurement, last found. Main thread only. A write notifies only on a
// change, one signal per group; appending to the Wi-Fi trail always
// notifies. A date ending in "ReadAt" is stamped right after the fields it
// covers and stays absent until that reading ran once.
class OverviewState : public QObject, public OverviewReadingsSink, public AwakeReadings,
                      public BinReadingSink {
    Q_OBJECT
public:
    using Baselines = OverviewBaselines::Table;
    static constexpr std::size_t kWiFiTrailLimit = 60;

    explicit OverviewState(QObject* parent = nullptr);

    // The overview pass's Time Machine, storage and sleep-holder reading
    // (`overviewChanged`).
    const std::optional<std::vector<SleepAssertions::Holder>>& sleepHolders() const override { return sleepHolders_; }
    void setSleepHolders(std::optional<std::vector<SleepAssertions::Holder>> holders) override;
    // Unknown until read; nothing once the reading found no backup tool on
    // this computer. A running backup's progress is a fraction from 0 to 1.
    const std::optional<BackupStatus>& backup() const { return backup_; }
    void setBackup(std::optional<BackupStatus> backup) override;
    const std::optional<BackupTool>& backupTool() const { return backupTool_; }
    void setBackupTool(std::optional<BackupTool> tool) override;
    std::optional<bool> hasNVMeSMART() const override { return hasNVMeSMART_; }
    void setHasNVMeSMART(std::optional<bool> capable) override;
    const std::optional<std::int64_t>& storageCapacityBytes() const { return storageCapacityBytes_; }
    void setStorageCapacityBytes(std::optional<std::int64_t> bytes) override;
    const std::optional<Date>& readAt() const { return readAt_; }
    void setReadAt(std::optional<Date> at) override;

    // What is usual for each reading, by the reading's name (`baselinesChanged`).
    const Baselines& baselines() const { return baselines_; }
    void setBaselines(Baselines baselines) override;

    // Today's hours from the power log (`awakeChanged`).
    const std::optional<std::vector<AwakeHour>>& awake() const override { return awake_; }
    void setAwake(std::optional<std::vector<AwakeHour>> hours) override;
    std::optional<Date> awakeReadAt() const override { return awakeReadAt_; }
    void setAwakeReadAt(std::optional<Date> at) override;
    // What shows the hours came on screen, or the machine woke: the power
    // log is to be read again (`awakeAsked`, which the coordinator follows).
    void askAwakeReading() { emit awakeAsked(); }
    // Follows `overviewChanged` (the sleep holders) and `awakeChanged`.
    void followAwakeReadings(QObject* receiver, std::function<void()> changed) override;

    // The startup volume's daily free space, oldest first (`storageHistoryChanged`).
    const std::vector<StorageSample>& storageHistory() const { return storageHistory_; }
    void setStorageHistory(std::vector<StorageSample> history) override;

    // The hourly pass (`macModelChanged`, `updatesChanged`, `benchChanged`).
    const MacModelName& macModel() const { return macModel_; }
    void setMacModel(MacModelName model) override;
    const std::optional<std::string>& macOSUpdateTitle() const { return macOSUpdateTitle_; }
    void setMacOSUpdateTitle(std::optional<std::string> title);
    // Every update waiting, from the one reading the apps pages read too
    // (its own until `shareUpdates` hands it the model's).
    const std::vector<PendingUpdate>& pendingUpdates() const;
    void setPendingUpdates(std::vector<PendingUpdate> updates);
    const std::optional<Date>& updatesReadAt() const;
    void setUpdatesReadAt(std::optional<Date> at);
    UpdatesWaiting& updatesWaiting() const { return *updatesWaiting_; }
    void shareUpdates(UpdatesWaiting& updates);
    // The updates, then "Update the system" when one of them is a system
    // update (else none), then the stamp; a missing reading stamps alone.
    void publishUpdates(const std::optional<SoftwareUpdateReading>& reading, Date at) override;
    void updatesOutdated() override;

    const std::optional<BenchFolder>& photos() const { return photos_; }
    void setPhotos(std::optional<BenchFolder> photos);
    const std::optional<BenchFolder>& downloads() const { return downloads_; }
    void setDownloads(std::optional<BenchFolder> downloads);
    const std::optional<Date>& benchReadAt() const { return benchReadAt_; }
    void setBenchReadAt(std::optional<Date> at);
    void setBench(std::optional<BenchFolder> photos, std::optional<BenchFolder> downloads, Date at) override;

    // The latest Wi-Fi reading and the last 60 signal strengths, oldest
    // first (`wifiChanged`).
    const std::optional<WiFiReading>& wifi() const { return wifi_; }
    const std::vector<double>& wifiTrail() const { return wifiTrail_; }
    // Stores the reading; a reading (not nothing) also appends its strength.
    void recordWiFi(std::optional<WiFiReading> reading) override;

    // What the Trash holds, as the disk service last measured it; absent
    // when it could not be measured (`trashChanged`).
    const std::optional<BenchFolder>& trash() const { return trash_; }
    void setTrash(std::optional<BenchFolder> trash) override;
    const std::optional<Date>& binReadAt() const { return binReadAt_; }
    void setBinReadAt(std::optional<Date> date) override;

    // Other apps' privacy grants, for the permissions tile's reading; empty
    // until something reads them (`permissionGrantsChanged`).
    const std::vector<PermissionGrant>& permissionGrants() const { return permissionGrants_; }
    void setPermissionGrants(std::vector<PermissionGrant> grants);

    // True once any reading has arrived: an installed app is listed, the
    // startup items were scanned, or the overview pass or the update reading
    // ran; checked in that order.
    static bool hasOverviewReadings(const AppsState& apps, const OverviewState& overview);

signals:
    void overviewChanged();
    void baselinesChanged();
    void awakeChanged();
    void awakeAsked();
    void storageHistoryChanged();
    void macModelChanged();
    void updatesChanged();
    void benchChanged();
    void wifiChanged();
    void trashChanged();
    void permissionGrantsChanged();

private:
    std::optional<std::vector<SleepAssertions::Holder>> sleepHolders_;
    std::optional<BackupStatus> backup_ = BackupStatus{BackupStates::Unknown{}};
    std::optional<BackupTool> backupTool_;
    std::optional<bool> hasNVMeSMART_;
    std::optional<std::int64_t> storageCapacityBytes_;
    std::optional<Date> readAt_;
    Baselines baselines_;
    std::optional<std::vector<AwakeHour>> awake_;
    std::optional<Date> awakeReadAt_;
    std::vector<StorageSample> storageHistory_;
    MacModelName macModel_ = MacModelName::fromProductName(std::nullopt);
    std::optional<std::string> macOSUpdateTitle_;
    UpdatesWaiting* updatesWaiting_;
    QMetaObject::Connection updatesConnection_;
    std::optional<BenchFolder> photos_;
    std::optional<BenchFolder> downloads_;
    std::optional<Date> benchReadAt_;
    std::optional<WiFiReading> wifi_;
    std::vector<double> wifiTrail_;
    std::optional<BenchFolder> trash_;
    std::optional<Date> binReadAt_;
    std::vector<PermissionGrant> permissionGrants_;
};

}  // namespace vantry
