#include "CleanDetectorFixture.h"

#include "clean/FailedTimeMachineBackupDetector.h"
#include "clean/OrphanCleanDetector.h"
#include "clean/PurgeableSpaceDetector.h"
#include "clean/TimeMachineBackupStatus.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

namespace vantry {
namespace miscDetectorsTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

class FailedTimeMachineBackupTest : public test::CleanDetectorFixture {
protected:
    FailedTimeMachineBackupDetector detector(ProcessProbeResult answer) {
        return FailedTimeMachineBackupDetector(
            failedTimeMachineBackups, temp / "Volumes",
            [this, answer] {
                ++probes;
                return answer;
            },
            [this](const std::string& path) { return !path.ends_with("/Network"); });
    }

    std::string backup(const std::string& relative, double hours) {
        auto path = temp.write("Volumes/" + relative + "/blob", std::string(5000, 'b'));
        auto folder = path.substr(0, path.rfind('/'));
        dateTree(folder, hours / 24.0);
        return folder;
    }

    int probes = 0;
};

TEST_F(FailedTimeMachineBackupTest, UnfinishedBackupsOfLocalDisksAfterTwoDays) {
    backup("Studio/Backups.backupdb/Studio Mac/2024-03-04-101010.inprogress", 48);
    backup("Studio/Backups.backupdb/Studio Mac/2024-03-05-101010.inprogress", 47);
    backup("Studio/Backups.backupdb/Studio Mac/2024-03-01-000000/Macintosh HD/x.INPROGRESS", 100);
    backup("Studio/Backups.backupdb/Studio Mac/2024-03-01-000000/deeper/than/limit.inprogress", 100);
    backup("Studio/Backups.backupdb/Loose.InProgress", 100);
    backup("Network/Backups.backupdb/Laptop/a.inprogress", 100);
    temp.mkdir("Volumes/Plain");

    auto findings = detect(detector(ProcessProbeResult::notRunning));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_TRUE(findings[0].path.ends_with("Backups.backupdb/Loose.InProgress"));
    EXPECT_TRUE(findings[0].displayName.starts_with("Unfinished backup of Studio: stopped ")) << findings[0].displayName;
    EXPECT_TRUE(findings[1].path.ends_with("Studio Mac/2024-03-04-101010.inprogress"));
    EXPECT_TRUE(findings[1].displayName.starts_with("Unfinished backup of Studio Mac: stopped "));
    EXPECT_EQ(findings[1].evidence, CleanEvidence::of(CleanEvidence::Case::incompleteLeftover));
    EXPECT_EQ(probes, 1);
}

TEST_F(FailedTimeMachineBackupTest, NothingWhileTimeMachineRunsOrCannotBeAsked) {
    backup("Studio/Backups.backupdb/Mac/a.inprogress", 100);
    EXPECT_TRUE(detect(detector(ProcessProbeResult::running)).empty());
    EXPECT_TRUE(detect(detector(ProcessProbeResult::couldNotDetermine)).empty());
}

TEST_F(FailedTimeMachineBackupTest, WithoutBackupDisksTimeMachineIsNeverAsked) {
    temp.mkdir("Volumes/USB/Photos");
    EXPECT_TRUE(detect(detector(ProcessProbeResult::notRunning)).empty());
    EXPECT_EQ(probes, 0);
}

TEST(TimeMachineStatusTest, TheRunningLineDecides) {
    const std::vector<std::pair<std::string, ProcessProbeResult>> cases{
        {"Backup session status:\n{\n    ClientID = \"com.apple.backupd\";\n    Running = 1;\n}\n",
         ProcessProbeResult::running},
        {"{\n    \"Running\" = \"0\";\n}\n", ProcessProbeResult::notRunning},
        {"{\n    Running= 1 ;;\n}\n", ProcessProbeResult::running},
        {"{\n    RunningX;\n    Running = 2;\n}\n", ProcessProbeResult::notRunning},
        {"{\n    Percent = 1;\n}\n", ProcessProbeResult::couldNotDetermine},
        {"", ProcessProbeResult::couldNotDetermine},
    };
    for (const auto& [output, answer] : cases) EXPECT_EQ(timeMachineStatusFromOutput(output), answer) << output;

    test::FakeCommandRunner runner;
    runner.answer("/usr/bin/tmutil", {"status"}, {"Running = 1;\n", "", 0});
    EXPECT_EQ(timeMachineBackupStatus(runner), ProcessProbeResult::running);
    runner.answer("/usr/bin/tmutil", {"status"}, {"Running = 1;\n", "", 127});
    EXPECT_EQ(timeMachineBackupStatus(runner), ProcessProbeResult::couldNotDetermine);
}

class OrphanCleanDetectorTest : public test::CleanDetectorFixture {
protected:
    OrphanCleanDetector detector() {
        return OrphanCleanDetector(orphanedAppData, [](const std::string& id) { return id == "org.example.Registered"; });
    }
    void leftover(const std::string& relative, double days) {
        file(relative + "/blob", 5000, days);
        date(home + "/" + relative, days);
    }
};

TEST_F(OrphanCleanDetectorTest, FoldersOfAppsThatAreGone) {
    leftover("Library/Caches/com.example.gone", 31);
    leftover("Library/Caches/com.example.recent", 29);
    leftover("Library/Caches/com.example.Installed", 90);
    leftover("Library/Caches/org.example.Registered", 90);
    leftover("Library/Caches/com.1password.helper", 90);
    leftover("Library/Caches/Google", 90);
    leftover("Library/Caches/tr.com.example", 90);
    leftover("Library/Caches/com.", 90);
    file("Library/Caches/com.example.file", 5000, 90);
    leftover("Library/Logs/io.example.SuperApp", 90);
    leftover("Library/Saved Application State/net.example.tool.savedState", 90);
    // Linux: the same in the XDG cache and state folders.
    leftover(".cache/org.example.Removed", 90);
    leftover(".local/state/com.example.Former", 90);
    context.installedBundleIDs = std::set<std::string>{"com.example.Installed"};

    auto findings = detect(detector());
    EXPECT_EQ(relativePaths(findings),
              (Paths{"Library/Caches/com.example.gone", ".cache/org.example.Removed", "Library/Logs/io.example.SuperApp",
                     ".local/state/com.example.Former", "Library/Saved Application State/net.example.tool.savedState"}));
    ASSERT_EQ(findings.size(), 5u);
    EXPECT_EQ(findings[0].displayName, "Gone: leftover files");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::ownerUninstalled("Gone"));
    EXPECT_EQ(findings[2].displayName, "SuperApp: leftover files");
    EXPECT_EQ(findings[4].displayName, "Tool: leftover files");

    context.installedBundleIDs.reset();
    EXPECT_TRUE(detect(detector()).empty()) << "without the app inventory nothing looks orphaned";
}

TEST(OrphanCleanNamesTest, IdentifiersAndAppNames) {
    EXPECT_EQ(OrphanCleanDetector::bundleIdentifier("com.example.App.savedState"), "com.example.App");
    EXPECT_EQ(OrphanCleanDetector::bundleIdentifier("IO.Example"), "IO.Example");
    EXPECT_FALSE(OrphanCleanDetector::bundleIdentifier("com."));
    EXPECT_FALSE(OrphanCleanDetector::bundleIdentifier("Homebrew"));
    EXPECT_EQ(OrphanCleanDetector::appName("com.example.tool"), "Tool");
    EXPECT_EQ(OrphanCleanDetector::appName("com.example.SuperApp"), "SuperApp");
    EXPECT_EQ(OrphanCleanDetector::appName("org.example.\xC3\xA9lan"), "\xC3\x89lan");
}

TEST(PurgeableSpaceDetectorTest, ImportantUsageSpaceAboveTheFreeSpace) {
    auto detect = [](std::optional<VolumeCapacityReading> reading, std::optional<std::string> name = std::nullopt) {
        PurgeableSpaceDetector detector(appCaches, [reading] { return reading; }, [name] { return name; });
        return *detector.detect({}, {});
    };
    auto reading = [](std::int64_t important, std::optional<std::int64_t> posix) {
        VolumeCapacityReading value;
        value.capacity = 500'000'000'000;
        value.free.importantUsageBytes = important;
        value.free.posixBytes = posix;
        return value;
    };
    auto findings = detect(reading(120'000'000'000, 100'000'000'000), "Macintosh HD");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].target, purgeableSpace) << "whatever the detector was built with";
    EXPECT_EQ(findings[0].path, "/");
    EXPECT_EQ(findings[0].bytes, 20'000'000'000);
    EXPECT_EQ(findings[0].displayName, "Macintosh HD");
    EXPECT_EQ(findings[0].evidence, CleanEvidence::of(CleanEvidence::Case::reclaimedByMacOS));
    EXPECT_FALSE(findings[0].identity);

    EXPECT_EQ(detect(reading(101, 100))[0].displayName, "Startup disk");
    EXPECT_TRUE(detect(reading(100, 100)).empty());
    EXPECT_TRUE(detect(reading(100, 200)).empty());
    EXPECT_TRUE(detect(reading(100, std::nullopt)).empty());
    EXPECT_TRUE(detect(std::nullopt).empty());
}

TEST(PurgeableSpaceDetectorTest, LinuxPurgesNothingSoTheStandardReadingFindsNothing) {
    PurgeableSpaceDetector detector(purgeableSpace);
    auto findings = detector.detect({}, {});
    ASSERT_TRUE(findings.has_value());
    EXPECT_TRUE(findings->empty());
}

}  // namespace
}  // namespace miscDetectorsTest
}  // namespace vantry
