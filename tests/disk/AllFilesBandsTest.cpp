#include "DiskTestSupport.h"

#include "disk/AllFilesBands.h"
#include "files/DiskFormat.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace allFilesBandsTest {
namespace {

using namespace std::chrono_literals;
using test::candidate;

const Date kNow = Date(std::chrono::seconds(1'710'504'000));

CategoryFile file(const std::string& path, std::int64_t bytes, DiskCategoryID category = DiskCategoryID::downloads,
                  std::optional<EvidenceKind> evidence = std::nullopt, bool concern = false) {
    CategoryFile made{candidate(path, bytes, category), evidence, std::nullopt};
    if (concern) made.concern = NeedsYouReason::onlyCopyOnThisMac;
    return made;
}

CategoryFile workingFolder(const std::string& path, std::int64_t bytes) {
    CategoryFile made = file(path, bytes, DiskCategoryID::systemData);
    made.candidate.isDirectory = true;
    return made;
}

std::vector<std::string> ids(const std::vector<DiskFileSection>& sections) {
    std::vector<std::string> out;
    for (const auto& section : sections) out.push_back(section.id);
    return out;
}

TEST(AllFilesBandsTest, ThePoolTakesEveryCategoryButApps) {
    CandidateList everything{candidate("/h/Downloads/a.zip", 10, DiskCategoryID::downloads),
                             candidate("/Applications/A.app", 90, DiskCategoryID::apps),
                             candidate("/h/Pictures/p.jpg", 20, DiskCategoryID::photos)};
    const std::vector<EvidencedFile> safe{{candidate("/h/Downloads/a.zip", 10, DiskCategoryID::downloads),
                                           EvidenceKind::inTrash},
                                          {candidate("/h/Downloads/only-safe.dmg", 5, DiskCategoryID::downloads),
                                           EvidenceKind::alreadyInstalled}};
    const auto pool = allFilesPoolFiles(everything, safe, {});
    std::vector<std::string> paths;
    for (const auto& pooled : pool) paths.push_back(pooled.id());
    // Photos come before Downloads (declaration order); the app never shows.
    EXPECT_EQ(paths, (std::vector<std::string>{"/h/Pictures/p.jpg", "/h/Downloads/a.zip", "/h/Downloads/only-safe.dmg"}));
    EXPECT_EQ(pool[1].evidence, EvidenceKind::inTrash);
}

TEST(AllFilesBandsTest, RecoveryPutsAConcernFirstAndRowsPutEvidenceFirst) {
    struct Case {
        CategoryFile file;
        DiskRecovery recovery;
        std::optional<std::string> reason;
    };
    const std::vector<Case> cases{
        {file("/h/a", 1, DiskCategoryID::downloads, EvidenceKind::inTrash, true), DiskRecovery::needsYou, "In the Trash"},
        {file("/h/b", 1, DiskCategoryID::downloads, EvidenceKind::copyElsewhere), DiskRecovery::keptSomewhereElse,
         "Kept somewhere else too"},
        {file("/h/c", 1, DiskCategoryID::downloads, EvidenceKind::quietCache), DiskRecovery::comesBackByItself,
         std::nullopt},
        {workingFolder("/h/.cache/thing", 1), DiskRecovery::comesBackByItself, "Working files, rebuilt when needed"},
        {file("/h/d", 1), DiskRecovery::onlyYouKnow, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recoveryOf(c.file), c.recovery) << c.file.id();
        const DiskFileRow row = allFilesRow(c.file, DiskAllLens::everything, "/h");
        if (c.reason) {
            EXPECT_EQ(row.reason(), c.reason) << c.file.id();
        }
        EXPECT_EQ(row.needsYou(), c.file.concern.has_value());
    }
    // The lens words only a row without another reason.
    EXPECT_EQ(allFilesRow(file("/h/d", 1), DiskAllLens::neverOpened, "/h").reason(), "Never opened");
    EXPECT_EQ(allFilesRow(file("/h/d", 1), DiskAllLens::overAYearAgo, "/h").reason(), "Not opened in over a year");
    EXPECT_EQ(allFilesRow(file("/h/b", 1, DiskCategoryID::downloads, EvidenceKind::copyElsewhere), DiskAllLens::neverOpened,
                          "/h")
                  .reason(),
              "Kept somewhere else too");
    const DiskFileRow plain = allFilesRow(file("/h/Downloads/e.txt", 1), DiskAllLens::everything, "/h");
    EXPECT_FALSE(plain.reason());
    EXPECT_EQ(plain.sortReason(), "");
    EXPECT_EQ(plain.subtitle(), "~/Downloads");
}

TEST(AllFilesBandsTest, BandsOfEachGrouping) {
    const std::vector<CategoryFile> files{
        file("/h/a.zip", 600, DiskCategoryID::downloads, EvidenceKind::inTrash),
        file("/h/b.mov", 300, DiskCategoryID::movies),
        file("/h/c.zip", 100, DiskCategoryID::downloads, std::nullopt, true),
        workingFolder("/h/.cache/tool", 1000),
    };
    struct Case {
        DiskAllGrouping grouping;
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases{
        {DiskAllGrouping::nothing, {"all", "system-caches"}},
        {DiskAllGrouping::recovery, {"alreadyInTheTrash", "needsYou", "onlyYouKnow", "system-caches"}},
        {DiskAllGrouping::place, {"downloads", "movies", "system-caches"}},
        {DiskAllGrouping::kind, {"public.item", "system-caches"}},
        {DiskAllGrouping::age, {"undated", "system-caches"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ids(allFilesSections(files, c.grouping, DiskAllLens::everything, {}, kNow, "/h")), c.ids)
            << rawValue(c.grouping);
    }
    const auto nothing = allFilesSections(files, DiskAllGrouping::nothing, DiskAllLens::everything, {}, kNow, "/h");
    // "all" has no title, no share and no note, even with a file that needs the user.
    EXPECT_FALSE(nothing[0].title);
    EXPECT_EQ(nothing[0].stat, diskByteFormatter().string(1000) + " · 3 items");
    EXPECT_FALSE(nothing[0].note);
    // The working files count against the whole list: 1000 of 2000.
    EXPECT_EQ(nothing[1].title, "Working files the system rebuilds");
    EXPECT_EQ(nothing[1].stat, diskByteFormatter().string(1000) + " · " + formatPercent(0.5, 0) + " of this list · 1 item");
    const auto place = allFilesSections(files, DiskAllGrouping::place, DiskAllLens::everything, {}, kNow, "/h");
    EXPECT_EQ(place[0].note, "1 needs you");
    EXPECT_EQ(place[0].title, "Downloads");

    // Only working folders: one band, the whole list.
    const auto only = allFilesSections({workingFolder("/h/.cache/x", 5)}, DiskAllGrouping::kind, DiskAllLens::everything,
                                       {}, kNow, "/h");
    ASSERT_EQ(ids(only), std::vector<std::string>{"system-caches"});
    EXPECT_NE(only[0].stat->find(formatPercent(1.0, 0)), std::string::npos);
    EXPECT_TRUE(allFilesSections({}, DiskAllGrouping::kind, DiskAllLens::everything, {}, kNow, "/h").empty());
}

TEST(AllFilesBandsTest, KindsAndAgesByTheirRules) {
    CategoryFile folder = file("/h/Downloads/unpacked", 50);
    folder.candidate.isDirectory = true;
    const std::unordered_map<std::string, FileKind> kinds{{"/h/a.png", {"public.png", "PNG image"}},
                                                          {"/h/b.jpg", {"public.jpeg", "JPEG image"}}};
    const auto byKind = allFilesSections({file("/h/a.png", 50), file("/h/b.jpg", 50), folder}, DiskAllGrouping::kind,
                                         DiskAllLens::everything, kinds, kNow, "/h");
    // Equal sizes come by id.
    EXPECT_EQ(ids(byKind), (std::vector<std::string>{"public.folder", "public.jpeg", "public.png"}));
    EXPECT_EQ(byKind[0].title, "Folder");

    auto opened = [](const std::string& path, std::chrono::seconds ago) {
        CategoryFile made = file(path, 10);
        made.candidate.lastOpened = LastOpened::at(kNow - ago);
        return made;
    };
    const auto byAge = allFilesSections({opened("/h/year", 31'536'000s), opened("/h/older", 31'536'001s),
                                         opened("/h/month", 2'592'000s)},
                                        DiskAllGrouping::age, DiskAllLens::everything, {}, kNow, "/h");
    ASSERT_EQ(ids(byAge), (std::vector<std::string>{"overAYear", "earlierThisYear", "thisMonth"}));
    EXPECT_TRUE(byAge[0].isAged);
    EXPECT_EQ(byAge[0].rows[0].path(), "/h/older");
    EXPECT_EQ(byAge[1].rows[0].path(), "/h/year");

    // Shared reasons: two alike rows share; one needing the user stops it.
    const auto alike = allFilesSections({file("/h/x", 5, DiskCategoryID::downloads, EvidenceKind::systemRecreates),
                                         file("/h/y", 5, DiskCategoryID::downloads, EvidenceKind::systemRecreates)},
                                        DiskAllGrouping::nothing, DiskAllLens::everything, {}, kNow, "/h");
    EXPECT_TRUE(alike[0].sharedReason);
    const auto mixed = allFilesSections({file("/h/x", 5, DiskCategoryID::downloads, EvidenceKind::systemRecreates),
                                         file("/h/y", 5, DiskCategoryID::downloads, EvidenceKind::systemRecreates, true)},
                                        DiskAllGrouping::nothing, DiskAllLens::everything, {}, kNow, "/h");
    EXPECT_FALSE(mixed[0].sharedReason);
    EXPECT_EQ(needsYouNote(0), std::nullopt);
    EXPECT_EQ(needsYouNote(1204), formatNumber(1204, 0) + " need you");
}

}  // namespace
}  // namespace allFilesBandsTest
}  // namespace vantry
