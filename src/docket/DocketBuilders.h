#pragma once

#include "base/Dates.h"
#include "docket/DocketTask.h"
#include "model/AppFootprint.h"
#include "model/BTMItem.h"
#include "model/FootprintIdentity.h"
#include "model/InstalledApp.h"
#include "model/SoftwareUpdateReading.h"
#include "monitoring/BackupStatus.h"
#include "monitoring/Diagnosis.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// An app that was installed and is gone, as the leftovers task reads the
// app ledger's record of it.
struct DepartedApp {
    std::string bundlePath;
    FootprintIdentity identity;
    friend bool operator==(const DepartedApp&, const DepartedApp&) = default;
};

// The builders of the digest's tasks, one per kind: pure functions of the
// readings they are given, each returning its task or nothing. Texts speak
// of this computer (never another system's names), counts up to ten are
// words, and a sentence that begins with a count word begins with a capital.
namespace DocketReadings {

inline constexpr double kUnusedSeconds = 31'536'000;  // 365 days

// Free space below a tenth of the disk.
std::optional<DocketTask> almostOutOfSpaceTask(double freeGB, double totalGB);
std::optional<DocketTask> microphoneMutedTask(bool muted);

// One task per finding it can act on, highest severity first (equal
// severities in the diagnosis's order).
std::vector<DocketTask> runningSlowTasks(const std::vector<DiagnosisFinding>& findings,
                                         const std::map<std::int32_t, double>& footprintGB, double swapUsedGB);
std::optional<DocketTask> runningSlowTask(const DiagnosisFinding& finding,
                                          const std::map<std::int32_t, double>& footprintGB, double swapUsedGB);
// The footprints of the pids summed; nothing when they add up to 0.
std::optional<DocketFigure> culpritFigure(const std::vector<std::int32_t>& pids,
                                          const std::map<std::int32_t, double>& footprintGB);

// No task for a backup under way or unknown, nor where this computer has no
// backup tool (nothing); a week since the last one, or none ever. `canOpen`
// says whether the backup settings can be opened here: without, no verb.
std::optional<DocketTask> backupTask(const std::optional<BackupStatus>& backup, Date now, bool canOpen);
const std::string& backupAbout();
const std::string& neverWord();

// Only once the updates were read; a total only when every update has a size.
// `updater`: the desktop's updater the verb opens, by its name, as the
// Updates page names it ("Open GNOME Software"); none: no verb.
std::optional<DocketTask> updatesTask(const std::vector<PendingUpdate>& updates, const std::optional<Date>& readAt,
                                      const std::optional<std::string>& updater);
// Without a total: a security hole only when the package system marks a
// waiting update as a security update.
std::string updatesCost(std::optional<std::int64_t> total, bool systemUpdate, bool security);

// The updates task of the last list asked about, handed out again while the
// same updates, read at the same time, are asked about with the same
// updater: the digest refreshes every few seconds, the list once an hour,
// and each update's size is worded afresh otherwise.
class UpdatesTaskMemo {
public:
    const std::optional<DocketTask>& task(const std::vector<PendingUpdate>& updates, const std::optional<Date>& readAt,
                                          const std::optional<std::string>& updater);

private:
    bool made_ = false;
    std::vector<PendingUpdate> updates_;
    std::optional<Date> readAt_;
    std::optional<std::string> updater_;
    std::optional<DocketTask> task_;
};

std::optional<DocketTask> temporaryFilesTask(std::optional<std::int64_t> bytes, double freeGB);

// Waits until every departed app's footprint is finished; an app with no
// footprint and none being made counts as finished with nothing left.
std::optional<DocketTask> leftoversTask(const std::vector<DepartedApp>& departed,
                                        const std::map<std::string, AppFootprint>& footprints,
                                        const std::set<std::string>& measuring, bool helperReachable, bool permanent,
                                        bool readsOtherAppData);
std::int64_t leftoverBytes(const std::vector<DepartedApp>& departed, const std::map<std::string, AppFootprint>& footprints,
                           bool helperReachable);
std::string leftoversAbout(bool permanent);

std::optional<DocketTask> loginItemsTask(const std::vector<BTMItem>& items, bool scanned, bool readable,
                                         const std::map<std::string, Date>& lastOpened, Date now);
std::optional<std::string> loginItemSince(const std::optional<BTMItem>& item,
                                          const std::map<std::string, Date>& lastOpened, Date now);

// `clock` is read afresh for each app's evidence line.
std::optional<DocketTask> unusedAppsTask(const std::vector<InstalledApp>& unused, bool permanent,
                                         const std::function<Date()>& clock = [] { return std::chrono::system_clock::now(); });
std::string appNameList(const std::vector<InstalledApp>& apps);

}  // namespace DocketReadings

}  // namespace vantry
