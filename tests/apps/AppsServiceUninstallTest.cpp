#include "apps/AppLedgerStore.h"
#include "apps/UninstallFixtures.h"
#include "apps/AppsServiceTestSupport.h"
#include "base/services/BackgroundLane.h"
#include "platform/MainBundle.h"
#include "platform/Places.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace vantry {
namespace appsServiceUninstallTest {
namespace {

namespace fs = std::filesystem;
using test::AppsServiceHarness;

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::string writeFile(const std::string& path, std::size_t bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << std::string(bytes, 'x');
    return path;
}

// Holds a worker until the test lets it go.
class Latch {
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
    // For the test's own thread: false when it was not opened in time, so
    // a step that never comes fails the test instead of hanging it.
    bool opened() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

class FakeDockTiles final : public DockTileStoring {
public:
    std::vector<DockTileRef> pinnedTiles() override { return tiles; }
    DockTileRemoval removeTiles(const std::vector<DockTileTarget>& targets) override {
        std::lock_guard lock(mutex);
        removed.insert(removed.end(), targets.begin(), targets.end());
        return {static_cast<int>(targets.size()), static_cast<int>(targets.size()), 0, true};
    }
    std::vector<DockTileRef> tiles;
    std::vector<DockTileTarget> removed;
    std::mutex mutex;
};

// The apps service with the machine's funnel over the sandbox's home (what
// goes lands in the sandbox's Trash), a quit the test controls, its own
// audit log and ledger, and counters for what the delegate would be told.
class AppsServiceUninstallTest : public ::testing::Test {
protected:
    AppsServiceUninstallTest() {
        tag = "vantry-batch-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        auto& parts = harness.parts;
        parts.removal = AppRemovalTools::standard(harness.commands, [this](const std::string& path, double) {
            if (path == holdQuitOf) {
                quitAsked.open();
                quitHeld.wait();
            }
            std::lock_guard lock(mutex);
            return !stubborn.contains(path);
        });
        parts.audit = audit;
        parts.ledger = ledger;
        parts.dockTiles = dock;
        parts.beginDestructiveBatch = [this] { ++began; };
        parts.endDestructiveBatch = [this] { ++ended; };
        parts.growTrashPrompt = [this](double gigabytes) { trashPromptGB += gigabytes; };
        parts.refreshDiskSpace = [this] { ++diskRefreshes; };
        parts.driveSpace = [] { return std::pair<std::int64_t, std::int64_t>{1'000'000'000, 400'000'000}; };
        parts.runningCopies = [](const std::string&) { return std::vector<ProcessToken>{}; };
        parts.helperEnabled = [] { return true; };
        parts.helperScreen = [](const std::vector<std::string>& paths, PrivilegedRemoval::Target) {
            return PrivilegedRemoval::Verdict{paths, {}};
        };
        parts.removeAsPrivileged = [this](std::vector<std::string> paths, PrivilegedRemoval::Target, bool)
            -> QCoro::Task<std::optional<std::vector<PrivilegedRemovalResult>>> {
            helperAsked.insert(helperAsked.end(), paths.begin(), paths.end());
            std::vector<PrivilegedRemovalResult> answer;
            for (const auto& path : paths) answer.push_back({path, helperRemoves, std::nullopt, std::nullopt});
            co_return answer;
        };
    }
    ~AppsServiceUninstallTest() override {
        quitHeld.open();
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
        BackgroundLane::shared().userInitiatedPool().waitForDone();
        BackgroundLane::shared().utilityPool().waitForDone();
        for (const auto& path : made) fs::remove_all(path);
        const std::string trash = home() + "/.local/share/Trash/files";
        if (exists(trash)) {
            for (const auto& entry : fs::directory_iterator(trash)) {
                if (entry.path().filename().string().find(tag) != std::string::npos) fs::remove_all(entry.path());
            }
        }
    }

    static std::string home() { return Places::current().home(); }
    InstalledApp bundle(const std::string& name, std::size_t bytes = 4096) {
        const std::string path = home() + "/Applications/" + tag + "-" + name + ".app";
        writeFile(path + "/Contents/MacOS/tool", bytes);
        made.push_back(path);
        auto app = test::installedApp(path, static_cast<std::int64_t>(bytes));
        app.name = name;
        app.bundleId = "org.example." + name;
        return app;
    }
    std::string file(const std::string& relative, const std::string& name, std::size_t bytes = 1000) {
        const std::string path = home() + "/" + relative + "/" + tag + "-" + name;
        made.push_back(path);
        return writeFile(path, bytes);
    }
    void footprint(const InstalledApp& app, std::vector<AttributedPath> paths) {
        AppFootprint found;
        found.bundlePath = app.bundlePath;
        found.paths = std::move(paths);
        harness.apps.setFootprint(app.id, std::move(found));
    }
    std::vector<std::string> auditLines() const {
        std::vector<std::string> lines;
        std::ifstream in(audit->path());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool batchOver() { return harness.waitFor([&] { return !harness.apps.uninstallRun().isRunning; }); }

    static inline std::atomic<int> counter = 0;
    test::TempFolder temp;
    AppsServiceHarness harness{temp};
    std::string tag;
    std::vector<std::string> made;
    std::shared_ptr<AuditLog> audit = std::make_shared<AuditLog>(temp / "audit/audit.jsonl");
    std::shared_ptr<AppLedgerStore> ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
    std::shared_ptr<FakeDockTiles> dock = std::make_shared<FakeDockTiles>();
    std::mutex mutex;
    std::set<std::string> stubborn;  // apps that never quit
    std::string holdQuitOf;
    Latch quitAsked;
    Latch quitHeld;
    bool helperRemoves = true;
    std::vector<std::string> helperAsked;
    int began = 0;
    int ended = 0;
    int diskRefreshes = 0;
    double trashPromptGB = 0;
};

TEST_F(AppsServiceUninstallTest, ABatchTakesEachAppWithItsChosenLeftoversAndSaysHowItWent) {
    const auto kept = bundle("Kept");
    const auto tiny = bundle("Tiny", 8192);
    const auto stays = bundle("Stays");
    const auto cache = file(".cache", "tiny-cache", 2000);
    const auto unchosen = file(".config", "tiny-settings", 500);
    stubborn.insert(stays.bundlePath);
    footprint(tiny, {test::attributed(cache, 2000, AttributionEvidence::bundleIDAnchored),
                     test::attributed(unchosen, 500, AttributionEvidence::bundleIDAnchored)});
    harness.apps.setInstalled({kept, tiny, stays});
    harness.apps.setPinnedDockTiles({{tiny.bundleId, std::nullopt, std::nullopt},
                                     {stays.bundleId, std::nullopt, std::nullopt}});
    AppLedgerRecord remembered;
    remembered.bundlePath = tiny.bundlePath;
    remembered.identity.displayName = "Tiny";
    ledger->upsert({remembered});

    // A departed app: only its leftovers remain.
    const auto leftover = file(".local/share", "gone-data", 700);
    auto gone = test::installedApp(home() + "/Applications/" + tag + "-Gone.app");
    gone.name = "Gone";
    gone.bundleId = "org.example.Gone";

    int completions = 0;
    harness.service().uninstallBatch({tiny, stays, gone}, {{tiny.id, {tiny.bundlePath, cache}}, {gone.id, {leftover}}},
                                     false, {gone.id}, [&] { ++completions; });
    EXPECT_TRUE(harness.apps.uninstallRun().isRunning);
    EXPECT_EQ(harness.apps.busy().size(), 3u);
    EXPECT_EQ(harness.apps.uninstallRun().plannedByApp.at(tiny.id), 8192 + 2000);
    ASSERT_TRUE(batchOver());

    const auto& run = harness.apps.uninstallRun();
    EXPECT_EQ(run.stages.at(tiny.id), UninstallStage::done("Moved to the Trash · 1 related file"));
    EXPECT_EQ(run.stages.at(stays.id), UninstallStage::failed("Stays is still open. Quit it and try again."));
    EXPECT_EQ(run.stages.at(gone.id), UninstallStage::done("Moved to the Trash · 1 related file"));
    EXPECT_EQ(run.goneFiles, 2);
    EXPECT_GE(run.freedBytes, 8192 + 2000 + 700);
    EXPECT_EQ(run.measuredFreeBytes, 400'000'000);
    EXPECT_FALSE(exists(tiny.bundlePath));
    EXPECT_FALSE(exists(cache));
    EXPECT_TRUE(exists(unchosen)) << "only what stayed ticked goes";
    EXPECT_TRUE(exists(stays.bundlePath));
    EXPECT_FALSE(exists(leftover));

    // The removed app leaves the list, its footprint and the ledger; the dock
    // loses only the tile of the app that went.
    std::vector<std::string> listed;
    for (const auto& app : harness.apps.installed()) listed.push_back(app.id);
    EXPECT_EQ(listed, (std::vector<std::string>{kept.id, stays.id}));
    EXPECT_FALSE(harness.apps.footprints().contains(tiny.id));
    EXPECT_TRUE(harness.waitFor([&] { return ledger->records().empty(); }));
    ASSERT_EQ(dock->removed.size(), 1u);
    EXPECT_EQ(dock->removed[0].bundlePath, tiny.bundlePath);
    EXPECT_EQ(run.dock.written, 1);

    // One audit record per app; the Trash prompt grows by what went there.
    const auto lines = auditLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Tiny"), std::string::npos);
    EXPECT_NE(lines[1].find("is still open"), std::string::npos);
    EXPECT_NE(lines[2].find("leftovers"), std::string::npos);
    EXPECT_GT(trashPromptGB, 0);

    EXPECT_TRUE(harness.apps.busy().empty());
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(diskRefreshes, 1);
    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(harness.toasts.empty());
    EXPECT_EQ(harness.toasts.back().text.substr(0, 12), "Removed 2 of");
    EXPECT_NE(harness.toasts.back().text.find("1 still needs attention."), std::string::npos);
    EXPECT_EQ(harness.toasts.back().style, ToastStyle::error);
    EXPECT_FALSE(run.blockedByAppManagement);

    // The failed app, tried again once it quits, joins the run's totals.
    {
        std::lock_guard lock(mutex);
        stubborn.clear();
    }
    const std::int64_t before = run.freedBytes;
    // Seen through the state's news: a loaded machine may finish the retry
    // before the call returns.
    bool retryRan = false;
    QObject watching;  // the connection goes before the flag
    QObject::connect(&harness.apps, &AppsState::uninstallRunChanged, &watching,
                     [&] { retryRan = retryRan || harness.apps.uninstallRun().isRunning; });
    harness.service().retryUninstall({stays}, {}, false, {});
    ASSERT_TRUE(batchOver());
    EXPECT_TRUE(retryRan);
    EXPECT_EQ(harness.apps.uninstallRun().stages.at(stays.id), UninstallStage::done("Moved to the Trash"));
    EXPECT_GT(harness.apps.uninstallRun().freedBytes, before);
    EXPECT_EQ(harness.apps.uninstallRun().failedCount(), 0);
    EXPECT_EQ(began, 2);
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(auditLines().size(), 4u);

    harness.service().dismissUninstallRun();
    EXPECT_EQ(harness.apps.uninstallRun(), UninstallRun{});
}

// A ticked leftover folder moved away after the look, and the user's
// thesis moved into its place: the uninstall takes the object the look
// read or nothing, so the thesis stays and the leftover is said refused.
TEST_F(AppsServiceUninstallTest, ALeftoverSwappedSinceTheLookIsRefusedAndWhatTookItsPlaceStays) {
    const auto tiny = bundle("Tiny", 8192);
    const auto settings = file(".config", "tiny-settings/settings.ini", 500);
    const std::string folder = fs::path(settings).parent_path().string();
    auto looked = test::attributed(folder, 500, AttributionEvidence::bundleIDAnchored);
    looked.identity = FileIdentity::read(folder);
    footprint(tiny, {looked});
    harness.apps.setInstalled({tiny});

    const std::string thesis = home() + "/Documents/" + tag + "-thesis";
    writeFile(thesis + "/ch1.tex", 700);
    made.push_back(folder + ".aside");
    ASSERT_EQ(::rename(folder.c_str(), (folder + ".aside").c_str()), 0);
    ASSERT_EQ(::rename(thesis.c_str(), folder.c_str()), 0);

    harness.service().uninstallBatch({tiny}, {{tiny.id, {tiny.bundlePath, folder}}}, false, {}, {});
    ASSERT_TRUE(batchOver());
    EXPECT_FALSE(exists(tiny.bundlePath));
    EXPECT_TRUE(exists(folder + "/ch1.tex")) << "the folder that took the leftover's place stays";
    EXPECT_TRUE(exists(folder + ".aside/settings.ini"));
    EXPECT_EQ(harness.apps.uninstallRun().goneFiles, 0);
}

TEST_F(AppsServiceUninstallTest, AStopWaitsForTheAppInProgressAndTheRestNeverStart) {
    const auto first = bundle("First");
    const auto second = bundle("Second");
    const auto third = bundle("Third");
    harness.apps.setInstalled({first, second, third});
    holdQuitOf = second.bundlePath;

    harness.service().uninstallBatch({first, second, third}, {}, false, {}, {});
    ASSERT_TRUE(harness.waitFor([&] { return harness.apps.uninstallRun().workingAppID() == second.id; }));
    ASSERT_TRUE(quitAsked.opened()) << "the quit was asked";
    harness.service().requestUninstallStop();
    harness.service().dismissUninstallRun();  // not while it runs
    EXPECT_TRUE(harness.apps.uninstallRun().stopRequested);
    quitHeld.open();
    ASSERT_TRUE(batchOver());

    const auto& run = harness.apps.uninstallRun();
    EXPECT_EQ(run.stages.at(first.id).kind, UninstallStage::Kind::done);
    EXPECT_EQ(run.stages.at(second.id).kind, UninstallStage::Kind::done) << "the app in progress is carried through";
    EXPECT_EQ(run.stages.at(third.id), UninstallStage::failed(UninstallRun::kStoppedBeforeThisOne));
    EXPECT_TRUE(exists(third.bundlePath));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(auditLines().size(), 2u);

    // A stop with nothing running changes nothing.
    harness.service().requestUninstallStop();
    EXPECT_FALSE(harness.apps.uninstallRun().isRunning);
}

TEST_F(AppsServiceUninstallTest, ABatchThatCannotStartOnlyCallsItsCompletion) {
    auto self = bundle("Self");
    self.bundleId = MainBundle::bundleIdentifier();
    int completions = 0;
    harness.service().uninstallBatch({self}, {}, false, {}, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(harness.apps.uninstallRun(), UninstallRun{});
    EXPECT_TRUE(exists(self.bundlePath));

    const auto one = bundle("One");
    holdQuitOf = one.bundlePath;
    harness.service().uninstallBatch({one}, {}, false, {}, {});
    ASSERT_TRUE(quitAsked.opened()) << "the quit was asked";
    const auto running = harness.apps.uninstallRun();
    harness.service().uninstallBatch({bundle("Two")}, {}, false, {}, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(harness.apps.uninstallRun(), running);
    quitHeld.open();
    ASSERT_TRUE(batchOver());
    EXPECT_EQ(began, 1);
}

TEST_F(AppsServiceUninstallTest, RootOwnedPiecesGoToTheHelperOnlyWhenTheBundleWent) {
    harness.power.setHelperReachable(true);
    const auto tiny = bundle("Tiny");
    const auto stays = bundle("Stays");
    stubborn.insert(stays.bundlePath);
    footprint(tiny, {test::attributed("/var/lib/" + tag + "-tiny", 3000, AttributionEvidence::bundleIDAnchored, true)});
    footprint(stays, {test::attributed("/var/lib/" + tag + "-stays", 10, AttributionEvidence::bundleIDAnchored, true)});
    harness.apps.setInstalled({tiny, stays});
    harness.service().uninstallBatch({tiny, stays},
                                     {{tiny.id, {"/var/lib/" + tag + "-tiny"}}, {stays.id, {"/var/lib/" + tag + "-stays"}}},
                                     false, {}, {});
    ASSERT_TRUE(batchOver());
    EXPECT_EQ(helperAsked, std::vector<std::string>{"/var/lib/" + tag + "-tiny"});
    EXPECT_TRUE(harness.apps.uninstallRun().usedTheHelper);
    EXPECT_EQ(harness.apps.uninstallRun().goneFiles, 1);
}

// A bundle the system will not let Vantry move gets one try through the
// helper; no App Management mark is ever set for it.
TEST_F(AppsServiceUninstallTest, ABundleRefusedByTheSystemIsTriedOnceThroughTheHelper) {
    harness.power.setHelperReachable(true);
    const auto guarded = bundle("Guarded", 4096);
    auto& removal = *harness.parts.removal;
    removal.dispose = [bundlePath = guarded.bundlePath](const DisposalFunnel::Request& request) {
        if (request.path != bundlePath) return DisposalFunnel::dispose(request);
        DisposalFunnel::Disposal refused;
        refused.outcome = DisposalFunnel::Failed{FileWriteError::fromErrno(EPERM, bundlePath)};
        return refused;
    };
    harness.apps.setInstalled({guarded});
    for (bool helperTakesIt : {false, true}) {
        helperRemoves = helperTakesIt;
        helperAsked.clear();
        harness.service().uninstallBatch({guarded}, {}, false, {}, {});
        ASSERT_TRUE(batchOver());
        const auto& run = harness.apps.uninstallRun();
        EXPECT_EQ(helperAsked, std::vector<std::string>{guarded.bundlePath});
        EXPECT_FALSE(run.blockedByAppManagement);
        if (helperTakesIt) {
            // The helper deletes for good; it never moves to a Trash.
            EXPECT_EQ(run.stages.at(guarded.id), UninstallStage::done("Deleted"));
            EXPECT_EQ(run.freedBytes, 4096);
            EXPECT_EQ(run.departed.goneBytes, 4096);
            EXPECT_EQ(run.appsDeleted, 1);
        } else {
            EXPECT_EQ(run.stages.at(guarded.id), UninstallStage::failed("Vantry doesn't have permission"));
            EXPECT_EQ(harness.toasts.back().text, "Nothing was removed — see the list for why.");
        }
    }
}

TEST_F(AppsServiceUninstallTest, RemovingFromTheProfile) {
    const auto tiny = bundle("Tiny", 8192);
    const auto cache = file(".cache", "tiny-cache", 2000);
    test::TempFolder elsewhere;
    const std::string stranger = elsewhere.write("keep.txt", "keep");
    harness.apps.setInstalled({tiny});

    // Only empty paths: nothing happens at all.
    harness.service().removeItems({"", ""}, tiny);
    EXPECT_TRUE(harness.apps.busy().empty());

    harness.service().removeItems({tiny.bundlePath, cache, stranger}, tiny);
    EXPECT_EQ(harness.apps.busy().at(tiny.id), "Removing");
    ASSERT_TRUE(harness.waitFor([&] { return harness.apps.busy().empty(); }));
    ASSERT_EQ(harness.toasts.size(), 1u);
    // Both lie in the Trash, as the funnel read them back.
    EXPECT_TRUE(harness.toasts[0].text.starts_with("Moved ")) << harness.toasts[0].text;
    EXPECT_TRUE(harness.toasts[0].text.ends_with(" to the Trash")) << harness.toasts[0].text;
    EXPECT_EQ(harness.toasts[0].style, ToastStyle::success);
    EXPECT_TRUE(harness.apps.installed().empty());
    EXPECT_TRUE(exists(stranger));
    const auto lines = auditLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("1 item refused by the safety guard: " + stranger + " (outside-cleanup-scope)"),
              std::string::npos);
    EXPECT_GT(trashPromptGB, 0);

    // An app that will not quit keeps everything, its files too.
    const auto stays = bundle("Stays");
    const auto settings = file(".config", "stays", 100);
    stubborn.insert(stays.bundlePath);
    harness.service().removeItems({stays.bundlePath, settings}, stays);
    ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() == 2; }));
    EXPECT_EQ(harness.toasts[1].text, "Stays is still running and didn't quit — it may have unsaved changes. Quit it, "
                                      "then Remove again. Nothing was deleted.");
    EXPECT_TRUE(exists(settings));

    // A root-owned file with the helper off stays, and the toast says why.
    footprint(stays, {test::attributed("/var/lib/" + tag, 10, AttributionEvidence::bundleIDAnchored, true)});
    harness.service().removeItems({"/var/lib/" + tag}, stays);
    ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() == 3; }));
    EXPECT_EQ(harness.toasts[2].style, ToastStyle::error);
    EXPECT_TRUE(helperAsked.empty());
}

TEST_F(AppsServiceUninstallTest, ForgettingEndsARunningScanAndTheNextLookScansAgain) {
    std::atomic<int> scans = 0;
    Latch listing;
    harness.parts.scanInstalledApps = [&] {
        ++scans;
        listing.wait();
        return std::vector<InstalledApp>{test::installedApp("/Applications/A.app")};
    };
    auto& phases = harness.parts.phases;
    phases.bundleSizes = [](std::vector<InstalledApp> apps) { return apps; };
    phases.associatedSizes = [](std::vector<InstalledApp> apps) { return apps; };
    phases.developers = [](const std::vector<InstalledApp>&) { return std::map<std::string, std::string>{}; };
    phases.caskManifests = [] { return std::vector<CaskManifest>{}; };
    auto& service = harness.service();

    service.forget({});
    service.refresh();
    EXPECT_TRUE(harness.apps.scanning());
    service.refresh();  // one at a time
    service.forget({"/Applications/B.app"});
    EXPECT_FALSE(harness.apps.scanning());
    listing.open();
    ASSERT_TRUE(harness.waitFor([&] { return scans == 1; }));
    QTest::qWait(50);
    EXPECT_TRUE(harness.apps.installed().empty()) << "a forgotten scan publishes nothing";

    service.refreshIfStale();
    ASSERT_TRUE(harness.waitFor([&] { return !harness.apps.scanning() && !harness.apps.installed().empty(); }));
    EXPECT_EQ(scans, 2);
    service.refreshIfStale();
    EXPECT_FALSE(harness.apps.scanning()) << "a fresh list is not scanned again";
    service.refreshIfStale(std::chrono::system_clock::now() + std::chrono::seconds(120));
    EXPECT_TRUE(harness.apps.scanning());
    ASSERT_TRUE(harness.waitFor([&] { return !harness.apps.scanning(); }));
    EXPECT_EQ(scans, 3);
}

}  // namespace
}  // namespace appsServiceUninstallTest
}  // namespace vantry

namespace vantry {
namespace appsServiceUninstallTest {
namespace {

// A process that runs `script` through the shell, in a group of its own,
// until it ends or is killed.
pid_t startScript(const char* script) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);  // its own group, so whatever it starts goes with it
        ::execl("/bin/sh", "sh", "-c", script, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

TEST(AppsServiceQuitTest, ARunningCopyIsAskedToCloseThenSignalledPolitely) {
    struct Case {
        const char* script;
        bool quits;
    };
    const std::vector<Case> cases = {
        {"exec sleep 30", true},
        {"trap '' TERM; sleep 30 & wait; sleep 30", false},  // ignores the polite signal
    };
    for (const auto& test : cases) {
        const pid_t pid = startScript(test.script);
        ASSERT_GT(pid, 0);
        QTest::qWait(100);
        const auto token = currentProcessToken(pid);
        ASSERT_TRUE(token);
        bool reaped = false;
        auto copies = [&](const std::string& path) {
            EXPECT_EQ(path, "/Applications/Tiny.app");
            if (!reaped && ::waitpid(pid, nullptr, WNOHANG) == pid) reaped = true;
            return reaped ? std::vector<ProcessToken>{} : std::vector<ProcessToken>{*token};
        };
        std::vector<std::int32_t> closed;
        auto close = [&](const std::vector<std::int32_t>& pids) { closed = pids; };
        const bool gone = AppsService::quitAndWait(copies, close, "/Applications/Tiny.app", 1.0,
                                                   std::chrono::milliseconds(20));
        EXPECT_EQ(gone, test.quits) << test.script;
        EXPECT_EQ(closed, std::vector<std::int32_t>{pid}) << "its windows are asked to close first";
        if (!reaped) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // Nothing running: true at once, nothing asked.
    bool asked = false;
    EXPECT_TRUE(AppsService::quitAndWait([](const std::string&) { return std::vector<ProcessToken>{}; },
                                         [&](const std::vector<std::int32_t>&) { asked = true; }, "/x.app", 5,
                                         std::chrono::milliseconds(20)));
    EXPECT_FALSE(asked);
}

}  // namespace
}  // namespace appsServiceUninstallTest
}  // namespace vantry
