#include "CleanFindings.h"

#include "clean/CleanReviewLayout.h"
#include "clean/CleanRowWindow.h"

#include <gtest/gtest.h>

namespace vantry {
namespace cleanReviewLayoutTest {
namespace {

using enum CleanTarget;
using test::finding;

std::vector<std::string> bandIDs(const std::vector<CleanReviewBand>& bands) {
    std::vector<std::string> ids;
    for (const auto& band : bands) ids.push_back(band.id);
    return ids;
}

std::vector<std::string> sectionIDs(const CleanReviewBand& band) {
    std::vector<std::string> ids;
    for (const auto& section : band.sections) ids.push_back(section.id);
    return ids;
}

std::vector<std::string> paths(const std::vector<CleanFinding>& findings) {
    std::vector<std::string> result;
    for (const auto& finding : findings) result.push_back(finding.path);
    return result;
}

TEST(CleanReviewLayoutTest, BandsUserFilesFirstThenTheGroupsInOrder) {
    EXPECT_TRUE(CleanReviewLayout::bands({}).empty());
    auto onlyPurgeable = CleanReviewLayout::bands({finding(purgeableSpace, "/")});
    ASSERT_EQ(bandIDs(onlyPurgeable), std::vector<std::string>{"extras"});
    EXPECT_EQ(onlyPurgeable[0].title, "Nothing to remove here");

    auto bands = CleanReviewLayout::bands({finding(appCaches, "/c/a"), finding(systemLogs, "/var/log/x"),
                                           finding(trash, "/t/1"), finding(aiToolCaches, "/ai"),
                                           finding(projectBuildArtifacts, "/p/build"), finding(appCaches, "/c/b"),
                                           finding(iosDeviceBackups, "/b/1")});
    EXPECT_EQ(bandIDs(bands), (std::vector<std::string>{"userReview", "everydayBuildup", "leftovers", "system"}));
    EXPECT_EQ(bands[0].title, "Your files");
    EXPECT_FALSE(bands[0].group.has_value());
    EXPECT_EQ(sectionIDs(bands[0]), (std::vector<std::string>{"iosDeviceBackups", "trash"}));
    EXPECT_EQ(sectionIDs(bands[1]), (std::vector<std::string>{"appCaches", "aiToolCaches"}));
    EXPECT_EQ(bands[1].group, CleanGroup::everydayBuildup);
    EXPECT_EQ(paths(bands[1].sections[0].findings), (std::vector<std::string>{"/c/a", "/c/b"}));
    EXPECT_EQ(bands[1].sections[0].title, "Your apps' cache");
    EXPECT_EQ(bands[1].sections[0].itemCount, 2);
    for (const auto& band : bands) EXPECT_TRUE(band.detail.has_value());
}

TEST(CleanReviewLayoutTest, BigUntouchedFilesSplitByKindBiggestFirst) {
    auto sections = CleanReviewLayout::sections(
        largeOldFiles, {finding(largeOldFiles, "/d/a.MOV", 1), finding(largeOldFiles, "/d/b.mov", 1),
                        finding(largeOldFiles, "/d/c.Mov", 1), finding(largeOldFiles, "/d/README", 1)});
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, "largeOldFiles.video");
    EXPECT_EQ(sections[0].kind, CleanFileKind::video);
    EXPECT_EQ(sections[0].title, "Videos");
    EXPECT_EQ(sections[0].itemCount, 3);
    EXPECT_EQ(sections[1].id, "largeOldFiles.other");

    const std::int64_t gb = 1'000'000'000;
    auto ordered = CleanReviewLayout::sections(
        largeOldFiles, {finding(largeOldFiles, "/d/song.mp3", 5 * gb), finding(largeOldFiles, "/d/shot.jpg", 5 * gb),
                        finding(largeOldFiles, "/d/book.pdf", 6 * gb)});
    std::vector<std::string> ids;
    for (const auto& section : ordered) ids.push_back(section.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"largeOldFiles.document", "largeOldFiles.photo", "largeOldFiles.audio"}));
}

TEST(CleanReviewLayoutTest, SharedEvidence) {
    auto stale = [](int days) { return finding(appLogs, "/l/" + std::to_string(days), 1, CleanEvidence::staleFor(days)); };
    EXPECT_EQ(CleanReviewLayout::sharedEvidence({stale(30), stale(30), stale(30)}), CleanEvidence::staleFor(30));
    EXPECT_EQ(CleanReviewLayout::sharedEvidence({stale(30), stale(30), stale(31)}), std::nullopt);
    EXPECT_EQ(CleanReviewLayout::sharedEvidence({}), std::nullopt);
}

TEST(CleanReviewLayoutTest, LanesQueriesAndCounts) {
    std::vector<CleanFinding> findings{finding(appCaches, "/h/Library/Caches/com.a", 10),
                                       finding(macOSInstallers, "/Applications/Install.app", 20),
                                       finding(largeOldFiles, "/d/x.mov", 30),
                                       finding(purgeableSpace, "/", 40)};
    for (int index = 0; index < 40; ++index) findings.push_back(finding(appLogs, "/logs/" + std::to_string(index)));
    auto bands = CleanReviewLayout::bands(findings);
    using L = CleanLaneScope;
    auto permanent = CleanReviewLayout::visibleBands(bands, L::permanent, "", CleanRowOrder::size, false);
    EXPECT_EQ(bandIDs(permanent), std::vector<std::string>{"everydayBuildup"});
    auto trash = CleanReviewLayout::visibleBands(bands, L::trash, "", CleanRowOrder::size, false);
    EXPECT_EQ(bandIDs(trash), std::vector<std::string>{"userReview"});
    EXPECT_EQ(sectionIDs(trash[0]), (std::vector<std::string>{"largeOldFiles.video", "macOSInstallers"}));
    EXPECT_EQ(laneItems(L::trash, findings).size(), 2u);
    EXPECT_EQ(title(L::trash), "Undo anytime");
    EXPECT_EQ(caption(L::all), "Everything the look found, in reading order");

    EXPECT_EQ(CleanReviewLayout::visibleBands(bands, L::all, " \t ", CleanRowOrder::size, false),
              CleanReviewLayout::visibleBands(bands, L::all, "", CleanRowOrder::size, false));
    auto cache = CleanReviewLayout::visibleBands(bands, L::all, " CACHE ", CleanRowOrder::size, false);
    ASSERT_EQ(bandIDs(cache), std::vector<std::string>{"everydayBuildup"});
    EXPECT_EQ(sectionIDs(cache[0]), std::vector<std::string>{"appCaches"});
    // Only the target's title matches: every row of it stays.
    auto byTitle = CleanReviewLayout::visibleBands(bands, L::all, "activity logs", CleanRowOrder::size, false);
    ASSERT_EQ(byTitle.size(), 1u);
    EXPECT_EQ(byTitle[0].sections[0].findings.size(), 40u);
    auto narrowed = CleanReviewLayout::visibleBands(bands, L::all, "/logs/3", CleanRowOrder::size, false);
    ASSERT_EQ(narrowed.size(), 1u);
    EXPECT_EQ(narrowed[0].sections[0].findings.size(), 11u);  // 3, 30..39
    EXPECT_EQ(narrowed[0].sections[0].itemCount, 40);
    EXPECT_TRUE(CleanReviewLayout::visibleBands(bands, L::all, "nothing like it", CleanRowOrder::size, false).empty());
}

TEST(CleanReviewLayoutTest, RowOrderWithItsTieBreakAndDirection) {
    auto section = CleanReviewLayout::sections(
        appCaches, {finding(appCaches, "/c/b", 5), finding(appCaches, "/c/a", 5), finding(appCaches, "/c/big", 9),
                    finding(appCaches, "/c/file 10", 1), finding(appCaches, "/c/File 9", 1)});
    std::vector<CleanReviewBand> bands{{"everydayBuildup", CleanGroup::everydayBuildup, "t", "d", section}};
    auto rows = [&](CleanRowOrder order, bool ascending) {
        return paths(CleanReviewLayout::visibleBands(bands, CleanLaneScope::all, "", order, ascending)[0]
                         .sections[0]
                         .findings);
    };
    using P = std::vector<std::string>;
    EXPECT_EQ(rows(CleanRowOrder::size, false), (P{"/c/big", "/c/a", "/c/b", "/c/File 9", "/c/file 10"}));
    EXPECT_EQ(rows(CleanRowOrder::size, true), (P{"/c/file 10", "/c/File 9", "/c/b", "/c/a", "/c/big"}));
    EXPECT_EQ(rows(CleanRowOrder::name, true), (P{"/c/a", "/c/b", "/c/big", "/c/File 9", "/c/file 10"}));
    EXPECT_EQ(rows(CleanRowOrder::name, false), (P{"/c/file 10", "/c/File 9", "/c/big", "/c/b", "/c/a"}));
    EXPECT_TRUE(ascendsByDefault(CleanRowOrder::name));
    EXPECT_FALSE(ascendsByDefault(CleanRowOrder::size));
    EXPECT_EQ(enumFromRaw<CleanRowOrder>("date"), std::nullopt);
}

TEST(CleanReviewLayoutTest, RowWindowsFoldLongSections) {
    auto rows = [](int count) {
        std::vector<CleanFinding> made;
        for (int index = 0; index < count; ++index) made.push_back(finding(appLogs, "/l/" + std::to_string(index), index));
        return made;
    };
    auto ten = CleanRowWindow::of(rows(10), false);
    EXPECT_FALSE(ten.isCappable);
    EXPECT_EQ(ten.shown.size(), 10u);
    auto eleven = CleanRowWindow::of(rows(11), false);
    EXPECT_TRUE(eleven.isCappable);
    EXPECT_EQ(eleven.shown.size(), 8u);
    EXPECT_EQ(eleven.hiddenCount, 3);
    EXPECT_EQ(eleven.hiddenBytes, 8 + 9 + 10);
    EXPECT_TRUE(eleven.hasHidden());
    auto all = CleanRowWindow::of(rows(11), true);
    EXPECT_EQ(all.shown.size(), 11u);
    EXPECT_TRUE(all.isCappable);
    EXPECT_FALSE(all.hasHidden());
}

TEST(CleanReviewLayoutTest, RowNamesAndDisposalSentences) {
    EXPECT_EQ(CleanReviewLayout::rowName(finding(projectBuildArtifacts, "/Users/ana/Code/app/build")), "Code/app/build");
    EXPECT_EQ(CleanReviewLayout::rowName(finding(appCaches, "/Users/ana/Library/Caches/x")), "x");
    EXPECT_EQ(CleanReviewLayout::trailingPath("/", 3), "/");
    EXPECT_EQ(CleanReviewLayout::trailingPath("a//b/", 0), "b");
    EXPECT_EQ(CleanReviewLayout::searchTexts(finding(trash, "/t/q")), (std::vector<std::string>{"q", "/t/q", "Trash"}));
    EXPECT_EQ(CleanReviewLayout::disposalSentence(0, CleanDisposal::permanent),
              "Frees 0 bytes. Once it's gone, it can't be brought back.");
    EXPECT_EQ(CleanReviewLayout::disposalSentence(2'500'000'000, CleanDisposal::trash),
              "Frees 2.5 GB once you empty the Trash. Nothing leaves your computer before that.");
    EXPECT_EQ(CleanReviewLayout::disposalSentence(1'200'000, CleanDisposal::reportOnly),
              "Nothing here is removed. The system is holding 1.2 MB it will hand back on its own when something needs the "
              "room.");
}

}  // namespace
}  // namespace cleanReviewLayoutTest
}  // namespace vantry
