#pragma once

#include "base/services/OwnedWork.h"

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

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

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

// The one service behind the Disk pages, the older cleanup page, the
// developer and config lists, and the Trash. It starts the disk workers
// (scanner, remover, document and screenshot finders), holds each in its
// slot while it runs so it can be stopped, and publishes what they find
// into the disk scan state, the disk state and the overview state. A
// worker's result lands only while that same worker still holds its slot;
// a stopped, replaced or cleared worker's late result is dropped. Every
// task holds the service weakly and publishes nothing once it is gone.
// Main thread; blocking work runs in the background lane.
class DiskService : public QObject, public DiskServicing {
    Q_OBJECT
public:
    explicit DiskService(DiskServiceParts parts, QObject* parent = nullptr);
    ~DiskService() override;

    // MARK: the volume scan
    void refreshVolumes() override;
    void selectVolume(const DiskVolume& volume) override;
    void dismissVolumePicker() override;
    void startScan() override;
    void stopScan() override;
    void ejectVolume(const DiskVolume& volume) override;
    void deselectPathsWithoutVerdict(std::optional<DiskCategoryID> category) override;

    // MARK: categories
    void scanCategories() override;
    void remeasureCategories() override;
    bool categoryScanInFlight() const { return categoryScanInFlight_; }

    // MARK: saved scans
    void loadScanBook() override;
    void saveScan(const Scan& scan) override;
    void adjustScan(const UUID& scan, const ScanValue& value, const std::optional<ScanValue>& baseline) override;

    // MARK: surveys
    void surveyDocuments(bool force) override { documents_.surveyDocuments(force); }
    void stopDocumentSurvey() override { documents_.stopDocumentSurvey(); }
    void surveyScreenshots(bool force) override;
    void cancelScreenshotSurvey() override;
    void selectNeverOpenedScreenshots() override;

    // MARK: review
    void beginReview(const std::vector<std::string>& paths, std::optional<DiskCategoryID> category) override;
    void reviewAllSafe() override;
    void reviewCategories(const std::vector<DiskCategoryID>& categories) override;
    void reviewSystemData(std::optional<SystemDataItem> item) override;
    void reviewNeedsYou() override;
    void keepOutOfOffer(const std::set<std::string>& paths) override;
    void restoreSelectionBeforeReview(const std::set<std::string>& leaveOut) override;
    void cancelReview() override;
    void setCacheQuietDays(int days) override;

    // MARK: delete run
    void deleteReviewed(const std::vector<std::string>& shownPaths) override;
    void stopDeleting() override;
    // The evidence of each offered file of the review, by path (the first wins).
    using EvidenceIndex = std::map<std::string, std::pair<EvidenceKind, DiskCategoryID>>;
    // The clean history record of an applied run.
    static CleanRecord historyRecord(const RemovalProgress& run, const EvidenceIndex& index, Date now);

    // MARK: Quick Look
    void recordQuickLookVerdict(FileReviewWalk::Verdict verdict) override;
    void stepQuickLook(int offset) override;
    void jumpQuickLook(const std::string& path) override;
    void undoQuickLookVerdict() override;
    void closeQuickLook() override;
    void reviewFromQuickLook() override;
    // After each category scan: the "caches have grown back" notice.
    void cueCacheRegrowth();

    // MARK: developer, config and file actions
    void scanConfig() override;
    void scanEnvironment() override;
    void scanDeveloperTools() override;
    void refreshReclaimFixes();
    void clearDotfileCache(const DotfileEntry& entry, const std::vector<std::string>& paths) override;
    void revealInFinder(const std::vector<std::string>& paths) override;
    void copyToPasteboard(const std::string& text) override;
    void copySecretToPasteboard(const std::string& text) override;

    // MARK: the Trash
    void emptyTrash() override;
    void binTick() override;
    // Reads and publishes the Trash figure whatever its folder's date.
    void readBin();

    // MARK: leftovers
    void scanLeftovers() override;
    void cancelLeftoverScan() override;
    void keepLeftover(const LeftoverItem& item) override;
    void lookInsideLeftover(const LeftoverItem& item) override;
    void disposeLeftovers(const std::set<std::string>& ids) override;
    bool leftoverScanRunning() const { return leftoverStop_ != nullptr; }

    // The used and total space (GiB) of the volume holding the home folder.
    static VolumeUsageGB readHomeVolumeSpace();
    // The folders whose entries are the user's discarded items: the
    // freedesktop Trash's files/ (what ~/.Trash stands for) and the user's
    // own Trash on every other local, writable disk.
    static std::vector<std::string> trashItemFolders(const Places& places);
    // The same over the volumes already listed.
    static std::vector<std::string> trashItemFolders(const Places& places, const std::vector<VolumeDescription>& volumes);

    // The workers in their slots, for the removal screen and for tests.
    const std::shared_ptr<DiskScanWorker>& activeDiskScanner() const { return activeScanner_; }
    const std::shared_ptr<DiskRemover>& activeDiskRemover() const { return activeRemover_; }
    const std::shared_ptr<ScreenshotSurveyWorker>& activeScreenshotFinder() const { return activeScreenshots_; }
    DocumentSurveyDriver& documentSurvey() { return documents_; }
    bool binRereadInFlight() const { return binRereadInFlight_; }
    // Waits for the scan book writes requested so far (tests).
    void waitForScanBookWrites() { scanBookWriter_.waitUntilIdle(); }

private:
    // This page's names on the removals it tells of: a delete, an emptying.
    static constexpr const char* kRemovalSource = "disk";
    static constexpr const char* kTrashSource = "trash";
    void tellRemovals(const char* source, const std::vector<RemovalNotice::Item>& went);
    // A removal another page made: the lists forget what went, the ledger
    // gives it back, the history is read again.
    void followRemoval(const RemovalNotice& notice);
    // The entries the lists hold that went with the notice's items.
    std::set<std::string> listedWithin(const RemovalNotice& notice) const;
    // Scan control.
    void applyVolumes(std::vector<DiskVolume> volumes);
    void reconcileSelectedVolume(const std::vector<DiskVolume>& volumes);
    void clearScanResults();
    void cancelActiveScanner();
    void applyScanSnapshot(const DiskScanSnapshot& snapshot, const DiskVolume& volume, bool complete);
    static QCoro::Task<> runRefreshVolumes(QPointer<DiskService> self);
    static QCoro::Task<> runScan(QPointer<DiskService> self, std::shared_ptr<DiskScanWorker> scanner, DiskVolume volume,
                                 Date now, std::chrono::seconds quietCacheAge);
    static QCoro::Task<> runEject(QPointer<DiskService> self, DiskVolume volume);

    // Categories.
    RuleSystem ruleSystem() const;
    RuleSettings ruleSettings() const;
    std::set<std::string> protectedRuleIDs() const;
    void applyCategoryReadings(const std::vector<std::pair<std::size_t, RuleReading>>& batch);
    static QCoro::Task<> runCategoryScan(QPointer<DiskService> self, RuleSettings settings,
                                         std::set<std::string> protectedIDs);
    static QCoro::Task<> runSummary(QPointer<DiskService> self, std::vector<std::string> watched);
    static QCoro::Task<> runRemeasure(QPointer<DiskService> self, RuleSettings settings);
    static QCoro::Task<> measureInto(QPointer<DiskService> self, DiskRule rule, std::size_t position,
                                     std::function<void(std::size_t, RuleReading)> arrived);

    // Saved scans and screenshots.
    void persistScanBook();
    static QCoro::Task<> runLoadScanBook(QPointer<DiskService> self);
    static QCoro::Task<> runScreenshotSurvey(QPointer<DiskService> self, std::shared_ptr<ScreenshotSurveyWorker> finder);

    // Delete run.
    static QCoro::Task<> runDelete(QPointer<DiskService> self, std::shared_ptr<DiskRemover> remover,
                                   std::vector<FileCandidate> items, EvidenceIndex index);
    static QCoro::Task<AdminRemovalOutcome> removeAdminItemsViaHelper(QPointer<DiskService> self,
                                                                      std::vector<TrashCan::Blocked> items);
    void applyRemoval(const RemovalProgress& run, const EvidenceIndex& index, const AdminRemovalOutcome& admin);

    // Developer and config.
    static QCoro::Task<> runConfig(QPointer<DiskService> self);
    static QCoro::Task<> runEnvironment(QPointer<DiskService> self);
    static QCoro::Task<> runDeveloperTools(QPointer<DiskService> self, std::vector<std::string> watched,
                                           std::vector<DiskCategory> categories);
    static QCoro::Task<> runClearDotfileCache(QPointer<DiskService> self, std::string name,
                                              std::vector<std::string> paths, bool permanent, std::string scope);

    // The Trash.
    void publishBinReading(const std::optional<BenchFolder>& reading, std::optional<Date> stamp);
    static QCoro::Task<> runEmptyTrash(QPointer<DiskService> self, std::vector<std::string> folders);
    static QCoro::Task<TrashHelperPass> emptyTrashViaHelper(QPointer<DiskService> self,
                                                            std::vector<TrashCan::Blocked> blocked);
    static QCoro::Task<> runRereadBinIfChanged(QPointer<DiskService> self);
    static QCoro::Task<> runReadBin(QPointer<DiskService> self);
    static QCoro::Task<std::optional<BenchFolder>> measureBin(QPointer<DiskService> self,
                                                             std::vector<std::string> folders);

    // Leftovers.
    static QCoro::Task<> runLeftoverScan(QPointer<DiskService> self, LeftoversPassInput input,
                                         std::shared_ptr<std::stop_source> stop);
    static QCoro::Task<> runLookInside(QPointer<DiskService> self, std::string id, std::string folder);
    static QCoro::Task<> runDisposeLeftovers(QPointer<DiskService> self, std::set<std::string> ids,
                                             std::vector<std::string> paths, std::string label, bool permanent);
    void dropLeftoverItems(const std::set<std::string>& ids);

    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon = std::nullopt) const;
    void animate(int kind, const std::function<void()>& body) const;
    bool helperApproved() const { return parts_.privilegedRemover && parts_.helperApproved && parts_.helperApproved(); }

    DiskServiceParts parts_;
    DiskState& disk_;
    DiskScanState& diskScan_;
    BinReadingSink& overview_;
    SettingsState& settings_;
    Log log_{"disk"};
    DocumentSurveyDriver documents_;
    ScanBookWriter scanBookWriter_;

    bool categoryScanInFlight_ = false;
    bool scanBookRead_ = false;  // the stored scan book has been read into the state
    std::optional<Date> binReadStamp_;
    bool binRead_ = false;  // a reading was published this run
    bool binRereadInFlight_ = false;
    std::shared_ptr<DiskScanWorker> activeScanner_;
    std::shared_ptr<DiskRemover> activeRemover_;
    std::shared_ptr<ScreenshotSurveyWorker> activeScreenshots_;
    std::shared_ptr<std::stop_source> leftoverStop_;  // the running look's stop
    // Finders started and not yet ended, so none walks on once the service is gone.
    std::vector<std::weak_ptr<ScreenshotSurveyWorker>> startedScreenshots_;
    // What each running eject waits for, said on its volume's Eject.
    StepWaits* ejectWaits_ = nullptr;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
