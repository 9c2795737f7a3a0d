#pragma once

#include "clean/CleanScanSnapshot.h"
#include "clean/SmartPlungeLedger.h"
#include "docket/DocketBuilders.h"
#include "processes/ProcessSnapshot.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// Every reading the digest's builders take, copied out of the app's states
// once per refresh.
struct DocketInputs {
    double diskFreeGB = 0;
    double diskTotalGB = 0;  // 0 until a reading with a disk arrived
    bool micMuted = false;
    std::vector<DiagnosisFinding> findings;  // of the current memory and process readings
    std::map<std::int32_t, double> footprintGB;
    double swapUsedGB = 0;
    std::optional<BackupStatus> backup = BackupStatus{BackupStates::Unknown{}};  // nothing: no backup tool
    bool canOpenBackupSettings = false;
    std::vector<PendingUpdate> pendingUpdates;
    std::optional<Date> updatesReadAt;
    std::optional<std::string> updaterName;  // the desktop's updater; none: none to open
    std::optional<std::int64_t> temporaryBytes;
    std::vector<DepartedApp> departed;
    std::map<std::string, AppFootprint> footprints;
    std::set<std::string> footprintScanning;
    bool helperReachable = false;
    bool removalPermanent = false;
    bool readsOtherAppData = false;
    std::vector<BTMItem> startupItems;
    bool startupScanned = false;
    bool startupReadable = false;
    std::vector<InstalledApp> installed;
    // Behind `looked`: the overview has a reading, the clean service a scan.
    bool hasOverviewReadings = false;
    bool hasCleanScan = false;
    // Behind `complete`, with the disk's total: the one reading of the
    // updates waiting has answered (read or failed), and so has the process
    // table the diagnosis reads.
    bool updatesAnswered = false;
    bool processesAnswered = false;
};

// What the digest remembers between refreshes, as the assembly reads it.
struct DocketMarks {
    std::set<std::string> muted;
    std::set<std::string> skipped;
    std::set<std::string> settled;
    std::vector<std::string> frozen;
};

namespace DocketReadings {

// The raw list: space, microphone, the running-slow tasks, backup, updates,
// temporary files, leftovers, login items, unused apps; none filtered. With
// a memo, the updates task comes through it.
std::vector<DocketTask> buildTasks(const DocketInputs& inputs, Date now, UpdatesTaskMemo* updates = nullptr);
// Mutes, skips and dwell filtered, ordered, and what is hidden counted.
Docket assemble(const std::vector<DocketTask>& tasks, const DocketInputs& inputs, const DocketMarks& marks);

std::set<std::string> urgentIDs(const std::vector<DocketTask>& tasks);
std::vector<DocketWithheld> withheld(const DocketInputs& inputs);
bool looked(const DocketInputs& inputs);
// The updates, the processes and the disk have each answered.
bool complete(const DocketInputs& inputs);

std::map<std::int32_t, double> footprintMap(const std::optional<ProcessSnapshot>& snapshot);

// All the digest makes of the disk figures: its two tasks that read them and
// whether a total says it has looked. Two figures with the same reading make
// the same digest.
struct DiskReading {
    std::optional<DocketTask> outOfSpace;
    std::optional<DocketTask> temporaryFiles;
    bool looked = false;
    friend bool operator==(const DiskReading&, const DiskReading&) = default;
};
DiskReading diskReading(double freeGB, double totalGB, std::optional<std::int64_t> temporaryBytes);
std::map<std::string, Date> lastUsedByBundlePath(const std::vector<InstalledApp>& apps);
// What the last scan found in the scheduled clean's groups (all five when
// none were chosen); nothing without a scan.
std::optional<std::int64_t> temporaryBytes(const std::optional<CleanScanSnapshot>& snapshot,
                                           const SmartPlungeLedger& ledger);

}  // namespace DocketReadings

}  // namespace vantry
