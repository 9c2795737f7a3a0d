#include "CleanFindings.h"

#include "clean/CleanLaneScope.h"
#include "clean/CleanReviewWording.h"
#include "ui/BrowseScopeCount.h"

#include <gtest/gtest.h>

namespace vantry {
namespace cleanReviewWordingTest {
namespace {

using namespace CleanReviewWording;
using enum CleanTarget;
using test::finding;

CleanPlan plan(int items, std::int64_t permanent, std::int64_t trash) {
    CleanPlan made;
    made.itemCount = items;
    made.permanentBytes = permanent;
    made.trashBytes = trash;
    return made;
}

TEST(CleanReviewWordingTest, FooterSaysHowManyWhereTheyGoAndWhatTheButtonCleans) {
    struct Case {
        CleanPlan plan;
        std::string headline;
        std::optional<std::string> detail;
        std::string label;
    };
    const Case cases[] = {
        {plan(0, 0, 0), "0 selected", std::nullopt, "Clean"},
        {plan(1, 0, 2'500'000), "1 selected", "Moves to the Trash. Undo anytime.", "Clean 2.5 MB"},
        {plan(3, 1'000'000, 2'000'000), "3 selected", "1 MB gone for good, 2 MB to the Trash", "Clean 3 MB"},
        {plan(2, 4'000, 0), "2 selected", "Gone for good.", "Clean 4 kB"},
        // Ticked findings that measure nothing still go for good.
        {plan(2, 0, 0), "2 selected", "Gone for good.", "Clean 0 bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(footerHeadline(c.plan), c.headline);
        EXPECT_EQ(footerDetail(c.plan), c.detail) << c.headline;
        EXPECT_EQ(footerCommitLabel(c.plan), c.label);
    }
}

TEST(CleanReviewWordingTest, PickedLineWarnsOnNothingAndCountsEverythingFromTheFoundTotalUp) {
    EXPECT_EQ(pickedLine(plan(0, 0, 0), 5'000),
              (PickedLine{"Nothing is ticked, so there is nothing to clean yet. Tick what you want to go.", true}));
    const std::string all = "All of it is ticked, and that is what the Clean button below will remove.";
    EXPECT_EQ(pickedLine(plan(2, 3'000, 2'000), 5'000).text, all);
    EXPECT_EQ(pickedLine(plan(2, 6'000, 0), 5'000).text, all);  // above the found total too
    EXPECT_EQ(pickedLine(plan(1, 2'000, 0), 5'000), (PickedLine{"You have ticked 2 kB of it.", false}));
}

TEST(CleanReviewWordingTest, FoundBytesSplitByLaneAndLeavePurgeableSpaceOut) {
    const auto found = FoundBytes::of({finding(appCaches, "/c", 3'000), finding(largeOldFiles, "/f", 5'000),
                                       finding(purgeableSpace, "/p", 90'000'000), finding(trash, "/t", 1'000)});
    EXPECT_EQ(found.permanent, 3'000);
    EXPECT_EQ(found.inTrash, 1'000);  // gone for good, yet not clutter: apart
    EXPECT_EQ(found.trash, 5'000);
    EXPECT_EQ(found.total(), 9'000);
}

TEST(CleanReviewWordingTest, EveryLaneCountsTheFindingsItLists) {
    std::vector<CleanFinding> findings;
    for (CleanTarget target : allCases<CleanTarget>()) {
        findings.push_back(finding(target, "/a/" + std::string(rawValue(target))));
    }
    findings.push_back(finding(trash, "/a/again"));
    const Date now = Date(std::chrono::sys_days(std::chrono::year(2024) / 5 / 2));
    for (CleanLaneScope lane : allCases<CleanLaneScope>()) {
        const auto listed = laneItems(lane, findings);
        EXPECT_EQ(count(lane, findings, now), static_cast<int>(listed.size())) << rawValue(lane);
        EXPECT_EQ(count(lane, std::vector<CleanFinding>{}, now), 0) << rawValue(lane);
    }
    // The lanes split what the review holds, so the split is no accident.
    EXPECT_GT(count(CleanLaneScope::permanent, findings, now), 0);
    EXPECT_GT(count(CleanLaneScope::trash, findings, now), 0);
    EXPECT_EQ(count(CleanLaneScope::all, findings, now), static_cast<int>(findings.size()));
}

TEST(CleanReviewWordingTest, DiskBarHasOnlyTheLanesThatHoldBytesAndAlwaysTheRest) {
    const auto onlyTrash = diskSegments({0, 2'000'000}, 10'000'000);
    ASSERT_EQ(onlyTrash.size(), 2u);
    EXPECT_EQ(onlyTrash[0].id, "trash");
    EXPECT_EQ(onlyTrash[1].id, "rest");
    EXPECT_EQ(onlyTrash[1].weight, 8'000'000);
    EXPECT_TRUE(onlyTrash[1].value.empty());
    EXPECT_EQ(diskBarDescription(onlyTrash), "your own files, moved to the Trash 2 MB");

    const auto both = diskSegments({1'000'000, 2'000'000}, 2'500'000);
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0].id, "permanent");
    EXPECT_EQ(both[2].weight, 0);  // never below 0
    EXPECT_EQ(diskBarDescription(both),
              "clutter your computer rebuilds by itself 1 MB and your own files, moved to the Trash 2 MB");

    const auto trashOnly = diskSegments({0, 0, 25'000}, 10'000'000);
    ASSERT_EQ(trashOnly.size(), 2u);
    EXPECT_EQ(trashOnly[0].id, "inTrash");
    EXPECT_EQ(diskBarDescription(trashOnly), "in the Trash 25 kB");

    EXPECT_TRUE(showsDiskCard(1, 2));
    EXPECT_FALSE(showsDiskCard(2, 2));
    EXPECT_FALSE(showsDiskCard(5, 0));
}

TEST(CleanReviewWordingTest, ComparisonSentences) {
    EXPECT_EQ(comparisonSentence({CleanComparison::PercentOfThisMac{12}}), "That's 12% of this entire computer.");
    EXPECT_EQ(comparisonSentence({CleanComparison::Photos{12'345}}, "en_US"), "Room for about 12,345 photos.");
    EXPECT_EQ(comparisonSentence({CleanComparison::FitsPendingUpdate{}}),
              "Enough room to finally install the system update.");
}

TEST(CleanReviewWordingTest, CardCountsAndTheShowAllLabel) {
    EXPECT_EQ(itemCount(0), "0 items");
    EXPECT_EQ(itemCount(1), "1 item");
    EXPECT_EQ(itemCount(2), "2 items");
    std::vector<CleanFinding> eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back(finding(appCaches, "/c/" + std::to_string(i)));
    const auto window = CleanRowWindow::of(eleven, false);
    EXPECT_EQ(showAllLabel(window, false), "Show 3 more");
    EXPECT_EQ(showAllLabel(CleanRowWindow::of(eleven, true), true), "Show fewer");
}

TEST(CleanReviewWordingTest, EmptiedReviewSaysWhyTheQueryWinningOverTheLane) {
    EXPECT_EQ(filterEmptyText(false, CleanLaneScope::all), std::nullopt);
    EXPECT_EQ(filterEmptyText(true, CleanLaneScope::trash), "Nothing on this page matches what you typed.");
    EXPECT_EQ(filterEmptyText(false, CleanLaneScope::permanent),
              "Nothing here matches the Gone for good filter. Choose Everything to see it all again.");
}

TEST(CleanReviewWordingTest, UnfinishedLookNamesTheTargetsAsAList) {
    EXPECT_EQ(unfinishedLookNote({}), std::nullopt);
    const auto note = unfinishedLookNote({appLogs, trash});
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->starts_with("Couldn't finish looking at: "));
    EXPECT_NE(note->find(" and "), std::string::npos);
    EXPECT_TRUE(note->ends_with(". Nothing from an unfinished look is shown."));
}

TEST(CleanReviewWordingTest, LookReadoutsBeforeAndDuringTheLook) {
    bool stopped = false;
    const auto none = lookReadouts(std::nullopt, [&] { stopped = true; });
    EXPECT_EQ(none.heroValue, "0");
    EXPECT_EQ(none.heroUnit, "bytes");
    EXPECT_EQ(none.heroNumber, 0);
    EXPECT_EQ(none.heroTrailing, "of space found so far.");
    EXPECT_FALSE(none.place);
    EXPECT_FALSE(none.placeFooterLeading);
    EXPECT_FALSE(none.placeFooterTrailing);
    ASSERT_TRUE(none.onStop);
    none.onStop();
    EXPECT_TRUE(stopped);

    CleanScanProgress progress;
    progress.foundBytes = 2'400'000'000;
    progress.currentFile = "cache.db";
    progress.filesSeen = 1;
    const auto noCrumbs = lookReadouts(progress, {});
    EXPECT_EQ(noCrumbs.heroValue, "2.4");
    EXPECT_EQ(noCrumbs.heroUnit, "GB");
    EXPECT_FALSE(noCrumbs.place);  // a file without crumbs places nothing
    EXPECT_FALSE(noCrumbs.placeFooterLeading);
    EXPECT_EQ(noCrumbs.placeFooterTrailing, "First look on this computer");

    progress.currentCrumbs = ScanCrumbs{"~", ".cache"};
    progress.openTargets = 0;
    progress.filesSeen = 12'345;
    progress.secondsRemaining = 149;
    const auto placed = lookReadouts(progress, {}, "en_US");
    ASSERT_TRUE(placed.place);
    EXPECT_FALSE(placed.place->isWorking);
    EXPECT_EQ(placed.placeFooterLeading, "12,345 files read");
    EXPECT_EQ(placed.placeFooterTrailing, "About 2 minutes left");
}

TEST(CleanReviewWordingTest, FilesReadAndCleaningProgress) {
    EXPECT_EQ(filesRead(0), std::nullopt);
    EXPECT_EQ(filesRead(1), std::nullopt);
    EXPECT_EQ(filesRead(2), "2 files read");
    EXPECT_EQ(cleaningDetail(0, 0), "0 of 0 done");
    EXPECT_EQ(cleaningFraction(0, 0), 0);
    EXPECT_EQ(cleaningFraction(3, 4), 0.75);
}

}  // namespace
}  // namespace cleanReviewWordingTest
}  // namespace vantry
