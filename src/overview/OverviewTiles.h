#pragma once

#include "base/SharedReading.h"

#include "model/AppUpdate.h"
#include "model/BluetoothDevice.h"
#include "model/EnergyMode.h"
#include "model/MetricDomain.h"
#include "model/Snapshot.h"
#include "model/SoftwareUpdateReading.h"
#include "model/StorageSegment.h"
#include "monitoring/BackupStatus.h"
#include "monitoring/BenchFolder.h"
#include "monitoring/ConsumerRanking.h"
#include "network/AppBandwidth.h"
#include "overview/DayStrip.h"
#include "overview/MetricTile.h"
#include "overview/PermissionsReading.h"
#include "system/SleepAssertions.h"
#include "system/SystemVitals.h"
#include "system/WiFi.h"

#include <unicode/calendar.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// The overview's fifteen metric cards, built from the readings copied out of
// the app's states. A builder's nothing drops its card; a reading that has
// not arrived makes a pending slot.
namespace OverviewTiles {

struct Slot {
    std::variant<MetricTile, MetricDomain> value;

    MetricDomain id() const;
    const MetricTile* ready() const { return std::get_if<MetricTile>(&value); }
    bool isPending() const { return std::holds_alternative<MetricDomain>(value); }
    friend bool operator==(const Slot&, const Slot&) = default;
};

// The fixed order of the candidate cards.
const std::vector<MetricDomain>& tileOrder();

// What the cards read.
struct Inputs {
    VitalsSnapshot vitals = VitalsSnapshot::empty(Date{});  // ramGB 0: no sample yet
    SharedReading<VitalsHistory> history;
    Snapshot memory;  // totalGB 0: no memory reading yet
    std::vector<ConsumerRanking::Item> consumers;
    std::vector<AppBandwidth> usage;
    std::vector<StorageSegment> storageSegments;
    bool devicesScanned = false;
    SharedReading<std::vector<BluetoothDevice>> bluetooth;
    std::optional<EnergyMode> energyMode;  // nothing when this computer offers no energy modes
    std::optional<Date> updatesReadAt;
    SharedReading<std::vector<PendingUpdate>> pendingUpdates;
    SharedReading<std::vector<AppUpdate>> appUpdates;
    std::optional<Date> readAt;  // of the overview pass
    std::optional<WiFiReading> wifi;
    SharedReading<std::vector<double>> wifiTrail;
    SharedReading<std::vector<PermissionGrant>> permissionGrants;
    bool fullDiskAccessGranted = false;
    std::optional<Date> benchReadAt;
    std::optional<BenchFolder> photos;
    std::optional<BenchFolder> downloads;
    std::optional<Date> binReadAt;
    std::optional<BenchFolder> trash;
    std::optional<std::vector<SleepAssertions::Holder>> sleepHolders;
    bool keepAwakeOn = false;
    std::optional<Date> keepAwakeUntil;
    std::int32_t ownPid = 0;
    // Nothing: this computer has no backup tool to ask.
    std::optional<BackupStatus> backup = BackupStatus{BackupStates::Unknown{}};
};

// The system lookups some cards need; each may be empty (then it finds nothing).
struct Lookups {
    DayStrip::AppLookup apps;
    DayStrip::AccentLookup accents;
    std::function<bool(const std::string& path)> fileExists;
};

// The cards in `tileOrder`, each ready or pending, the dropped ones left out.
std::vector<Slot> tileSlots(const Inputs& inputs, Date now, const icu::Calendar& calendar, const Lookups& lookups);

// Of the consumers, the one with the most resident memory (the first on ties).
std::optional<ConsumerRanking::Item> topConsumer(const std::vector<ConsumerRanking::Item>& consumers);

std::optional<MetricTile> speedTile(const Snapshot& memory, const std::deque<double>& memUsed,
                                    const std::optional<ConsumerRanking::Item>& consumer);
MetricTile networkTile(const std::deque<double>& netUp, const std::deque<double>& netDown,
                       const std::vector<AppBandwidth>& usage, double downBps, double upBps);
// The disk as df counts it: used (blocks − free) beside available; the root
// reserve is neither.
std::optional<MetricTile> storageTile(const std::vector<StorageSegment>& segments, double usedGB, double freeGB,
                                      double totalGB);
std::optional<MetricTile> temperatureTile(const VitalsSnapshot& vitals, const VitalsHistory& history);
// The metric sheets' rateText in the current locale: "512 bytes/s",
// "2 kB/s", "1.5 MB/s"; "—" for a rate that is not a number.
std::string rateText(double bytesPerSecond);
std::string fanSentence(std::optional<int> rpm, bool hasFans);
MetricSubject bandwidthSubject(const AppBandwidth& app);

std::optional<MetricTile> awakeTile(const Inputs& inputs, Date now, const icu::Calendar& calendar,
                                    const Lookups& lookups);

std::optional<MetricTile> photosTile(const std::optional<BenchFolder>& photos, std::int64_t capacityBytes,
                                     std::int64_t freeBytes);
std::optional<MetricTile> trashTile(const std::optional<BenchFolder>& trash, std::int64_t capacityBytes);
std::optional<MetricTile> downloadsTile(const std::optional<BenchFolder>& downloads);

std::optional<MetricTile> batteryTile(const std::optional<BatteryInfo>& battery, std::optional<EnergyMode> mode,
                                      const std::vector<double>& history);
std::optional<MetricTile> devicesTile(const std::vector<BluetoothDevice>& devices);
std::optional<MetricTile> restartTile(std::optional<Date> bootTime, Date now, const icu::Calendar& calendar);
std::optional<MetricTile> updatesTile(const std::vector<PendingUpdate>& pending, const std::vector<AppUpdate>& apps,
                                      const std::function<bool(const std::string&)>& fileExists);
std::optional<MetricTile> wifiTile(const std::optional<WiFiReading>& reading, const std::vector<double>& trail);
std::optional<MetricTile> backupTile(const std::optional<BackupStatus>& status, Date now);
std::optional<MetricTile> permissionsTile(const std::vector<PermissionGrant>& grants, bool fullDiskAccessGranted);

// The settings app's icon first when a system update waits and it exists,
// then every app update's path; repeats dropped.
std::vector<std::string> updateIconPaths(const std::vector<PendingUpdate>& pending,
                                         const std::vector<AppUpdate>& apps,
                                         const std::function<bool(const std::string&)>& fileExists);
std::string updatesWaitingText(long long count);
// The known download sizes summed, as decimal gigabytes; nothing below 1 byte.
std::optional<std::string> updatesTotalText(const std::vector<PendingUpdate>& pending);
std::string backupAgePhrase(double days);
std::string shortAge(double days);

// The disk's decimal gigabytes as bytes; 0 for a figure that is not a
// finite number or is out of range.
std::int64_t gigabytesToBytes(double gigabytes);

}  // namespace OverviewTiles

}  // namespace vantry
