// The disk service: its parts, with this machine's behaviour for those left
// empty, and its areas assembled over them.
#include "disk/services/DiskService.h"

#include "base/PathText.h"
#include "clean/CleanLedgerStore.h"
#include "clean/CleanlinessFixes.h"
#include "disk/DiskScanner.h"
#include "disk/DiskScreenshotFinder.h"
#include "disk/StaleProjectCaches.h"
#include "disk/services/DiskScanState.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "model/EnvCategory.h"
#include "model/FeatureFlag.h"
#include "platform/Places.h"
#include "platform/SystemRoot.h"
#include "platform/Trash.h"
#include "platform/qt/FileManagerReveal.h"
#include "platform/qt/QtFileTypes.h"
#include "platform/qt/UserNotifications.h"
#include "processes/CommandPresence.h"
#include "removal/services/RemovalBulletin.h"

#include <QClipboard>
#include <QMimeData>
#include <QGuiApplication>

#include <sys/stat.h>

#include <mutex>

namespace vantry {

namespace {

class LiveScanner final : public DiskScanWorker {
public:
    explicit LiveScanner(std::shared_ptr<CommandRunner> runner)
        : runner_(std::move(runner)),
          scanner_(DiskScanner::Environment::live(*runner_, QtFileTypes::shared(), Places::current())) {}

    DiskScanSnapshot scan(const DiskVolume& volume, Date now, const std::function<void(const ScanProgress&)>& onProgress,
                          std::chrono::seconds quietCacheAge, std::chrono::seconds overAYearAge) override {
        return scanner_.scan(volume, now, std::nullopt, onProgress, quietCacheAge, overAYearAge);
    }
    void stop() override { scanner_.stop(); }

private:
    std::shared_ptr<CommandRunner> runner_;  // outlives the scanner, which holds it by reference
    DiskScanner scanner_;
};

// The funnel's context a removal judges by: the one given, else the
// place table's, made once by the first caller on whichever thread.
class FunnelOnFirstUse {
public:
    FunnelOnFirstUse(const Places* places, std::optional<DisposalFunnel::Context> given)
        : places_(places), context_(std::move(given)) {
        if (context_) std::call_once(made_, [] {});
    }
    const DisposalFunnel::Context& context() {
        std::call_once(made_, [this] { context_ = DisposalFunnel::Context::forPlaces(*places_); });
        return *context_;
    }

private:
    const Places* places_;
    std::once_flag made_;
    std::optional<DisposalFunnel::Context> context_;
};

class LiveScreenshotFinder final : public ScreenshotSurveyWorker {
public:
    LiveScreenshotFinder() : finder_(QtFileTypes::shared(), Places::current()) {}
    ScreenCaptureSurvey survey(const std::function<void(int)>& onProgress) override { return finder_.survey(onProgress); }
    void cancel() override { finder_.cancel(); }

private:
    DiskScreenshotFinder finder_;
};

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

DiskService::DiskService(DiskServiceParts parts, QObject* parent)
    : QObject(parent),
      parts_(std::move(parts)),
      documents_([this] {
          auto documents = parts_.documents;
          documents.target = parts_.diskScan;
          if (documents.types == &FileTypes::absent()) documents.types = &QtFileTypes::shared();
          return documents;
      }()),
      core_(parts_, log_, offMain_),
      savedScans_(core_),
      notices_(core_),
      volumeScan_(core_, documents_),
      categories_(core_),
      screenshots_(core_),
      review_(core_, volumeScan_),
      deleteRun_(core_, review_, notices_),
      developer_(core_),
      fileActions_(core_),
      trash_(core_, notices_),
      leftovers_(core_) {
    Q_ASSERT(parts_.audit);
    if (!parts_.commands) parts_.commands = systemCommandRunner();
    if (!parts_.places) parts_.places = &Places::current();
    if (!parts_.tools) parts_.tools = std::make_shared<ToolLocations>([](std::string_view name) { return findCommand(name); });
    if (!parts_.defaults) parts_.defaults = AppDefaults::storePointer();
    if (!parts_.notifications) parts_.notifications = systemNotifications();
    if (!parts_.showToast) parts_.showToast = [](const std::string&, ToastStyle, std::optional<std::string>) {};
    if (!parts_.loadHistory || !parts_.appendHistory) {
        // The clean history is the one the clean page keeps.
        auto ledgers = CleanLedgerStore::shared();
        parts_.loadHistory = [ledgers] { return ledgers->history(); };
        parts_.appendHistory = [ledgers](const CleanRecord& record) { return ledgers->appendHistory(record); };
    }
    if (parts_.removals) {
        connect(parts_.removals, &RemovalBulletin::went, this,
                [this](const RemovalNotice& notice) { notices_.follow(notice); });
    }
    if (!parts_.listVolumes) parts_.listVolumes = [] { return mountedDiskVolumes(); };
    if (!parts_.eject) {
        auto runner = parts_.commands;
        auto tools = parts_.tools;
        auto places = parts_.places;
        parts_.eject = [runner, tools, places](const DiskVolume& volume, const EjectStepStarted& stepStarted) {
            return vantry::ejectVolume(volume, *runner, [tools](std::string_view name) { return tools->path(name); },
                                       MountTable::read(places->mountTableRoot()), stepStarted);
        };
    }
    if (!parts_.makeScanner) {
        auto runner = parts_.commands;
        parts_.makeScanner = [runner] { return std::make_shared<LiveScanner>(runner); };
    }
    if (!parts_.makeScreenshotFinder) parts_.makeScreenshotFinder = [] { return std::make_shared<LiveScreenshotFinder>(); };
    if (!parts_.homeVolumeSpace) parts_.homeVolumeSpace = readHomeVolumeSpace;
    if (!parts_.readCapacity) parts_.readCapacity = [](const std::string& path) { return VolumeCapacityReading::read(path); };
    if (!parts_.developerFlag) parts_.developerFlag = [] { return enabledFeatureFlags().contains(FeatureFlag::developer); };
    // The protected places are resolved on the disk, every link followed:
    // made at the first removal rather than at launch.
    auto funnel = std::make_shared<FunnelOnFirstUse>(parts_.places, parts_.funnel);
    if (!parts_.removeItems) {
        parts_.removeItems = [funnel](DiskRemover& remover, const std::vector<FileCandidate>& items,
                                      const DiskRemover::Publish& publish) {
            DiskRemovalRun run;
            run.progress = remover.removeUnrecorded(items, publish, funnel->context());
            run.needsAdministrator = remover.needsAdministrator();
            return run;
        };
    }
    if (!parts_.trashFolders) {
        const Places* places = parts_.places;
        // Asked every 5 s: the disks are listed again only when one came or went.
        auto sources = MountedVolumes::Sources::current();
        sources.home = places->home();
        auto volumes = std::make_shared<MountedVolumesOnChange>(sources);
        parts_.trashFolders = [places, volumes] { return trashItemFolders(*places, *volumes->list()); };
    }
    if (!parts_.emptyTrashFolder) {
        parts_.emptyTrashFolder = [funnel](const std::string& folder) {
            return TrashCan::empty(folder, ScanScope::current(), funnel->context());
        };
    }
    if (!parts_.measureTrash) {
        auto budget = parts_.timings.trashBudget;
        const Places* places = parts_.places;
        parts_.measureTrash = [budget, places](const std::vector<std::string>& folders) -> std::optional<BenchFolder> {
            // The budget runs from the request, waiting included.
            const auto deadline = std::chrono::steady_clock::now() + budget;
            const bool wide = ScanScope::current().readsOtherAppData;
            BenchFolder all;
            std::vector<std::pair<std::int64_t, std::string>> biggest;
            for (const auto& folder : folders) {
                if (auto link = Trash::linkOnTheWay(folder)) {
                    // Never emptied, so never counted as Trash.
                    if (all.leftAlone.empty()) {
                        all.leftAlone = Trash::linkedTrashSentence(homeAbbreviated(*link, places->home()));
                    }
                    continue;
                }
                if (!isFolder(folder)) continue;  // a Trash never used is empty
                auto one = BenchFolder::measure(folder, std::nullopt, wide, deadline);
                if (!one) return std::nullopt;
                all.bytes += one->bytes;
                all.itemCount += one->itemCount;
                all.sample.insert(all.sample.end(), one->sample.begin(), one->sample.end());
            }
            if (all.sample.size() > 4) all.sample.resize(4);
            return all;
        };
    }
    if (!parts_.findEnvOrigins) parts_.findEnvOrigins = exportOrigins;
    if (!parts_.reclaim) {
        auto audit = parts_.audit;
        parts_.reclaim = [audit](const std::vector<std::string>& paths, const std::string& label, bool permanent,
                                 const std::vector<std::string>& scope, DisposalFunnel::Provenance provenance) {
            return DiskRemover::reclaim(paths, label, *audit, permanent, scope, provenance);
        };
    }
    if (!parts_.reclaimFixes) parts_.reclaimFixes = topCleanlinessFixes;
    fillLeftoverParts(parts_.leftovers, *parts_.places, parts_.commands);
    if (!parts_.reveal) {
        parts_.reveal = [](const std::vector<std::string>& paths) {
            for (const auto& path : paths) {
                if (Outcome shown = revealInFileManager(path); shown.isFailure()) return shown;
            }
            return Outcome::succeeded();
        };
    }
    if (!parts_.putOnPasteboard) {
        parts_.putOnPasteboard = [](const std::string& text) {
            if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                app->clipboard()->setText(QString::fromStdString(text));
            }
        };
    }
    if (!parts_.putSecretOnPasteboard) {
        parts_.putSecretOnPasteboard = [](const std::string& text) {
            auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
            if (!app) return;
            auto* data = new QMimeData;
            data->setText(QString::fromStdString(text));
            // KDE's and other clipboard managers skip entries carrying this hint.
            data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
            app->clipboard()->setMimeData(data);
        };
    }
}

DiskService::~DiskService() {
    // Workers still running would otherwise go on after the app let go of them.
    volumeScan_.stopWorker();
    screenshots_.cancelAll();
    deleteRun_.stopDeleting();
    leftovers_.cancelLeftoverScan();
}

VolumeUsageGB DiskService::readHomeVolumeSpace() { return volumeUsageGB(VolumeCapacityReading::read(homeFolder())); }

}  // namespace vantry
