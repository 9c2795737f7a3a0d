#pragma once

#include "monitoring/BackupStatus.h"
#include "model/BluetoothDevice.h"
#include "model/DiskCategoryID.h"
#include "model/FanDaemonState.h"
#include "model/FanMode.h"
#include "model/InstalledApp.h"
#include "model/Snapshot.h"
#include "monitoring/BenchFolder.h"
#include "overview/BentoCard.h"
#include "overview/PermissionsReading.h"
#include "overview/RestartMonth.h"
#include "model/SoftwareUpdateReading.h"
#include "platform/ProcessControl.h"
#include "privileged/FanCapability.h"
#include "processes/ProcessSnapshot.h"
#include "processes/RankedApp.h"
#include "processes/SpeedDiagnosis.h"
#include "processes/WorkingState.h"
#include "system/AwakeDay.h"
#include "system/BatteryInfo.h"
#include "system/SystemVitals.h"
#include "system/WiFi.h"
#include "ui/ActReceipt.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// The board's per-widget reading builders: each gives nothing (no card this
// time) or the widget's reading with the content its archetype draws.
namespace BentoReadings {

struct Built {
    WidgetReading reading;
    std::optional<WidgetContent> content;
    friend bool operator==(const Built&, const Built&) = default;
};
using Result = std::optional<Built>;

// A reading of a widget that applies and whose scan returned.
WidgetReading readingOf(BentoWidget widget, bool needsYou = false);
long long rounded(double value);

// The fixed subjects of the receipt cards.
WidgetSubject speedSubject();
WidgetSubject restartSubject();

// A receipt in place of the widget's usual card; the one reading that is a gain.
Built receiptCard(BentoWidget widget, const ActReceipt& receipt, const WidgetSubject& subject);

// MARK: - Speed

// What the speed card's facts come from.
struct SpeedFacts {
    Snapshot memory;
    MemoryPressureLevel kernelPressure = MemoryPressureLevel::unknown;
    double ramGB = 0;  // of the vitals, when the memory reading has no total
    std::shared_ptr<const ProcessSnapshot> processes;  // shared with the process state, never copied
    std::vector<RankedApp> appsByMemory;
    std::vector<RankedApp> appsByCPU;  // a program no app owns among them, under its own name
    ActivationFacts activation;
};
// How to tell whether an app is being worked in (its windows and written
// files); asked only while memory is tight, for at most three apps.
using WorkEvidenceProbe = std::function<WorkEvidence(const RankedApp& app, const ActivationFacts& activation,
                                                     const std::set<std::int32_t>& windowOwners, Date now)>;
struct SpeedProbes {
    std::function<std::set<std::int32_t>()> windowOwners;  // nothing known: empty
    WorkEvidenceProbe workEvidence;                       // nothing known: not worked in
    std::function<bool(const std::string& path)> fileExists;
};

SpeedEvidence speedEvidence(const SpeedFacts& facts, Date now, const SpeedProbes& probes);
std::optional<SystemJobRun> runningSystemJob(const std::vector<TrackedProcess>& processes);
std::set<std::string> translatedBundles(const std::vector<TrackedProcess>& processes);
MemoryPressureLevel speedPressure(const Snapshot& memory, MemoryPressureLevel kernelPressure);
std::optional<std::string> systemJobAppPath(SystemJobKind kind,
                                            const std::function<bool(const std::string&)>& fileExists);
WidgetActionFoot quitFoot(const std::string& name);
std::string systemJobSentence(const SystemJobRun& run, const std::string& mark);
Result speedSubjectCard(const std::optional<SpeedSubject>& subject,
                        const std::function<std::optional<std::string>(SystemJobKind)>& artworkPath);
// The processes the quit foot of a subject would end: those of the idle
// app's bundle in the scan the sentence was made from, each with its start
// time, so a pid that left or was reused is never signalled.
std::vector<ProcessToken> quitTargets(const std::optional<SpeedSubject>& subject, const ProcessSnapshot* processes);

// MARK: - Awake and restart

Result awakeCard(const std::vector<AwakeHour>& hours, const std::vector<std::pair<std::string, std::string>>& holders,
                 bool allNight, const std::function<std::optional<std::string>(const std::string&)>& accentHex);
std::string durationText(double hours);
Result restartCard(int days, const std::optional<std::vector<MonthDay>>& monthDays);
std::optional<WidgetActionFoot> restartFoot(int days);

// MARK: - Network and Wi-Fi

Result wifiCard(const std::optional<WiFiReading>& reading, const std::vector<double>& trail);
Result networkCard(const std::deque<double>& downSamples, const std::deque<double>& upSamples, double downRate,
                   double upRate, const std::string& link);
// rateParts: the one byte rule's figure and unit for both directions; "—"
// and no unit for a rate that is not a number.
std::pair<std::string, std::string> networkRateText(double bytesPerSecond);

// MARK: - Updates and the Trash

// Reads the list where it lies: a refresh builds this card at every tick.
Result updatesCard(const std::vector<PendingUpdate>& updates, bool canUpdate);
Result binCard(const std::optional<BenchFolder>& trash, bool emptying);

// MARK: - Battery and space

Result batteryCard(const std::optional<BatteryInfo>& battery);
// The last backup: how long ago (a gauge full today, empty at a week),
// asking for attention from a week or with none ever made; a backup running
// shows how far it got. No card for a status that could not be read.
Result backupCard(const BackupStatus& status, Date now);
std::string batteryTimeText(long long minutes);
struct SpaceInputs {
    std::vector<LedgerContent::Part> parts;
    std::optional<double> weeksLeft;
    std::string volumeName;
    bool learning = false;
    int detailLevel = 2;
    // df's figures: used (blocks − free), available, and the disk's size; the
    // bar spans used and available, the root reserve being neither.
    double usedGB = 0;
    double freeGB = 0;
    double totalGB = 0;
    friend bool operator==(const SpaceInputs&, const SpaceInputs&) = default;
};
Result spaceCard(const SpaceInputs& inputs);
std::string diskWholeText(int detailLevel, double totalGB);

// MARK: - Rosters

Result neverOpenedRoster(const std::vector<std::pair<std::string, std::string>>& apps, long long count);
Result downloadsCard(const std::optional<BenchFolder>& downloads);
Result permissionsCard(const std::vector<PermissionGrant>& grants, bool fullDiskAccessGranted);
Result devicesCard(const std::vector<BluetoothDevice>& devices);

// MARK: - Stat blocks

Result browsersStatBlock(const std::vector<std::string>& names, const std::vector<std::string>& appPaths);
// `throttled`: the processor held itself back by heat since the last turn
// (its throttle counters rose) where no figure tells how far.
std::optional<std::string> fanNote(std::optional<int> speedLimit, bool throttled, bool awaitingApproval,
                                   bool anyControllable);

// MARK: - What other cards are built from

// The installed apps last used more than a year before `now`, in order.
std::vector<InstalledApp> unusedApps(const std::vector<InstalledApp>& installed, Date now);
Result appsCard(const std::vector<InstalledApp>& unused);

struct CategoryTotal {
    DiskCategoryID id = DiskCategoryID::other;
    std::int64_t totalBytes = 0;
};
// The five largest categories (never `other`) as parts of the disk.
std::vector<LedgerContent::Part> spaceParts(const std::vector<CategoryTotal>& categories,
                                            std::int64_t capacityBytes);
WidgetTone categoryTone(DiskCategoryID id);

struct FanFacts {
    FanDaemonState daemon = FanDaemonState::unavailable;
    std::vector<FanCapability> capabilities;
    FanMode mode = FanMode::automatic;
    bool busy = false;
};
std::optional<WidgetFanControl> fanControl(const FanFacts& fans);
Result temperatureCard(const VitalsSnapshot& snapshot, const FanFacts& fans);
// "12.4 GB freed since you installed"; nothing below one byte.
std::optional<std::string> accumulation(const std::vector<std::int64_t>& bytesRemoved);

// The "Couldn't ..." line of an unavailable card, and the line under it.
std::string unavailableLine(BentoWidget widget);
const std::string& retryNote();

}  // namespace BentoReadings

}  // namespace vantry
