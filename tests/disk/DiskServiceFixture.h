#pragma once

#include "app/services/VantryModel.h"
#include "disk/DiskTestSupport.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskService.h"
#include "disk/services/DiskState.h"
#include "helper/services/PrivilegedRemoving.h"
#include "model/AppDefaults.h"
#include "model/AuditLog.h"
#include "model/AuditRecord.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewState.h"
#include "platform/Places.h"
#include "platform/qt/UserNotifications.h"
#include "support/FakeCommandRunner.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>

namespace vantry::test {

inline bool onMainThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Blocks a worker until the test lets it go.
class Gate {
public:
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

// A scanner that answers the snapshot it is given once its gate opens; a
// stopped one answers at once.
class FakeScanner final : public DiskScanWorker {
public:
    explicit FakeScanner(DiskScanSnapshot answer) : answer_(std::move(answer)) {}

    DiskScanSnapshot scan(const DiskVolume& volume, Date, const std::function<void(const ScanProgress&)>& onProgress,
                          std::chrono::seconds quietCacheAge, std::chrono::seconds overAYearAge) override {
        scannedVolume = volume.id;
        quietAge = quietCacheAge;
        overYearAge = overAYearAge;
        started = true;
        for (const auto& report : reports) onProgress(report);
        gate.wait();
        return answer_;
    }
    void stop() override {
        stopped = true;
        gate.open();
    }

    Gate gate;
    std::vector<ScanProgress> reports;
    std::atomic<bool> started = false;
    std::atomic<bool> stopped = false;
    std::string scannedVolume;
    std::chrono::seconds quietAge{};
    std::chrono::seconds overYearAge{};

private:
    DiskScanSnapshot answer_;
};

class FakeScreenshotFinder final : public ScreenshotSurveyWorker {
public:
    explicit FakeScreenshotFinder(ScreenCaptureSurvey answer) : answer_(std::move(answer)) {}
    ScreenCaptureSurvey survey(const std::function<void(int)>& onProgress) override {
        for (int found : reports) onProgress(found);
        gate.wait();
        return answer_;
    }
    void cancel() override {
        cancelled = true;
        gate.open();
    }

    Gate gate;
    std::vector<int> reports;
    std::atomic<bool> cancelled = false;

private:
    ScreenCaptureSurvey answer_;
};

// The helper: records what it is asked and answers what the test set.
class FakeHelper final : public PrivilegedRemoving {
public:
    struct Call {
        std::vector<std::string> paths;
        PrivilegedRemoval::Target target;
    };
    QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> removeViaHelper(
        std::vector<std::string> paths, PrivilegedRemoval::Target target) override {
        calls.push_back({paths, target});
        co_return answer ? answer(paths) : std::nullopt;
    }

    std::function<std::optional<std::vector<PrivilegedRemovalResult>>(const std::vector<std::string>&)> answer;
    std::vector<Call> calls;
};

class FakeNotifications final : public UserNotifying {
public:
    void post(const QString& title, const QString& body, const QString& identifier) override {
        posted.push_back({title.toStdString(), body.toStdString(), identifier.toStdString()});
    }
    void requestAuthorization() override {}
    bool isAvailable() const override { return available; }

    struct Posted {
        std::string title, body, identifier;
    };
    std::vector<Posted> posted;
    bool available = true;
};

class FakeScanStore final : public ScanStoring {
public:
    ScanBook load() override {
        std::lock_guard lock(mutex);
        ++loads;
        return stored;
    }
    void save(const ScanBook& book) override {
        std::lock_guard lock(mutex);
        saves.push_back(book);
    }
    std::mutex mutex;
    ScanBook stored;
    std::vector<ScanBook> saves;
    int loads = 0;
};

inline DiskVolume volume(std::string id, VolumeRole role, VolumeStance stance = VolumeStance::scannable()) {
    DiskVolume disk;
    disk.id = id;
    disk.name = "Disk " + id;
    disk.mountPath = "/media/" + id;
    disk.role = role;
    disk.stance = std::move(stance);
    return disk;
}

// A disk service over a model of its own, a temporary home with its place
// table, and fakes for every worker and reader.
class DiskServiceFixture : public ::testing::Test, protected FixtureHome {
protected:
    DiskServiceFixture() {
        ensureApp();
        for (const char* key : {"vantry.protected", "vantry.reclog.baselineGB", "vantry.reclog.baselineDate",
                                "vantry.reclog.lastCued"}) {
            AppDefaults::store().remove(key);
        }
    }

    ~DiskServiceFixture() override { drain(); }

    // Ends the service and waits for every job it started; a fixture whose
    // members those jobs reach calls it before they go.
    void drain() {
        service.reset();
        // Nothing a test started may run on past it.
        for (const auto& scanner : scanners) scanner->gate.open();
        for (const auto& finder : finders) finder->gate.open();
        // Utility jobs waiting for a slot start only as others hand theirs back.
        EXPECT_TRUE(QTest::qWaitFor([] {
            auto& lane = BackgroundLane::shared();
            return lane.active() == 0 && lane.waiting() == 0;
        }, 20'000));
        BackgroundLane::shared().userInitiatedPool().waitForDone();
        BackgroundLane::shared().utilityPool().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    // The parts the tests start from; a test changes what it needs before `make`.
    DiskServiceParts& parts() {
        if (!parts_) {
            parts_.emplace();
            DiskServiceParts& p = *parts_;
            p.disk = &model.disk();
            p.diskScan = &model.diskScan();
            p.overview = &model.overview();
            p.settings = &model.settings();
            p.audit = std::make_shared<AuditLog>(folder / "audit/audit.jsonl");
            p.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
                toasts.push_back({text, style, std::move(icon)});
            };
            p.commands = runner;
            p.places = &places;
            p.tools = std::make_shared<ToolLocations>([](std::string_view) { return std::string(); });
            p.defaults = AppDefaults::storePointer();
            p.notifications = notifications;
            p.scans = scanStore;
            p.scanBookExecutor = [](std::function<void()> job) { job(); };
            p.loadHistory = [this] { return storedHistory; };
            p.appendHistory = [this](const CleanRecord& record) {
                storedHistory.push_back(record);
                return storedHistory;
            };
            p.listVolumes = [this] { return mounted; };
            // Nothing of the host's disks: a test that reads a volume says what it holds.
            p.readCapacity = [](const std::string&) { return std::optional<VolumeCapacityReading>(); };
            p.makeScanner = [this] {
                auto scanner = std::make_shared<FakeScanner>(nextSnapshot);
                scanner->reports = nextReports;
                scanners.push_back(scanner);
                return scanner;
            };
            p.makeScreenshotFinder = [this] {
                auto finder = std::make_shared<FakeScreenshotFinder>(nextScreenshots);
                finder->reports = nextScreenshotReports;
                finders.push_back(finder);
                return finder;
            };
            p.homeVolumeSpace = [] { return VolumeUsageGB{70, 100}; };
            p.developerFlag = [] { return false; };
            p.staleProjects = [](const std::vector<std::string>&, bool) { return std::optional<SmartFinding>(); };
            p.funnel = DisposalFunnel::Context::forPlaces(places);
            p.trashFolders = [this] { return std::vector<std::string>{home + "/.Trash"}; };
            p.measureTrash = [](const std::vector<std::string>&) { return std::optional<BenchFolder>(BenchFolder{}); };
            p.timings.categoryBatchGap = std::chrono::hours(1);
            p.timings.quietDaysSettle = std::chrono::milliseconds(20);
        }
        return *parts_;
    }

    DiskService& make() {
        if (!service) service = std::make_unique<DiskService>(parts());
        return *service;
    }

    DiskScanState& scan() { return model.diskScan(); }
    DiskState& disk() { return model.disk(); }

    static bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20'000); }
    // Lets queued work and finished background jobs land.
    static void settle() { QTest::qWait(50); }

    std::vector<AuditRecord> auditRecords() const {
        std::vector<AuditRecord> result;
        std::ifstream in(folder / "audit/audit.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (auto record = auditRecordFromJson(nlohmann::json::parse(line))) result.push_back(*record);
        }
        return result;
    }

    VantryModel model;
    std::shared_ptr<FakeCommandRunner> runner = std::make_shared<FakeCommandRunner>();
    std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>();
    std::shared_ptr<FakeScanStore> scanStore = std::make_shared<FakeScanStore>();
    std::vector<RecordedToast> toasts;

    std::vector<CleanRecord> storedHistory;
    std::vector<DiskVolume> mounted;
    DiskScanSnapshot nextSnapshot;
    std::vector<ScanProgress> nextReports;
    std::vector<std::shared_ptr<FakeScanner>> scanners;
    ScreenCaptureSurvey nextScreenshots;
    std::vector<int> nextScreenshotReports;
    std::vector<std::shared_ptr<FakeScreenshotFinder>> finders;

    std::optional<DiskServiceParts> parts_;
    std::unique_ptr<DiskService> service;
};

}  // namespace vantry::test
