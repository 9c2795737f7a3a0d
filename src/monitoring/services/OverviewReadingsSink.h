#pragma once

#include "base/Dates.h"
#include "model/MacModelName.h"
#include "model/SoftwareUpdateReading.h"
#include "model/StorageSample.h"
#include "monitoring/BackupStatus.h"
#include "monitoring/BenchFolder.h"
#include "monitoring/OverviewBaselines.h"
#include "system/AwakeDay.h"
#include "system/SleepAssertions.h"
#include "system/WiFi.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantry {

// The overview state's fields the monitoring coordinator's overview passes
// write, on the main thread.
class OverviewReadingsSink {
public:
    virtual ~OverviewReadingsSink() = default;

    virtual std::optional<Date> awakeReadAt() const = 0;
    // Absent until the drive's SMART capability was probed once.
    virtual std::optional<bool> hasNVMeSMART() const = 0;

    virtual void setSleepHolders(std::optional<std::vector<SleepAssertions::Holder>> holders) = 0;
    // Nothing: this computer has no backup tool to ask.
    virtual void setBackup(std::optional<BackupStatus> backup) = 0;
    // The tool the backup reading came from; nothing when none said.
    virtual void setBackupTool(std::optional<BackupTool>) {}
    virtual void setHasNVMeSMART(std::optional<bool> capable) = 0;
    virtual void setStorageCapacityBytes(std::optional<std::int64_t> bytes) = 0;
    virtual void setReadAt(std::optional<Date> at) = 0;
    // A reading with a band, or nothing (no link, or 0 dBm and above).
    virtual void recordWiFi(std::optional<WiFiReading> reading) = 0;
    virtual void setAwake(std::optional<std::vector<AwakeHour>> hours) = 0;
    virtual void setAwakeReadAt(std::optional<Date> at) = 0;
    virtual void setBaselines(OverviewBaselines::Table baselines) = 0;
    virtual void setMacModel(MacModelName model) = 0;
    // The pending updates, the system-update title and the stamp, in that
    // order; a missing reading stamps the time alone.
    virtual void publishUpdates(const std::optional<SoftwareUpdateReading>& reading, Date at) = 0;
    // The package state changed since the last reading of the updates; a
    // new one follows.
    virtual void updatesOutdated() {}
    // The hourly bench reading, stored together: the Photos libraries and
    // the Downloads folder (each nothing when it could not be measured), and
    // when they were measured.
    virtual void setBench(std::optional<BenchFolder> photos, std::optional<BenchFolder> downloads, Date at) = 0;
    // The free-space history after the hourly reading.
    virtual void setStorageHistory(std::vector<StorageSample> history) = 0;
};

}  // namespace vantry
