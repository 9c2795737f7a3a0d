#include "CleanDetectorFixture.h"

#include "clean/OrphanCleanDetector.h"
#include "clean/PurgeableSpaceDetector.h"

#include <gtest/gtest.h>

namespace vantry {
namespace miscDetectorsTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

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
