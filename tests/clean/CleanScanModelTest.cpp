#include "CleanFindings.h"

#include "clean/CleanCoverageOutlook.h"
#include "clean/CleanPartialCoverage.h"
#include "clean/CleanScanProgress.h"
#include "clean/CleanScanSnapshot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantry {
namespace cleanScanModelTest {
namespace {

using namespace std::chrono;

using test::itemFinding;

CleanScanSnapshot snapshotOf(std::vector<CleanFinding> findings) {
    CleanScanSnapshot snapshot;
    snapshot.findings = std::move(findings);
    snapshot.lockedTargets = {CleanTarget::systemCaches};
    snapshot.incompleteTargets = {CleanTarget::appLogs};
    snapshot.partialCoverage = {{CleanTarget::trash, CleanCoverageGap::needsFullDiskAccess}};
    snapshot.startedAt = system_clock::time_point(seconds(100));
    snapshot.finishedAt = system_clock::time_point(seconds(160));
    return snapshot;
}

TEST(CleanScanSnapshotTest, TotalsLeavePurgeableSpaceOut) {
    auto purgeableOnly = snapshotOf({itemFinding(CleanTarget::purgeableSpace, "/", 5'000)});
    EXPECT_EQ(purgeableOnly.totalBytes(), 0);
    EXPECT_EQ(purgeableOnly.headlineSplit(), (CleanHeadlineSplit{0, 0}));
    EXPECT_EQ(purgeableOnly.targetsFound(), std::set{CleanTarget::purgeableSpace});

    auto mixed = snapshotOf({itemFinding(CleanTarget::appCaches, "/h/Library/Caches/a", 100),
                             itemFinding(CleanTarget::largeOldFiles, "/h/Downloads/big.iso", 50),
                             itemFinding(CleanTarget::purgeableSpace, "/", 7)});
    EXPECT_EQ(mixed.totalBytes(), 150);
    EXPECT_EQ(mixed.headlineSplit(), (CleanHeadlineSplit{100, 50}));

    // Sums are 64-bit: two findings beyond 32 bits add up exactly.
    auto large = snapshotOf({itemFinding(CleanTarget::appCaches, "/a", 3'000'000'000),
                             itemFinding(CleanTarget::iosDeviceBackups, "/b", 4'000'000'000)});
    EXPECT_EQ(large.totalBytes(), 7'000'000'000);
    EXPECT_EQ(large.headlineSplit(), (CleanHeadlineSplit{3'000'000'000, 4'000'000'000}));
}

TEST(CleanScanSnapshotTest, FiltersKeepSnapshotOrderAndTheRest) {
    auto snapshot = snapshotOf({itemFinding(CleanTarget::appCaches, "/1", 1), itemFinding(CleanTarget::largeOldFiles, "/2", 2),
                                itemFinding(CleanTarget::safariCache, "/3", 3), itemFinding(CleanTarget::appCaches, "/4", 4),
                                itemFinding(CleanTarget::purgeableSpace, "/", 5)});
    auto paths = [](const std::vector<CleanFinding>& findings) {
        std::vector<std::string> result;
        for (const auto& item : findings) result.push_back(item.path);
        return result;
    };
    EXPECT_EQ(paths(snapshot.findingsFor(CleanTarget::appCaches)), (std::vector<std::string>{"/1", "/4"}));
    EXPECT_TRUE(snapshot.findingsFor(CleanTarget::trash).empty());
    EXPECT_EQ(paths(snapshot.findingsIn(CleanGroup::everydayBuildup)), (std::vector<std::string>{"/1", "/4"}));
    EXPECT_EQ(paths(snapshot.findingsIn(CleanGroup::browsers)), (std::vector<std::string>{"/3"}));
    EXPECT_EQ(paths(snapshot.findingsIn(CleanGroup::extras)), (std::vector<std::string>{"/"}));
    for (auto group : allCases<CleanGroup>()) {
        for (const auto& item : snapshot.findingsIn(group)) EXPECT_NE(item.target, CleanTarget::largeOldFiles);
    }
    EXPECT_EQ(snapshot.targetsFound(), (std::set{CleanTarget::appCaches, CleanTarget::largeOldFiles,
                                                 CleanTarget::safariCache, CleanTarget::purgeableSpace}));

    auto big = snapshot.filtered([](const CleanFinding& item) { return item.bytes >= 3; });
    EXPECT_EQ(paths(big.findings), (std::vector<std::string>{"/3", "/4", "/"}));
    EXPECT_EQ(big.lockedTargets, snapshot.lockedTargets);
    EXPECT_EQ(big.incompleteTargets, snapshot.incompleteTargets);
    EXPECT_EQ(big.partialCoverage, snapshot.partialCoverage);
    EXPECT_EQ(big.startedAt, snapshot.startedAt);
    EXPECT_EQ(big.finishedAt, snapshot.finishedAt);
    EXPECT_EQ(snapshot.filtered([](const CleanFinding&) { return true; }), snapshot);

    auto reordered = snapshot;
    std::swap(reordered.findings[0], reordered.findings[1]);
    EXPECT_NE(reordered, snapshot);
    auto later = snapshot;
    later.finishedAt += seconds(1);
    EXPECT_NE(later, snapshot);
}

TEST(CleanScanProgressTest, FractionsAndEquality) {
    CleanScanProgress progress;
    EXPECT_EQ(progress.completedFraction(), 0);
    EXPECT_EQ(progress.openFraction(), 0);
    progress.completedTargets = 3;
    progress.openTargets = 2;
    EXPECT_EQ(progress.completedFraction(), 0) << "no targets at all";
    progress.totalTargets = 8;
    EXPECT_DOUBLE_EQ(progress.completedFraction(), 0.375);
    EXPECT_DOUBLE_EQ(progress.openFraction(), 0.25);

    auto other = progress;
    EXPECT_EQ(other, progress);
    other.currentCrumbs = ScanCrumbs{std::nullopt, "Caches"};
    EXPECT_NE(other, progress);
    progress.currentCrumbs = ScanCrumbs{"Library", "Caches"};
    EXPECT_NE(other, progress) << "the leading crumb counts";
    other.currentCrumbs->leading = "Library";
    EXPECT_EQ(other, progress);
    other.secondsRemaining = 4.5;
    EXPECT_NE(other, progress);
}

TEST(CleanCoverageTest, PartialCoverageJsonAndTheOutlook) {
    CleanPartialCoverage coverage{CleanTarget::mailAttachmentCopies, CleanCoverageGap::needsFullDiskAccess};
    EXPECT_EQ(nlohmann::json(coverage),
              nlohmann::json::parse(R"({"target":"mailAttachmentCopies","gap":"needsFullDiskAccess"})"));
    EXPECT_EQ(nlohmann::json(coverage).get<CleanPartialCoverage>(), coverage);
    EXPECT_EQ(nlohmann::json(CleanCoverageGap::needsFullDiskAccess).dump(), R"("needsFullDiskAccess")");
    for (const char* text : {R"({"target":"mailAttachmentCopies"})", R"({"gap":"needsFullDiskAccess"})",
                             R"({"target":"mail","gap":"needsFullDiskAccess"})",
                             R"({"target":"trash","gap":"needsHelper"})", R"(["trash","needsFullDiskAccess"])"}) {
        EXPECT_THROW((void)nlohmann::json::parse(text).get<CleanPartialCoverage>(), nlohmann::json::exception) << text;
    }

    using enum CleanTarget;
    const std::vector<CleanPartialCoverage> none;
    const std::vector<CleanPartialCoverage> partial{coverage};
    EXPECT_FALSE(CleanCoverageOutlook::fullDiskAccessWouldComplete({systemCaches}, none));
    EXPECT_TRUE(CleanCoverageOutlook::fullDiskAccessWouldComplete({trash}, none));
    EXPECT_TRUE(CleanCoverageOutlook::fullDiskAccessWouldComplete({systemCaches, safariCache}, none));
    EXPECT_TRUE(CleanCoverageOutlook::fullDiskAccessWouldComplete({}, partial));
    EXPECT_FALSE(CleanCoverageOutlook::fullDiskAccessWouldComplete({}, none));

    EXPECT_FALSE(CleanCoverageOutlook::lookAgainCompletes({trash}, partial, false));
    EXPECT_TRUE(CleanCoverageOutlook::lookAgainCompletes({trash}, none, true));
    EXPECT_FALSE(CleanCoverageOutlook::lookAgainCompletes({systemLogs}, none, true));
}

}  // namespace
}  // namespace cleanScanModelTest
}  // namespace vantry
