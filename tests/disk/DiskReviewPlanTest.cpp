#include "DiskTestSupport.h"

#include "disk/DiskReviewPlan.h"
#include "disk/DiskSelection.h"

#include <gtest/gtest.h>

namespace vantry {
namespace diskReviewPlanTest {
namespace {

using C = DiskCategoryID;
using test::candidate;

std::vector<std::string> pathsOf(const std::vector<FileCandidate>& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.path);
    return paths;
}

// A scan's lists: two safe files, one that needs the user, and every candidate
// (the safe ones among them, one found twice).
struct Lists {
    FileCandidate cache = candidate("/Users/ada/Library/Caches/app", 10, C::systemData);
    FileCandidate setup = candidate("/Users/ada/Downloads/setup.dmg", 20, C::archives);
    FileCandidate thesis = candidate("/Users/ada/Documents/thesis.pdf", 30, C::documents);
    FileCandidate photo = candidate("/Users/ada/Downloads/photo.zip", 40, C::downloads);
    FileCandidate notes = candidate("/Users/ada/Desktop/notes.txt", 50, C::desktop);
    std::vector<EvidencedFile> safe{{cache, EvidenceKind::quietCache}, {setup, EvidenceKind::alreadyInstalled}};
    std::vector<ReviewFile> needsYou{{photo, NeedsYouReason::onlyCopyOnThisMac}};
    std::vector<FileCandidate> candidates{cache, thesis, notes, thesis, photo, setup};
};

TEST(DiskReviewPlanTest, TheSelectionIsSortedIntoThreePilesAndTheUnmatchedAreSorted) {
    Lists lists;
    const std::set<std::string> selected{lists.cache.path, lists.photo.path, lists.thesis.path, lists.notes.path,
                                         "/private/tmp/gone", "/Users/ada/Downloads/gone"};
    auto built = DiskReviewPlan::build(selected, lists.safe, lists.needsYou, lists.candidates, std::nullopt);
    ASSERT_EQ(built.plan.canBeDeleted.size(), 1u);
    EXPECT_EQ(built.plan.canBeDeleted[0].candidate, lists.cache);
    ASSERT_EQ(built.plan.needsYou.size(), 1u);
    EXPECT_EQ(built.plan.needsYou[0].candidate, lists.photo);
    // A file with a verdict is not chosen again; one found twice is taken once.
    EXPECT_EQ(pathsOf(built.plan.chosenByYou), (std::vector<std::string>{lists.thesis.path, lists.notes.path}));
    // Upper case sorts before lower case.
    EXPECT_EQ(built.unmatched, (std::vector<std::string>{"/Users/ada/Downloads/gone", "/private/tmp/gone"}));
}

TEST(DiskReviewPlanTest, AReviewOfOneCategoryLeavesTheOthersMatchedButOut) {
    Lists lists;
    const std::set<std::string> selected{lists.cache.path, lists.setup.path, lists.thesis.path};
    auto built = DiskReviewPlan::build(selected, lists.safe, lists.needsYou, lists.candidates, C::archives);
    EXPECT_EQ(built.plan.canBeDeleted.size(), 1u);
    EXPECT_TRUE(built.plan.needsYou.empty());
    EXPECT_TRUE(built.plan.chosenByYou.empty());
    EXPECT_TRUE(built.unmatched.empty());

    auto none = DiskReviewPlan::build({}, lists.safe, lists.needsYou, lists.candidates, std::nullopt);
    EXPECT_TRUE(none.plan.empty());
    EXPECT_TRUE(none.unmatched.empty());
}

TEST(DiskReviewPlanTest, OnlyApprovedConcernsGoWithTheRest) {
    Lists lists;
    const std::set<std::string> selected{lists.cache.path, lists.photo.path, lists.thesis.path};
    auto plan = DiskReviewPlan::build(selected, lists.safe, lists.needsYou, lists.candidates, std::nullopt).plan;
    EXPECT_EQ(pathsOf(DiskReviewPlan::goingFiles(plan, {})),
              (std::vector<std::string>{lists.cache.path, lists.thesis.path}));
    EXPECT_EQ(pathsOf(DiskReviewPlan::goingFiles(plan, {"/Users/ada/elsewhere"})),
              (std::vector<std::string>{lists.cache.path, lists.thesis.path}));
    EXPECT_EQ(pathsOf(DiskReviewPlan::goingFiles(plan, {lists.photo.path})),
              (std::vector<std::string>{lists.cache.path, lists.thesis.path, lists.photo.path}));
}

TEST(DiskSelectionTest, TheShapeOfTheDiskIsNeverTicked) {
    DiskSelection selection;
    selection.approvedConcerns = {"/Users/ada/Downloads/photo.zip"};
    selection.setSelected("/Users/ada", true);
    selection.setSelected("/Users/ada/Desktop", true);
    selection.setSelected("/Applications", true);
    EXPECT_TRUE(selection.paths.empty());
    selection.setSelected("/Users/ada/Desktop/notes.txt", true);
    selection.setSelected("/Users/ada/Desktop/other.txt", false);
    EXPECT_EQ(selection.paths, std::set<std::string>{"/Users/ada/Desktop/notes.txt"});
    selection.setSelected("/Users/ada/Desktop/notes.txt", false);
    EXPECT_TRUE(selection.paths.empty());
    EXPECT_EQ(selection.approvedConcerns.size(), 1u);
}

TEST(DiskSelectionTest, AViewReplacesOnlyWhatItShows) {
    const std::set<std::string> current{"/Users/ada/Music/a.mp3", "/Users/ada/Desktop/b.txt", "/Users/ada/Desktop/c.txt"};
    const std::set<std::string> surface{"/Users/ada/Desktop/b.txt", "/Users/ada/Desktop/c.txt",
                                        "/Users/ada/Desktop/d.txt"};
    // Unticking everything in the view leaves exactly what lies outside it.
    EXPECT_EQ(DiskSelection::merge({}, current, surface), std::set<std::string>{"/Users/ada/Music/a.mp3"});
    EXPECT_EQ(DiskSelection::merge({}, current, surface, std::set<std::string>{}),
              std::set<std::string>{"/Users/ada/Music/a.mp3"});

    // Protected rows stay out; the view's own structure never comes in.
    const std::set<std::string> local{"/Users/ada/Desktop/c.txt", "/Users/ada/Desktop/d.txt", "/Users/ada/Desktop",
                                      "/Users/ada/Movies/e.mov"};
    EXPECT_EQ(DiskSelection::merge(local, current, surface, std::set<std::string>{"/Users/ada/Desktop/d.txt"}),
              (std::set<std::string>{"/Users/ada/Music/a.mp3", "/Users/ada/Desktop/c.txt", "/Users/ada/Movies/e.mov"}));
    EXPECT_EQ(DiskSelection::merge(local, current, surface),
              (std::set<std::string>{"/Users/ada/Music/a.mp3", "/Users/ada/Desktop/c.txt", "/Users/ada/Desktop/d.txt",
                                     "/Users/ada/Movies/e.mov"}));
    EXPECT_EQ(withoutStructural({"/", "/Users", "/Users/ada/x"}, "/"), std::set<std::string>{"/Users/ada/x"});
}

TEST(DiskSelectionTest, UnkeptFilesLeaveOutKeptPathsAndOtherCategories) {
    Lists lists;
    EXPECT_EQ(unkeptFiles(lists.safe, std::nullopt, std::set<std::string>{}), lists.safe);
    EXPECT_EQ(unkeptFiles(lists.safe, C::archives, std::set<std::string>{}).size(), 1u);
    EXPECT_TRUE(unkeptFiles(lists.safe, C::archives, std::set<std::string>{lists.setup.path}).empty());
}

}  // namespace
}  // namespace diskReviewPlanTest
}  // namespace vantry
