#include "CleanFindings.h"

#include "clean/CleanFindingDedup.h"
#include "clean/CleanFleet.h"
#include "clean/CleanScanner.h"
#include "clean/ContainerCachesDetector.h"
#include "files/ScanBeacon.h"
#include "platform/Log.h"
#include "support/SleepingChild.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace vantry {
namespace cleanScannerTest {
namespace {

using namespace std::chrono_literals;
using enum CleanTarget;
using Body = std::function<CleanDetection(const CleanScanContext&, std::stop_token)>;

class FakeDetector final : public CleanDetecting {
public:
    FakeDetector(CleanTarget target, Body body, bool coversFully = true)
        : target_(target), body_(std::move(body)), coversFully_(coversFully) {}
    CleanTarget target() const override { return target_; }
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override {
        ++calls;
        return body_(context, stop);
    }
    bool coversFully(const CleanScanContext&) const override { return coversFully_; }

    mutable std::atomic<int> calls = 0;

private:
    CleanTarget target_;
    Body body_;
    bool coversFully_;
};

using test::itemFinding;

Body returning(std::vector<CleanFinding> findings) {
    return [findings](const CleanScanContext&, std::stop_token) -> CleanDetection { return findings; };
}

std::shared_ptr<FakeDetector> fake(CleanTarget target, Body body = returning({}), bool coversFully = true) {
    return std::make_shared<FakeDetector>(target, std::move(body), coversFully);
}

// Waits (generously, so load never fails a test) until `ready` holds.
bool waitFor(const std::function<bool()>& ready, std::chrono::seconds limit = 20s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

struct Recorder {
    std::mutex mutex;
    std::vector<CleanScanProgress> reports;
    std::optional<std::map<CleanTarget, double>> recorded;

    CleanScanner::Progress progress() {
        return [this](const CleanScanProgress& report) {
            std::lock_guard lock(mutex);
            reports.push_back(report);
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return reports.size();
    }
};

class CleanScannerTest : public ::testing::Test {
protected:
    CleanScanner scanner(int processors = 8, ScanDurationEstimate durations = {}) {
        auto environment = CleanScanner::Environment::system();
        environment.processorCount = [processors] { return processors; };
        return CleanScanner([durations] { return durations; },
                            [this](const std::map<CleanTarget, double>& seconds) { recorder.recorded = seconds; },
                            environment);
    }

    CleanScanContext context() {
        CleanScanContext value;
        value.homeDirectory = ann;
        value.hasFullDiskAccess = true;
        value.hasPrivilegedHelper = true;
        value.now = std::chrono::system_clock::now();
        return value;
    }

    Recorder recorder;
    // A made-up home under a system root of the test's own: what the scan
    // looks at around it is never this machine's.
    test::TempFolder temp;
    test::ScopedSystemRoot root{temp.mkdir("root")};
    std::string ann = temp.mkdir("root/home/ann");
};

TEST(CleanScannerWidthTest, FollowsTheProcessorCount) {
    const std::vector<std::pair<int, int>> cases{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {6, 3}, {8, 4}, {12, 6}, {64, 6}};
    for (auto [processors, width] : cases) EXPECT_EQ(CleanScanner::width(processors), width) << processors;
}

TEST_F(CleanScannerTest, AnEmptyFleetFinishesWithNothingAndRecordsNothing) {
    auto snapshot = scanner().scan({}, context(), recorder.progress());
    EXPECT_TRUE(snapshot.findings.empty());
    EXPECT_TRUE(snapshot.lockedTargets.empty());
    EXPECT_TRUE(snapshot.incompleteTargets.empty());
    EXPECT_TRUE(snapshot.partialCoverage.empty());
    ASSERT_TRUE(recorder.recorded.has_value());
    EXPECT_TRUE(recorder.recorded->empty());
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(CleanScannerTest, TargetsTheContextCannotReachAreLockedAndNeverCalled) {
    // The standard fleet's targets, in its order.
    CleanDetectorFleet fleet;
    std::vector<std::shared_ptr<FakeDetector>> fakes;
    for (const auto& detector : CleanFleet::standard()) {
        fakes.push_back(fake(detector->target(), returning({itemFinding(detector->target(), ann + "/" +
                                                                        std::string(rawValue(detector->target())))})));
        fleet.push_back(fakes.back());
    }
    auto bare = context();
    bare.hasFullDiskAccess = false;
    bare.hasPrivilegedHelper = false;
    auto snapshot = scanner().scan(fleet, bare, recorder.progress());

    EXPECT_EQ(snapshot.lockedTargets, (std::vector<CleanTarget>{trash, safariCache, mailAttachmentCopies,
                                                                 messagesPreviewCaches, iosDeviceBackups, systemCaches,
                                                                 systemLogs, gpuShaderCaches}));
    for (const auto& detector : fakes) {
        bool locked = CleanScanner::isLocked(detector->target(), bare);
        EXPECT_EQ(detector->calls.load(), locked ? 0 : 1) << rawValue(detector->target());
    }
    EXPECT_TRUE(snapshot.incompleteTargets.empty());
    EXPECT_EQ(snapshot.findings.size(), fleet.size() - snapshot.lockedTargets.size());
}

TEST_F(CleanScannerTest, AFleetOfOnlyLockedTargetsStartsNothingAndPublishesNothing) {
    auto detector = fake(trash, returning({itemFinding(trash, ann + "/.Trash/a")}));
    auto bare = context();
    bare.hasFullDiskAccess = false;
    auto snapshot = scanner().scan({detector}, bare, recorder.progress());
    EXPECT_EQ(detector->calls.load(), 0);
    EXPECT_EQ(snapshot.lockedTargets, std::vector<CleanTarget>{trash});
    EXPECT_TRUE(snapshot.findings.empty());
    EXPECT_TRUE(snapshot.incompleteTargets.empty());
    EXPECT_EQ(recorder.count(), 0u);
}

TEST_F(CleanScannerTest, AFailedDetectorIsIncompleteAndTheOthersStillCount) {
    auto failing = fake(appLogs, [this](const CleanScanContext&, std::stop_token) -> CleanDetection {
        return std::unexpected(CleanDetectorError::listingFailed(ann + "/Library/Logs"));
    });
    auto throwing = fake(crashReports, [](const CleanScanContext&, std::stop_token) -> CleanDetection {
        throw std::runtime_error("broken");
    });
    auto fine = fake(appCaches, returning({itemFinding(appCaches, ann + "/Library/Caches/x")}));
    Log::clearRecent();
    auto snapshot = scanner().scan({fine, failing, throwing}, context(), recorder.progress());
    auto lines = Log::recent();
    auto logged = [&](const std::string& start) {
        return std::any_of(lines.begin(), lines.end(), [&](const LogRecord& line) {
            return line.category == "clean" && line.level == LogLevel::error && line.message.starts_with(start);
        });
    };
    EXPECT_TRUE(logged("detector appLogs failed: A folder could not be read."));
    EXPECT_TRUE(logged("detector crashReports failed:"));
    for (const auto& line : lines) EXPECT_EQ(line.message.find(ann), std::string::npos) << "paths stay private";

    EXPECT_EQ(snapshot.incompleteTargets, (std::vector<CleanTarget>{appLogs, crashReports}));
    ASSERT_EQ(snapshot.findings.size(), 1u);
    EXPECT_EQ(snapshot.findings[0].path, ann + "/Library/Caches/x");
    ASSERT_TRUE(recorder.recorded.has_value());
    EXPECT_TRUE(recorder.recorded->contains(appCaches));
    EXPECT_FALSE(recorder.recorded->contains(appLogs));
    EXPECT_FALSE(recorder.recorded->contains(crashReports));
}

TEST_F(CleanScannerTest, ACancellationFromOneDetectorStopsTheWholeLook) {
    auto fine = fake(appCaches, returning({itemFinding(appCaches, ann + "/Library/Caches/x")}));
    auto cancelling = fake(appLogs, [](const CleanScanContext&, std::stop_token) -> CleanDetection {
        return std::unexpected(CleanDetectorError::cancelled());
    });
    auto snapshot = scanner().scan({fine, cancelling}, context(), recorder.progress());
    EXPECT_TRUE(snapshot.findings.empty());
    EXPECT_EQ(snapshot.incompleteTargets, (std::vector<CleanTarget>{appCaches, appLogs}));
    EXPECT_FALSE(recorder.recorded.has_value());
}

TEST_F(CleanScannerTest, AStoppedLookShowsNothingAndStillStartsEveryDetector) {
    // Made apart: inlined in this long body, g++ 12 takes the source's own
    // constructor for a read of the source before it is made.
    std::stop_source stopper = [] { return std::stop_source(); }();
    std::atomic<bool> firstDone = false;
    auto fine = fake(appCaches, [&](const CleanScanContext&, std::stop_token) -> CleanDetection {
        firstDone = true;
        return std::vector<CleanFinding>{itemFinding(appCaches, ann + "/Library/Caches/x")};
    });
    auto waiting = fake(appLogs, [&](const CleanScanContext&, std::stop_token stop) -> CleanDetection {
        waitFor([&] { return firstDone.load(); });
        stopper.request_stop();
        waitFor([&] { return stop.stop_requested(); });
        return std::unexpected(CleanDetectorError::cancelled());
    });
    std::vector<std::shared_ptr<FakeDetector>> later;
    CleanDetectorFleet fleet{fine, waiting};
    for (auto target : {crashReports, savedWindowStates, thumbnailCaches}) {
        later.push_back(fake(target, [](const CleanScanContext&, std::stop_token stop) -> CleanDetection {
            if (stop.stop_requested()) return std::unexpected(CleanDetectorError::cancelled());
            return std::vector<CleanFinding>{};
        }));
        fleet.push_back(later.back());
    }
    auto snapshot = scanner(2).scan(fleet, context(), recorder.progress(), stopper.get_token());

    EXPECT_TRUE(snapshot.findings.empty());
    EXPECT_EQ(snapshot.incompleteTargets,
              (std::vector<CleanTarget>{appCaches, appLogs, crashReports, savedWindowStates, thumbnailCaches}));
    EXPECT_TRUE(snapshot.partialCoverage.empty());
    EXPECT_FALSE(recorder.recorded.has_value());
    for (const auto& detector : later) EXPECT_EQ(detector->calls.load(), 1);
}

TEST_F(CleanScannerTest, KeptPathsAndWhatLiesBelowThemNeverReachTheSnapshot) {
    auto detector = fake(appCaches, returning({itemFinding(appCaches, ann + "/Library/Caches/kept"),
                                              itemFinding(appCaches, ann + "/Library/Caches/kept/inner"),
                                              itemFinding(appCaches, ann + "/Library/Caches/kept-too"),
                                              itemFinding(appCaches, ann + "/Library/Caches/other")}));
    auto withKeepList = context();
    withKeepList.keepList.paths = {ann + "/Library/Caches/kept"};
    auto snapshot = scanner().scan({detector}, withKeepList, recorder.progress());
    std::vector<std::string> paths;
    for (const auto& item : snapshot.findings) paths.push_back(item.path);
    EXPECT_EQ(paths, (std::vector<std::string>{ann + "/Library/Caches/kept-too", ann + "/Library/Caches/other"}));
}

// Nothing is offered that could not go: whatever a detector found, a path
// the removal funnel refuses (structure, always protected) is dropped once,
// for every detector, and the log says which detector offered it.
TEST_F(CleanScannerTest, WhatTheRemovalFunnelWouldRefuseIsNeverOffered) {
    test::TempFolder folder;
    const std::string home = folder.mkdir("homes/ada");
    for (const char* relative : {".ssh/id_ed25519", ".cache/app/blob", ".local/share/Trash/files/old.txt",
                                 "Documents/report.pdf", ".local/share/keyrings/login.keyring"}) {
        folder.write(std::string("homes/ada/") + relative, "x");
    }
    Places::Sources sources;
    sources.home = home;
    sources.systemRoot = temp / "root";
    sources.uid = ::getuid();
    auto withHome = context();
    withHome.homeDirectory = home;
    withHome.places = std::make_shared<const Places>(sources);
    const std::vector<std::string> refused{home + "/.ssh/id_ed25519",
                                           home + "/.ssh",
                                           home + "/.cache",
                                           home + "/Documents",
                                           home + "/.local/share/Trash/files",
                                           home + "/.local/share/keyrings",
                                           // a document is no cache of an app's
                                           home + "/Documents/report.pdf"};
    const std::vector<std::string> kept{home + "/.cache/app", home + "/.local/share/Trash/files/old.txt"};
    std::vector<CleanFinding> offered;
    for (const auto& path : refused) offered.push_back(itemFinding(appCaches, path));
    for (const auto& path : kept) offered.push_back(itemFinding(appCaches, path));
    Log::clearRecent();
    auto snapshot = scanner().scan({fake(appCaches, returning(offered)),
                                    fake(systemCaches, returning({itemFinding(systemCaches, "/etc/ssl/x"),
                                                                  itemFinding(systemCaches, "/var/cache/app")})),
                                    fake(purgeableSpace, returning({itemFinding(purgeableSpace, "/srv")}))},
                                   withHome, recorder.progress());
    std::vector<std::string> paths;
    for (const auto& each : snapshot.findings) paths.push_back(each.path);
    std::vector<std::string> expected = kept;
    expected.push_back("/var/cache/app");  // the helper's to remove: only the last line applies
    expected.push_back("/srv");            // shown, never removed
    EXPECT_EQ(paths, expected);
    std::size_t dropped = 0;
    for (const auto& line : Log::recent()) {
        if (line.message.find("which the removal funnel refuses; dropped") == std::string::npos) continue;
        ++dropped;
        EXPECT_TRUE(line.message.starts_with("detector appCaches") || line.message.starts_with("detector systemCaches"))
            << line.message;
    }
    EXPECT_EQ(dropped, refused.size() + 1);
}

// The "Your files" band looks inside the user folders by design: its
// findings there are offered as the files themselves, never through a link,
// while a cache detector's finding there is dropped.
TEST_F(CleanScannerTest, YourFilesFindingsInAUserFolderAreOfferedOnlyByTheirOwnSpelling) {
    test::TempFolder folder;
    const std::string home = folder.mkdir("homes/ada");
    const std::string old = folder.write("homes/ada/Downloads/old.iso", "iso");
    folder.mkdir("homes/ada/.cache");
    folder.symlink("homes/ada/.cache/dl", home + "/Downloads");
    Places::Sources sources;
    sources.home = home;
    sources.systemRoot = temp / "root";
    sources.uid = ::getuid();
    auto withHome = context();
    withHome.homeDirectory = home;
    withHome.places = std::make_shared<const Places>(sources);
    auto snapshot = scanner().scan({fake(largeOldFiles, returning({itemFinding(largeOldFiles, old),
                                                                   itemFinding(largeOldFiles, home + "/.cache/dl/old.iso")})),
                                    fake(appCaches, returning({itemFinding(appCaches, old)}))},
                                   withHome, recorder.progress());
    std::vector<std::pair<CleanTarget, std::string>> offered;
    for (const auto& each : snapshot.findings) offered.emplace_back(each.target, each.path);
    EXPECT_EQ(offered, (std::vector<std::pair<CleanTarget, std::string>>{{largeOldFiles, old}}));
}

TEST_F(CleanScannerTest, FindingsKeepFleetOrderWhateverOrderDetectorsFinishIn) {
    std::atomic<bool> thirdDone = false;
    auto first = fake(appCaches, [&](const CleanScanContext&, std::stop_token) -> CleanDetection {
        EXPECT_TRUE(waitFor([&] { return thirdDone.load(); }));
        return std::vector<CleanFinding>{itemFinding(appCaches, ann + "/a")};
    });
    auto second = fake(containerCaches, returning({itemFinding(containerCaches, ann + "/b")}));
    auto third = fake(appLogs, [&](const CleanScanContext&, std::stop_token) -> CleanDetection {
        thirdDone = true;
        return std::vector<CleanFinding>{itemFinding(appLogs, ann + "/c")};
    });
    auto snapshot = scanner(8).scan({first, second, third}, context(), recorder.progress());
    ASSERT_EQ(snapshot.findings.size(), 3u);
    EXPECT_EQ(snapshot.findings[0].path, ann + "/a");
    EXPECT_EQ(snapshot.findings[1].path, ann + "/b");
    EXPECT_EQ(snapshot.findings[2].path, ann + "/c");
}

TEST_F(CleanScannerTest, NeverRunsMoreDetectorsAtOnceThanTheWidth) {
    std::atomic<int> running = 0;
    std::atomic<int> most = 0;
    CleanDetectorFleet fleet;
    for (auto target : {appCaches, containerCaches, appLogs, crashReports, savedWindowStates, thumbnailCaches}) {
        fleet.push_back(fake(target, [&](const CleanScanContext&, std::stop_token) -> CleanDetection {
            int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {}
            // Two run side by side before either finishes; a scanner that ran
            // them one by one would never get here.
            EXPECT_TRUE(waitFor([&] { return most.load() >= 2; }));
            --running;
            return std::vector<CleanFinding>{};
        }));
    }
    auto snapshot = scanner(2).scan(fleet, context(), recorder.progress());
    EXPECT_EQ(most.load(), 2);
    EXPECT_TRUE(snapshot.incompleteTargets.empty());
}

TEST_F(CleanScannerTest, HeartbeatsReportWhileADetectorWorks) {
    const std::string home = context().homeDirectory;
    auto slow = fake(appCaches, [&](const CleanScanContext&, std::stop_token) -> CleanDetection {
        auto hand = ScanBeacon::currentHand();
        hand.beacon->note(home + "/Library/Caches/deep", std::string("blob"), 3, 5000, hand.lane);
        // The start published once; only heartbeats publish while this waits.
        EXPECT_TRUE(waitFor([&] { return recorder.count() >= 3; }));
        return std::vector<CleanFinding>{};
    });
    scanner().scan({slow}, context(), recorder.progress());
    std::lock_guard lock(recorder.mutex);
    ASSERT_GE(recorder.reports.size(), 3u);
    const auto& beat = recorder.reports[2];
    EXPECT_EQ(beat.currentTarget, appCaches);
    EXPECT_EQ(beat.currentFolder, "~/Library/Caches/deep");
    EXPECT_EQ(beat.currentFile, "blob");
    EXPECT_EQ(beat.currentCrumbs, (ScanCrumbs{"Caches", "deep"}));
    EXPECT_EQ(beat.openTargets, 1);
    EXPECT_EQ(beat.filesSeen, 3);
    EXPECT_EQ(beat.foundBytes, 5000);
}

TEST_F(CleanScannerTest, TheFractionNeverPassesTheCapBeforeTheLastDetectorAndNeverGoesBack) {
    ScanDurationEstimate::Durations recorded;
    for (auto target : {appCaches, containerCaches, appLogs, crashReports}) recorded[target] = 0.001;
    ScanDurationEstimate quick(recorded);
    CleanDetectorFleet fleet;
    for (auto target : {appCaches, containerCaches, appLogs, crashReports}) {
        fleet.push_back(fake(target, [](const CleanScanContext&, std::stop_token) -> CleanDetection {
            std::this_thread::sleep_for(20ms);
            return std::vector<CleanFinding>{};
        }));
    }
    scanner(2, quick).scan(fleet, context(), recorder.progress());
    std::lock_guard lock(recorder.mutex);
    ASSERT_FALSE(recorder.reports.empty());
    EXPECT_EQ(recorder.reports.front().openTargets, 1) << "the first report is the first start";
    double previous = 0;
    for (const auto& report : recorder.reports) {
        EXPECT_GE(report.scanFraction, previous);
        if (report.completedTargets < report.totalTargets) {
            EXPECT_LE(report.scanFraction, 0.97);
        }
        previous = report.scanFraction;
    }
    EXPECT_EQ(recorder.reports.back().completedTargets, 4);
    EXPECT_DOUBLE_EQ(recorder.reports.back().scanFraction, 1.0);
}

TEST_F(CleanScannerTest, OnlyDetectorsThatFinishedAndSawPartlyAreListedAsPartial) {
    auto partial = fake(crashReports, returning({}), false);
    auto failedPartial = fake(trash, [this](const CleanScanContext&, std::stop_token) -> CleanDetection {
        return std::unexpected(CleanDetectorError::listingFailed(ann + "/.Trash"));
    }, false);
    auto full = fake(appCaches);
    auto snapshot = scanner().scan({failedPartial, full, partial}, context(), recorder.progress());
    ASSERT_EQ(snapshot.partialCoverage.size(), 1u);
    EXPECT_EQ(snapshot.partialCoverage[0].target, crashReports);
    EXPECT_EQ(snapshot.incompleteTargets, std::vector<CleanTarget>{trash});
}

TEST(CleanScannerRunningTest, RunningAppBundlesAndProgramsByName) {
    test::TempFolder folder;
    folder.write("Apps/Foo.app/Contents/Info.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>CFBundleIdentifier</key><string>com.example.Foo</string></dict></plist>\n");
    folder.mkdir("Apps/Foo.app/Contents/MacOS");
    folder.mkdir("bin");
    std::filesystem::copy_file("/bin/sleep", folder / "Apps/Foo.app/Contents/MacOS/Foo");
    std::filesystem::copy_file("/bin/sleep", folder / "bin/vantry-sleeper");
    test::SleepingChild app(folder / "Apps/Foo.app/Contents/MacOS/Foo");
    test::SleepingChild program(folder / "bin/vantry-sleeper");
    auto running = CleanScanner::runningBundleIDs();
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->contains("com.example.Foo"));
    EXPECT_TRUE(running->contains("vantry-sleeper"));
    EXPECT_TRUE(running->contains("Foo"));
}

// A snap's programs rarely bear its name (the chromium snap runs "chrome"),
// so the snap a program runs from counts as running too.
TEST(CleanScannerRunningTest, ASnapRunsUnderItsOwnName) {
    test::TempFolder root;
    root.mkdir("snap/chromium/2890/usr/lib/chromium-browser");
    std::filesystem::copy_file("/bin/sleep", root / "snap/chromium/2890/usr/lib/chromium-browser/chrome");
    test::ScopedSystemRoot system(root.path());
    test::SleepingChild browser(root / "snap/chromium/2890/usr/lib/chromium-browser/chrome");
    auto running = CleanScanner::runningBundleIDs();
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->contains("chrome"));
    EXPECT_TRUE(running->contains("chromium"));

    // So the live cache of the running snap is not offered.
    test::TempFolder home;
    home.write("snap/chromium/common/.cache/chromium/Default/Cache/data_0", std::string(8192, 'x'));
    CleanScanContext context;
    context.homeDirectory = home.path();
    context.runningBundleIDs = running;
    context.now = std::chrono::system_clock::now();
    auto found = ContainerCachesDetector(containerCaches).detect(context, {});
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->empty());
}

TEST(CleanKeptFindingsTest, ResolvesInFleetOrderAndLeavesPurgeableSpaceOutOfTheHeadline) {
    CleanScanner::KeptFindings kept;
    kept.insert({3, appLogs, {itemFinding(appLogs, "/h/logs/a", 10)}, 0, std::nullopt}, {});
    kept.insert({1, appCaches, {itemFinding(appCaches, "/h/caches", 100), itemFinding(appCaches, "/h/caches/inner", 5)}, 0,
                 std::nullopt},
                {});
    kept.insert({2, purgeableSpace, {itemFinding(purgeableSpace, "/", 1000)}, 0, std::nullopt}, {});
    kept.insert({0, trash, {itemFinding(trash, "/h/.Trash/x", 7)}, 0, CleanScanner::DetectorOutcome::Failure::errored}, {});
    ASSERT_EQ(kept.chunks().size(), 3u);
    EXPECT_EQ(kept.chunks()[0].fleetIndex, 1u);
    EXPECT_EQ(kept.chunks()[2].fleetIndex, 3u);
    EXPECT_EQ(kept.headlineBytes(), 110) << "the nested finding goes, purgeable space never counts";
    kept.insert({4, crashReports, {itemFinding(crashReports, "/h/crash", 1)}, 0, std::nullopt}, {});
    EXPECT_EQ(kept.headlineBytes(), 111) << "a new chunk makes the cache stale";
}

// The findings are held once and handed over at the end: what comes out, and
// the headline before it, are what resolving the fleet-ordered list gives,
// whatever order the detectors finish in, and nothing stays behind.
TEST(CleanKeptFindingsTest, HandsOverWhatResolvingTheFleetOrderKeepsAndHoldsNothingAfter) {
    const std::vector<std::string> paths{"/h/c", "/h/c/a", "/h/c/a/b", "/h/t", "/h/t/x", "/h/d", "/"};
    const std::vector<CleanTarget> targets{appCaches, trash, largeOldFiles, appLogs, purgeableSpace, devToolCaches};
    std::mt19937 random(45);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::vector<CleanFinding>> byDetector(3);
        std::vector<CleanFinding> inFleetOrder;
        for (auto& findings : byDetector) {
            const int count = 1 + static_cast<int>(random() % 4);
            for (int index = 0; index < count; ++index) {
                findings.push_back(itemFinding(targets[random() % targets.size()], paths[random() % paths.size()],
                                           1 + static_cast<std::int64_t>(random() % 50)));
            }
            inFleetOrder.insert(inFleetOrder.end(), findings.begin(), findings.end());
        }
        const auto expected = CleanFindingDedup::resolve(inFleetOrder);
        std::int64_t expectedBytes = 0;
        for (const auto& survivor : expected) {
            if (survivor.target != purgeableSpace) expectedBytes += survivor.bytes;
        }

        CleanScanner::KeptFindings kept;
        for (std::size_t index : {2u, 0u, 1u}) {
            kept.insert({index, byDetector[index].front().target, byDetector[index], 0, std::nullopt}, {});
        }
        EXPECT_EQ(kept.headlineBytes(), expectedBytes) << "round " << round;
        EXPECT_EQ(kept.takeResolvedFindings(), expected) << "round " << round;
        EXPECT_TRUE(kept.chunks().empty());
        EXPECT_EQ(kept.headlineBytes(), 0);
    }
}

}  // namespace
}  // namespace cleanScannerTest
}  // namespace vantry
