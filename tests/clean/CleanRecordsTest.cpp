#include "CleanFindings.h"

#include "clean/CleanPlan.h"
#include "clean/CleanReceipt.h"
#include "clean/CleanSelection.h"
#include "clean/CleanStage.h"
#include "clean/CleanTargetSelectionSummary.h"

#include <gtest/gtest.h>

#include <map>

namespace vantry {
namespace cleanRecordsTest {
namespace {

using enum CleanTarget;
using test::finding;

TEST(CleanSelectionTest, TheThreeTickClassesCoverEveryTarget) {
    std::map<CleanTickClass, int> counts;
    for (auto target : allCases<CleanTarget>()) ++counts[tickClass(target)];
    EXPECT_EQ(counts[CleanTickClass::reportOnly], 1);
    EXPECT_EQ(counts[CleanTickClass::optIn], 11);
    EXPECT_EQ(counts[CleanTickClass::tickedByDefault], 18);
    EXPECT_EQ(tickClass(purgeableSpace), CleanTickClass::reportOnly);
    EXPECT_EQ(tickClass(downloadedAIModels), CleanTickClass::optIn);
    EXPECT_EQ(tickClass(trash), CleanTickClass::optIn);
    EXPECT_EQ(tickClass(projectBuildArtifacts), CleanTickClass::tickedByDefault);
    EXPECT_EQ(tickClass(systemLogs), CleanTickClass::tickedByDefault);
}

TEST(CleanSelectionTest, TicksAreExceptionsToTheSuggestion) {
    auto cache = finding(appCaches, "/h/Library/Caches/a");
    auto backup = finding(iosDeviceBackups, "/h/Backup/1");
    auto purgeable = finding(purgeableSpace, "/");
    const std::vector<CleanFinding> all{cache, backup, purgeable};

    CleanSelection selection;
    EXPECT_EQ(selection.tickedFindings(all), std::vector<CleanFinding>{cache});
    EXPECT_FALSE(CleanSelection::isSelectable(purgeable));

    selection.toggle(cache);
    selection.toggle(backup);
    EXPECT_EQ(selection.unticked, std::unordered_set<std::string>{cache.id()});
    EXPECT_EQ(selection.optedIn, std::unordered_set<std::string>{backup.id()});
    EXPECT_EQ(selection.tickedFindings(all), std::vector<CleanFinding>{backup});

    // Report-only findings never change, whatever is asked.
    const auto before = selection;
    selection.toggle(purgeable);
    selection.setTicked({purgeable}, true);
    EXPECT_EQ(selection, before);

    selection.toggle(backup);
    selection.toggle(backup);
    EXPECT_EQ(selection, before);

    selection.setTicked(all, true);
    EXPECT_EQ(selection.tickedFindings(all), (std::vector<CleanFinding>{cache, backup}));
    selection.setTicked(all, false);
    EXPECT_TRUE(selection.tickedFindings(all).empty());
    selection.reset();
    EXPECT_EQ(selection, CleanSelection{});
    EXPECT_EQ(selection.tickedFindings(all), std::vector<CleanFinding>{cache});
}

TEST(CleanSelectionTest, SummariesAndPlans) {
    const std::vector<CleanFinding> caches{finding(appCaches, "/a", 100), finding(appCaches, "/b", 200)};
    CleanSelection selection;
    auto summary = CleanTargetSelectionSummary::of(caches, selection);
    EXPECT_EQ(summary, (CleanTargetSelectionSummary{2, 2, 300, 300}));
    EXPECT_TRUE(summary.allSelected());
    EXPECT_FALSE(summary.partlySelected());
    selection.toggle(caches[0]);
    summary = CleanTargetSelectionSummary::of(caches, selection);
    EXPECT_EQ(summary, (CleanTargetSelectionSummary{2, 1, 200, 300}));
    EXPECT_TRUE(summary.partlySelected());

    auto reportOnly = CleanTargetSelectionSummary::of({finding(purgeableSpace, "/", 5'000)}, selection);
    EXPECT_EQ(reportOnly, (CleanTargetSelectionSummary{0, 0, 0, 5'000}));
    EXPECT_FALSE(reportOnly.allSelected());
    EXPECT_FALSE(reportOnly.partlySelected());

    EXPECT_EQ(CleanPlan::of({}), CleanPlan{});
    auto plan = CleanPlan::of({finding(appCaches, "/a", 100), finding(largeOldFiles, "/m.mov", 7'000),
                               finding(downloadedAIModels, "/model", 900), finding(systemLogs, "/var/log/x", 5)});
    EXPECT_EQ(plan, (CleanPlan{105, 7'900, 4}));
    plan.add(finding(appCaches, "/a", 100), -1);
    EXPECT_EQ(plan, (CleanPlan{5, 7'900, 3}));
}

TEST(CleanFailureReasonTest, RawValuesDecodeOnlyTheTwelveNames) {
    // The nine of the receipt's wording, a folder kept for the mount inside
    // it, one the Trash lane left whole for it, and one its disk refused.
    EXPECT_EQ(allCases<CleanFailureReason>().size(), 12u);
    EXPECT_EQ(nlohmann::json("diskRefused").get<CleanFailureReason>(), CleanFailureReason::diskRefused);
    EXPECT_EQ(nlohmann::json("keptMountPoint").get<CleanFailureReason>(), CleanFailureReason::keptMountPoint);
    EXPECT_EQ(nlohmann::json("holdsMountPoint").get<CleanFailureReason>(), CleanFailureReason::holdsMountPoint);
    EXPECT_EQ(rawValue(CleanFailureReason::changedSinceLookedAt), "changedSinceLookedAt");
    EXPECT_EQ(nlohmann::json(CleanFailureReason::noAnswer), "noAnswer");
    EXPECT_EQ(nlohmann::json("neverRemoved").get<CleanFailureReason>(), CleanFailureReason::neverRemoved);
    EXPECT_THROW((void)nlohmann::json("stuck").get<CleanFailureReason>(), nlohmann::json::exception);
    for (auto reason : allCases<CleanFailureReason>()) EXPECT_FALSE(explanation(reason).empty()) << rawValue(reason);
    EXPECT_EQ(explanation(CleanFailureReason::noAnswer),
              "No answer came back about it, so it was left alone. Try cleaning it once more.");
}

CleanFailure failed(const std::string& id, CleanFailureReason reason) { return {id, appCaches, id, reason}; }

TEST(CleanReceiptTest, FailureCountsMostFirstThenDeclaredOrder) {
    using enum CleanFailureReason;
    CleanReceipt receipt;
    EXPECT_TRUE(receipt.failureCounts().empty());
    receipt.failures = {failed("a", noAnswer), failed("b", inUse), failed("c", macOSNeedsIt), failed("d", noAnswer),
                        failed("e", inUse)};
    EXPECT_EQ(receipt.failureCounts(),
              (std::vector<std::pair<CleanFailureReason, int>>{{inUse, 2}, {noAnswer, 2}, {macOSNeedsIt, 1}}));
    EXPECT_EQ(receipt.stayedCount(), 5);
    ASSERT_EQ(receipt.failuresFor(noAnswer).size(), 2u);
    EXPECT_EQ(receipt.failuresFor(noAnswer)[1].findingID, "d");
}

TEST(CleanReceiptTest, TheSpaceCheckTable) {
    using Check = CleanSpaceCheck;
    struct Case {
        std::optional<std::int64_t> before, after;
        CleanFreedBytes freed;
        CleanFreedBytes trashed;
        Check expected;
    };
    const Case cases[] = {
        {std::nullopt, 5, {100, 0}, {}, {Check::NotMeasured{}}},
        {5, std::nullopt, {100, 0}, {}, {Check::NotMeasured{}}},
        // Nothing claimed (Trash bytes are no claim): confirmed whatever the disk did.
        {1'000, 400, {}, {0, 9'000'000'000}, {Check::Confirmed{-600}}},
        // A tenth of the claim is tolerated...
        {0, 900'000'000, {600'000'000, 400'000'000}, {}, {Check::Confirmed{900'000'000}}},
        {0, 899'999'999, {1'000'000'000, 0}, {}, {Check::Short{899'999'999, 1'000'000'000}}},
        // ...or the floor of 64 MB when that is larger.
        {0, 36'000'000, {100'000'000, 0}, {}, {Check::Confirmed{36'000'000}}},
        {0, 35'999'999, {0, 100'000'000}, {}, {Check::Short{35'999'999, 100'000'000}}},
    };
    for (const auto& c : cases) {
        CleanReceipt receipt;
        receipt.freeSpaceBefore = c.before;
        receipt.freeSpaceAfter = c.after;
        receipt.freed = c.freed;
        receipt.trashed = c.trashed;
        EXPECT_EQ(receipt.spaceCheck(), c.expected) << receipt.freedBytes() << " / " << c.after.value_or(-1);
        EXPECT_EQ(receipt.freeSpaceDelta().has_value(), c.before && c.after);
    }
}

TEST(CleanStageTest, PriorityOfTheFourFacts) {
    EXPECT_EQ(cleanStage(true, true, true, true), CleanStage::cleaning);
    EXPECT_EQ(cleanStage(false, true, true, true), CleanStage::receipt);
    EXPECT_EQ(cleanStage(false, false, true, true), CleanStage::looking);
    EXPECT_EQ(cleanStage(false, false, false, true), CleanStage::review);
    EXPECT_EQ(cleanStage(false, false, false, false), CleanStage::invitation);
}

}  // namespace
}  // namespace cleanRecordsTest
}  // namespace vantry
