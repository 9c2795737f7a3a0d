#include "disk/AgeGroup.h"
#include "disk/CategoryFile.h"

#include "disk/ScanPoolFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <unordered_set>

namespace vantry {
namespace categoryFileTest {
namespace {

using test::kDay;
using test::kYear;
using test::PoolFile;
using test::pathsOf;
using test::scanNow;
using test::secondsAgo;
using enum DiskCategoryID;

FileCandidate candidate(std::string path, DiskCategoryID category, std::int64_t bytes = 1) {
    return PoolFile(std::move(path), bytes).in(category).file.candidate;
}

TEST(CategoryFileTest, MergesTheThreeListsEverythingFirst) {
    const std::vector<FileCandidate> everything{candidate("/d/a", documents), candidate("/x/apps", apps),
                                                candidate("/d/b", documents), candidate("/d/a", documents, 99),
                                                candidate("/d/c", documents)};
    const std::vector<EvidencedFile> safe{{candidate("/d/b", documents), EvidenceKind::copyElsewhere},
                                          {candidate("/d/b", documents), EvidenceKind::inTrash},
                                          {candidate("/d/only-safe", documents), EvidenceKind::quietCache},
                                          {candidate("/m/safe", movies), EvidenceKind::inTrash}};
    const std::vector<ReviewFile> needsYou{{candidate("/d/c", documents)},
                                           {candidate("/d/only-safe", documents)},
                                           {candidate("/d/only-needs", documents)}};

    auto files = CategoryFile::files(documents, everything, safe, needsYou, {});
    EXPECT_EQ(pathsOf(files), (std::vector<std::string>{"/d/a", "/d/b", "/d/c", "/d/only-safe", "/d/only-needs"}));
    EXPECT_EQ(files[0].candidate.bytes, 1) << "the first occurrence of a path wins";
    EXPECT_EQ(files[0].evidence, std::nullopt);
    EXPECT_EQ(files[1].evidence, EvidenceKind::copyElsewhere) << "the first evidence of a path";
    EXPECT_EQ(files[1].concern, std::nullopt);
    EXPECT_EQ(files[2].concern, NeedsYouReason::onlyCopyOnThisMac);
    EXPECT_EQ(files[3].evidence, EvidenceKind::quietCache);
    EXPECT_EQ(files[3].concern, std::nullopt) << "a file only in safe carries no concern";
    EXPECT_EQ(files[4].evidence, std::nullopt);
    EXPECT_EQ(files[4].concern, NeedsYouReason::onlyCopyOnThisMac);
    EXPECT_EQ(CategoryFile::needsYouCount(files), 2u);

    auto without = CategoryFile::files(documents, everything, safe, needsYou, {"/d/b", "/d/only-needs"});
    EXPECT_EQ(pathsOf(without), (std::vector<std::string>{"/d/a", "/d/c", "/d/only-safe"}));
}

TEST(CategoryFileTest, PoolBuildsEachCategoryOnItsOwn) {
    const std::vector<FileCandidate> everything{candidate("/d/a", documents), candidate("/x/tool.app", apps),
                                                candidate("/shared", movies), candidate("/shared", music)};
    const std::vector<EvidencedFile> safe{{candidate("/m/old.mov", movies), EvidenceKind::inTrash},
                                          {candidate("/x/other.app", apps), EvidenceKind::alreadyInstalled}};
    auto pool = CategoryFile::pool(everything, safe, {}, {}, {apps});
    EXPECT_FALSE(pool.contains(apps));
    EXPECT_EQ(pool.size(), allCases<DiskCategoryID>().size() - 1);
    EXPECT_EQ(pathsOf(pool.at(documents)), std::vector<std::string>{"/d/a"});
    EXPECT_EQ(pathsOf(pool.at(movies)), (std::vector<std::string>{"/shared", "/m/old.mov"}));
    EXPECT_EQ(pathsOf(pool.at(music)), std::vector<std::string>{"/shared"}) << "seen paths are kept per category";
    EXPECT_TRUE(pool.at(trash).empty());
    for (auto category : allCases<DiskCategoryID>()) {
        if (category == apps) continue;
        EXPECT_EQ(pool.at(category), CategoryFile::files(category, everything, safe, {}, {})) << rawValue(category);
    }
}

// The merge as its contract reads, one list after another with a plain
// search for each path: what the one-table merge must give.
std::vector<CategoryFile> mergedByHand(DiskCategoryID category, const std::vector<FileCandidate>& everything,
                                       const std::vector<EvidencedFile>& safe, const std::vector<ReviewFile>& needsYou,
                                       const std::set<std::string>& excluded) {
    std::vector<CategoryFile> files;
    auto listed = [&](const std::string& path) {
        return std::ranges::any_of(files, [&](const CategoryFile& file) { return file.candidate.path == path; });
    };
    auto firstEvidence = [&](const std::string& path) -> std::optional<EvidenceKind> {
        for (const auto& file : safe)
            if (file.candidate.category == category && file.candidate.path == path) return file.evidence;
        return std::nullopt;
    };
    auto concerned = [&](const std::string& path) {
        return std::ranges::any_of(needsYou, [&](const ReviewFile& file) {
            return file.candidate.category == category && file.candidate.path == path;
        });
    };
    for (const auto& file : everything) {
        if (file.category != category || excluded.contains(file.path) || listed(file.path)) continue;
        CategoryFile made{file, firstEvidence(file.path), std::nullopt};
        if (concerned(file.path)) made.concern = NeedsYouReason::onlyCopyOnThisMac;
        files.push_back(std::move(made));
    }
    for (const auto& file : safe) {
        if (file.candidate.category != category || excluded.contains(file.candidate.path) || listed(file.candidate.path))
            continue;
        files.push_back({file.candidate, file.evidence, std::nullopt});
    }
    for (const auto& file : needsYou) {
        if (file.candidate.category != category || excluded.contains(file.candidate.path) || listed(file.candidate.path))
            continue;
        files.push_back({file.candidate, std::nullopt, NeedsYouReason::onlyCopyOnThisMac});
    }
    return files;
}

TEST(CategoryFileTest, TheMergeOfRandomListsIsTheMergeByHand) {
    // Paths met in several lists and places, split by the scan list at
    // different folders ("/d/a/b" beside "/d/ab"), some excluded.
    const char* const paths[] = {"/d/a/b", "/d/ab", "/d/a", "/d/a/", "/m/x.mov", "/x", "/d/a/b/c", "/m/x.mo"};
    const DiskCategoryID places[] = {documents, movies, apps, music};
    const EvidenceKind evidence[] = {EvidenceKind::copyElsewhere, EvidenceKind::inTrash, EvidenceKind::quietCache};
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        std::vector<FileCandidate> everything;
        std::vector<EvidencedFile> safe;
        std::vector<ReviewFile> needsYou;
        auto made = [&] {
            return candidate(paths[random() % 8], places[random() % 4], static_cast<std::int64_t>(random() % 100));
        };
        for (int index = static_cast<int>(random() % 16); index > 0; --index) everything.push_back(made());
        for (int index = static_cast<int>(random() % 12); index > 0; --index) safe.push_back({made(), evidence[random() % 3]});
        for (int index = static_cast<int>(random() % 8); index > 0; --index) needsYou.push_back({made()});
        std::set<std::string> excluded;
        if (random() % 3 == 0) excluded.insert(paths[random() % 8]);
        const CandidateList list(everything);
        std::vector<CategoryFile> inOrder;
        for (auto category : allCases<DiskCategoryID>()) {
            const auto expected = mergedByHand(category, everything, safe, needsYou, excluded);
            EXPECT_EQ(CategoryFile::files(category, list, safe, needsYou, excluded), expected)
                << round << " " << rawValue(category);
            if (category != apps) inOrder.insert(inOrder.end(), expected.begin(), expected.end());
        }
        EXPECT_EQ(CategoryFile::pooledInOrder(list, safe, needsYou, excluded, {apps}), inOrder) << round;
    }
}

TEST(CategoryFileTest, EqualityAndHashingCoverEveryField) {
    CategoryFile a = PoolFile("/d/a", 5).evidence(EvidenceKind::inTrash);
    CategoryFile b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<CategoryFile>{}(a), std::hash<CategoryFile>{}(b));
    b.concern = NeedsYouReason::onlyCopyOnThisMac;
    EXPECT_NE(a, b);
    b = a;
    b.evidence = EvidenceKind::copyElsewhere;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), "/d/a");
}

TEST(AgeGroupTest, BandsAreRollingWindowsFromNow) {
    struct Case {
        const char* what;
        LastOpened lastOpened;
        AgeGroup::Band band;
    };
    const std::vector<Case> cases{
        {"thirty days exactly", LastOpened::at(secondsAgo(2'592'000)), AgeGroup::Band::thisMonth},
        {"a second more", LastOpened::at(secondsAgo(2'592'001)), AgeGroup::Band::earlierThisYear},
        {"a year exactly", LastOpened::at(secondsAgo(kYear)), AgeGroup::Band::earlierThisYear},
        {"a year and a second", LastOpened::at(secondsAgo(kYear + 1)), AgeGroup::Band::overAYear},
        {"tomorrow", LastOpened::at(secondsAgo(-kDay)), AgeGroup::Band::thisMonth},
        {"never", LastOpened::never(), AgeGroup::Band::undated},
        {"unmeasured", LastOpened::unmeasured(), AgeGroup::Band::undated},
    };
    for (const auto& c : cases) {
        CategoryFile file = PoolFile("/f", 1);
        file.candidate.lastOpened = c.lastOpened;
        auto groups = AgeGroup::groups({file}, scanNow());
        ASSERT_EQ(groups.size(), 1u) << c.what;
        EXPECT_EQ(groups[0].id, c.band) << c.what;
    }
}

TEST(AgeGroupTest, GroupsComeInBandOrderKeepingInputOrder) {
    std::vector<CategoryFile> files{PoolFile("/never", 1).neverOpened(), PoolFile("/recent-1", 1).opened(secondsAgo(kDay)),
                                    PoolFile("/old", 1).opened(secondsAgo(2 * kYear)),
                                    PoolFile("/recent-2", 1).opened(secondsAgo(2 * kDay))};
    auto groups = AgeGroup::groups(files, scanNow());
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].id, AgeGroup::Band::overAYear);
    EXPECT_EQ(groups[1].id, AgeGroup::Band::thisMonth);
    EXPECT_EQ(pathsOf(groups[1].files), (std::vector<std::string>{"/recent-1", "/recent-2"}));
    EXPECT_EQ(groups[2].id, AgeGroup::Band::undated);
    EXPECT_TRUE(AgeGroup::groups({}, scanNow()).empty());

    EXPECT_EQ(title(AgeGroup::Band::overAYear), "Over a year ago");
    EXPECT_EQ(title(AgeGroup::Band::earlierThisYear), "Earlier this year");
    EXPECT_EQ(title(AgeGroup::Band::thisMonth), "This month");
    EXPECT_EQ(title(AgeGroup::Band::undated), "No date recorded");
    EXPECT_EQ(rawValue(AgeGroup::Band::earlierThisYear), "earlierThisYear");
    EXPECT_EQ(enumFromRaw<AgeGroup::Band>("lastWeek"), std::nullopt);
}

}  // namespace
}  // namespace categoryFileTest
}  // namespace vantry
