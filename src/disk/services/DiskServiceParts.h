#pragma once

// What the disk service is built from, and the workers it holds.
#ifndef Q_MOC_RUN
#include "base/Outcome.h"
#include "base/services/BackgroundLane.h"
#include "clean/CleanRecord.h"
#include "disk/AdminRemoval.h"
#include "disk/DiskRemover.h"
#include "disk/DiskRule.h"
#include "disk/DiskScanSnapshot.h"
#include "disk/HelperRemovalTally.h"
#include "disk/MountedDiskVolumes.h"
#include "disk/ScanBookWriter.h"
#include "disk/ScanProgress.h"
#include "disk/ScanStoring.h"
#include "disk/ScreenCaptureSurvey.h"
#include "disk/ToolLocations.h"
#include "disk/TrashEmptyReport.h"
#include "devices/VolumeEject.h"
#include "model/CleanlinessFix.h"
#include "model/CronJob.h"
#include "model/DevToolEntry.h"
#include "model/EnvVar.h"
#include "model/VolumeCapacityReading.h"
#include "model/GlobalPackage.h"
#include "model/NodeModulesEntry.h"
#include "model/RuntimeInfo.h"
#include "model/SmartFinding.h"
#include "model/StorageSegment.h"
#include "model/ToastMessage.h"
#include "monitoring/BenchFolder.h"
#include "platform/CommandRunner.h"
#include "platform/MountedVolumes.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"
#include "platform/qt/StepWaits.h"
#include "removal/DisposalFunnel.h"
#include "removal/TrashCan.h"
#endif
#include "disk/services/DiskLeftovers.h"
#include "disk/services/DiskServicing.h"
#include "disk/services/DocumentSurveyDriver.h"

#include <chrono>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

class AuditLog;
class BinReadingSink;
class RemovalBulletin;
class DiskScanState;
class DiskState;
class MotionAnimating;
class PrivilegedRemoving;
class SettingsState;
class UserNotifying;

// A volume scan as the service holds it; the app's is a DiskScanner.
class DiskScanWorker {
public:
    virtual ~DiskScanWorker() = default;
    // Blocks; a stopped scan returns what it measured.
    virtual DiskScanSnapshot scan(const DiskVolume& volume, Date now, const std::function<void(const ScanProgress&)>& onProgress,
                                  std::chrono::seconds quietCacheAge, std::chrono::seconds overAYearAge) = 0;
    // Any thread.
    virtual void stop() = 0;
};

// A screenshot survey as the service holds it; the app's is a DiskScreenshotFinder.
class ScreenshotSurveyWorker {
public:
    virtual ~ScreenshotSurveyWorker() = default;
    virtual ScreenCaptureSurvey survey(const std::function<void(int found)>& onProgress) = 0;
    virtual void cancel() = 0;
};

// The free-up flow's side of an emptying of the Trash: the health score
// taken before, and its after-action reading once something was freed.
class FreeFlowHandoff {
public:
    virtual ~FreeFlowHandoff() = default;
    virtual void setPreActionHealth(std::optional<int> score) = 0;
    virtual std::optional<int> takePreActionHealth() = 0;
    virtual void reportHealthAfterAction(int scoreBefore) = 0;
};

// What a delete run's loop gives back: its record and what only an
// administrator may remove.
struct DiskRemovalRun {
    RemovalProgress progress;
    std::vector<TrashCan::Blocked> needsAdministrator;
};

// What the disk service is built from. The app delegate fills the states,
// the audit log, the helper and the popover closures; every other part has
// this machine's behaviour when left empty. Tests replace the workers, the
// funnel, the helper and the readers.
struct DiskServiceParts {
    DiskState* disk = nullptr;                 // required
    DiskScanState* diskScan = nullptr;         // required
    BinReadingSink* overview = nullptr;        // required: the bin reading goes there too
    SettingsState* settings = nullptr;         // required
    std::shared_ptr<AuditLog> audit;           // required
    MotionAnimating* motion = nullptr;         // none: changes are made at once
    FreeFlowHandoff* freeFlow = nullptr;       // none: no health hand-off around an emptying
    std::function<bool()> popoverIsShown;
    std::function<void()> closePopover;
    std::function<void()> refreshDiskSpace;
    // None: no toast is shown.
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;

    std::shared_ptr<CommandRunner> commands;   // the system runner
    const Places* places = nullptr;            // the process's place table
    std::shared_ptr<ToolLocations> tools;      // tools looked up once per launch through `commands`
    std::shared_ptr<PreferenceDomain> defaults;  // the app's own store ("vantry.protected", "vantry.reclog.*")
    std::shared_ptr<UserNotifying> notifications;

    // The helper: none, or not approved, and nothing is sent.
    PrivilegedRemoving* privilegedRemover = nullptr;
    std::function<bool()> helperApproved;

    // Saved scans.
    std::shared_ptr<ScanStoring> scans;        // "scans.json" in the app's data folder
    ScanBookWriter::Executor scanBookExecutor; // the background lane

    // Where every removal says what went; none: this page neither tells nor hears.
    RemovalBulletin* removals = nullptr;

    // The clean history shared with the clean page (its ledger store): the
    // stored records, and appending one (answering what is stored afterwards).
    std::function<std::vector<CleanRecord>()> loadHistory;
    std::function<std::vector<CleanRecord>(const CleanRecord&)> appendHistory;

    // Volumes and the volume scan.
    std::function<std::vector<DiskVolume>()> listVolumes;
    // A volume's size and free space now (statvfs), by its mount path.
    std::function<std::optional<VolumeCapacityReading>(const std::string& mountPath)> readCapacity;
    std::function<std::expected<VolumeEjection, EjectFailure>(const DiskVolume&, const EjectStepStarted&)> eject;
    std::function<std::shared_ptr<DiskScanWorker>()> makeScanner;
    std::function<std::shared_ptr<ScreenshotSurveyWorker>()> makeScreenshotFinder;
    DocumentSurveyDriver::Parts documents;     // its target is the model's disk scan state

    // Categories and the disk summary.
    std::function<RuleReading(const DiskRule&)> measureRule;
    std::function<std::optional<SmartFinding>(const std::vector<std::string>& watched, bool developer)> staleProjects;
    std::function<VolumeUsageGB()> homeVolumeSpace;
    std::function<bool()> developerFlag;       // "Feature.developer" of the standard defaults

    // Deleting: the funnel's places and roots, or the whole loop.
    std::optional<DisposalFunnel::Context> funnel;
    std::function<DiskRemovalRun(DiskRemover&, const std::vector<FileCandidate>&, const DiskRemover::Publish&)> removeItems;

    // The Trash: the folders whose entries are the discarded items, emptied
    // and measured together.
    std::function<std::vector<std::string>()> trashFolders;
    std::function<TrashCan::Result(const std::string& folder)> emptyTrashFolder;
    std::function<std::optional<BenchFolder>(const std::vector<std::string>& folders)> measureTrash;
    std::function<std::optional<int>()> healthScore;  // of the newest vitals sample

    // Developer and config surveys (blocking, run in the background lane);
    // a survey without its reader does nothing. The fixes default to the
    // clean side's suggestions, revealing to the desktop's file manager.
    std::function<std::vector<DotfileEntry>()> scanDotfiles;
    std::function<std::vector<EnvVar>()> readLoginShell;
    std::function<std::vector<CronJob>()> readCronJobs;
    std::function<std::map<std::string, EnvOrigin>(const std::string& home)> findEnvOrigins;
    struct DeveloperSurvey {
        std::vector<DevToolEntry> tools;
        std::vector<NodeModulesEntry> graveyard;
        std::vector<StorageSegment> segments;
        std::vector<RuntimeInfo> runtimes;
        std::vector<GlobalPackage> globalPackages;
    };
    std::function<DeveloperSurvey(const std::vector<std::string>& watched, const std::vector<DiskCategory>& categories,
                                  VolumeUsageGB usage)>
        surveyDeveloperTools;
    std::function<void(std::vector<GlobalPackage>)> publishGlobalPackages;
    std::function<std::vector<CleanlinessFix>(int staleDotfiles, double leftoversGB, double staleNodeModulesGB,
                                              double cachesGB)>
        reclaimFixes;
    std::function<ReclaimOutcome(const std::vector<std::string>& paths, const std::string& label, bool permanent,
                                 const std::vector<std::string>& scope, DisposalFunnel::Provenance provenance)>
        reclaim;
    // How showing them ended: unavailable when nothing here can show them.
    std::function<Outcome(const std::vector<std::string>& paths)> reveal;
    std::function<void(const std::string& text)> putOnPasteboard;
    std::function<void(const std::string& text)> putSecretOnPasteboard;  // marked for clipboard managers

    // The leftovers look's evidence, keep list and listings.
    DiskLeftoverParts leftovers;

    struct Timings {
        std::chrono::milliseconds categoryBatchGap{350};
        std::chrono::milliseconds quietDaysSettle{400};
        std::chrono::seconds trashBudget{20};
    } timings;
};

}  // namespace vantry
