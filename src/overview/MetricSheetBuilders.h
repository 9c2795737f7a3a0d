#pragma once

#include "base/Dates.h"
#include "model/BluetoothDevice.h"
#include "model/EnergyMode.h"
#include "model/Snapshot.h"
#include "model/StorageSegment.h"
#include "monitoring/BackupStatus.h"
#include "monitoring/ConsumerRanking.h"
#include "network/AppBandwidth.h"
#include "overview/MetricSheetContent.h"
#include "processes/ProcessSnapshot.h"
#include "system/BatteryInfo.h"
#include "system/SleepAssertions.h"
#include "ui/ValueFormatting.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One content builder per metric with a reading of its own, each a pure
// function of the tile it was opened from (only its instrument is drawn)
// and the readings it names. Sentences are the app's English source texts;
// figures are written in `locale`, dates in `timeZone` ("" for this
// computer's own).

// Speed: how much room memory has, where it went, and who holds the most.
struct MemorySheetReadings {
    Snapshot memory;
    std::int64_t memUsedSamples = 0;  // the vitals history's memory series
    std::vector<ConsumerRanking::Item> ranking;
    std::string locale = currentLocale();
};
MetricSheetContent memoryContent(const MetricTile& tile, const MemorySheetReadings& in);

// Network: the machine's rates and the apps that talk the most.
struct NetworkSheetReadings {
    double downBps = 0;
    double upBps = 0;
    std::int64_t netDownSamples = 0;
    std::vector<AppBandwidth> usage;
    std::string locale = currentLocale();
};
MetricSheetContent networkContent(const MetricTile& tile, const NetworkSheetReadings& in);
// A rate in bytes per second, its bytes by the one byte rule: "1.5 MB/s",
// "12 kB/s", "512 bytes/s"; "—" when it is not a number.
std::string rateText(double bytesPerSecond, const std::string& locale = currentLocale());

// Space: how full the startup disk is, what fills it, what can be freed.
struct StorageSheetReadings {
    double diskUsedGB = 0;
    double diskFreeGB = 0;
    double diskTotalGB = 0;
    std::vector<StorageSegment> segments;
    double cleanableGB = 0;
    std::string locale = currentLocale();
};
MetricSheetContent storageContent(const MetricTile& tile, const StorageSheetReadings& in);

// Temperature: the processor against the point it slows itself down at.
// Temperatures are written in the unit the settings pick.
struct TemperatureSheetReadings {
    std::string chip;
    std::optional<double> cpuTempC;
    // The point the processor's own sensors publish (hwmon's crit, else
    // max); without one, the point of its kind of chip.
    std::optional<double> limitC;
    std::optional<double> gpuTempC;
    int fanCount = 0;
    std::optional<int> fanRPM;
};
MetricSheetContent temperatureContent(const MetricTile& tile, const TemperatureSheetReadings& in);

// Battery: this computer's battery and the connected devices' batteries.
struct BatterySheetReadings {
    std::optional<BatteryInfo> battery;
    std::vector<BluetoothDevice> devices;
    std::vector<EnergyMode> energyModes;
    EnergyMode energyMode = EnergyMode::automatic;
};
MetricSheetContent batteryContent(const MetricTile& tile, const BatterySheetReadings& in);

// Awake: what keeps the computer from sleeping. The holder held longest can
// be quit when it is one of the user's own processes the latest scan holds,
// by the (pid, start time) of that scan: never pid 1 or below, this app,
// another user's process or a part of the desktop session.
struct AwakeSheetReadings {
    std::optional<std::vector<SleepAssertions::Holder>> holders;  // nothing: the reading failed
    Date now{};
    std::optional<ProcessSnapshot> processes;
    std::uint32_t ownUid = 0;
    std::int32_t ownPid = 0;
    std::string locale = currentLocale();
    std::string timeZone;
};
MetricSheetContent awakeContent(const MetricTile& tile, const AwakeSheetReadings& in);

// Backup: running, recent, old, none or unreadable. Nothing read (no
// backup tool here) reads as unreadable; the settings are offered only where
// the desktop can open them.
struct BackupSheetReadings {
    std::optional<BackupStatus> backup;
    std::optional<BackupTool> tool;  // the one that made the copy; nothing when none said
    Date now{};
    bool canOpenSettings = false;
    std::string locale = currentLocale();
    std::string timeZone;
};
MetricSheetContent backupContent(const MetricTile& tile, const BackupSheetReadings& in);

// Dates as the sheets write them, in `timeZone` ("" for this computer's own):
// the locale's short time ("9:41 AM"), and its abbreviated date with that
// time ("Mar 1, 2026, 9:41 AM").
std::string sheetClockTime(Date date, const std::string& locale, const std::string& timeZone);
std::string sheetDateTime(Date date, const std::string& locale, const std::string& timeZone);

}  // namespace vantry
