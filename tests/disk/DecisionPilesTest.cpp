#include "DiskTestSupport.h"

#include "disk/DiskHomeReadout.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace decisionPilesTest {
namespace {

using test::candidate;

using C = DiskCategoryID;

TEST(DecisionPiles, EachPathCountsOnceOutsideTheOfferedAndTheApps) {
    // A last piece too long for a row stays with its folder's text, so the
    // list splits that path unlike the offered text of the same path.
    const std::string longLeaf = "/h/Documents/" + std::string(70'000, 'x');
    const struct {
        const char* name;
        std::vector<FileCandidate> files;
        std::unordered_set<std::string> offered;
        std::vector<DecisionPile> expected;
    } cases[] = {
        {"offered files leave their pile", {candidate("/h/Documents/a", 10, C::documents), candidate("/h/Documents/b", 5, C::documents)},
         {"/h/Documents/a"}, {{C::documents, 5, 1}}},
        {"a path listed twice counts at its first place",
         {candidate("/h/Music/a", 7, C::music), candidate("/h/Music/a", 9, C::documents)}, {}, {{C::music, 7, 1}}},
        {"apps never pile, and an app entry does not use up its path",
         {candidate("/h/x", 3, C::apps), candidate("/h/x", 4, C::downloads)}, {}, {{C::downloads, 4, 1}}},
        {"negative sizes count as nothing, the file still counts",
         {candidate("/h/Movies/a", -50, C::movies), candidate("/h/Movies/b", 2, C::movies)}, {}, {{C::movies, 2, 2}}},
        {"a pile of nothing but empty files is left out", {candidate("/h/Desktop/e", 0, C::desktop)}, {}, {}},
        {"biggest first, equal sizes by raw value",
         {candidate("/h/Music/m", 5, C::music), candidate("/h/Documents/d", 5, C::documents), candidate("/h/Movies/v", 8, C::movies)},
         {}, {{C::movies, 8, 1}, {C::documents, 5, 1}, {C::music, 5, 1}}},
        {"a path split unlike its offered text is still offered",
         {candidate(longLeaf, 6, C::documents), candidate("/h/Documents/y", 1, C::documents)}, {longLeaf},
         {{C::documents, 1, 1}}},
        {"a path split two ways is still one path",
         {candidate(longLeaf, 6, C::documents), candidate(longLeaf, 6, C::documents)}, {}, {{C::documents, 6, 1}}},
        {"paths that differ only after the folder stay apart",
         {candidate("/h/Documents/abcdefgh1", 1, C::documents), candidate("/h/Documents/abcdefgh2", 1, C::documents),
          candidate("/h/Documents/abcdefgh", 1, C::documents)},
         {}, {{C::documents, 3, 3}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decisionPiles(CandidateList(c.files), c.offered), c.expected) << c.name;
    }
}

TEST(DecisionPiles, AGreatScanWithRepeatsAgreesWithCountingPathByPath) {
    std::mt19937 random(5);
    std::vector<FileCandidate> files;
    std::unordered_set<std::string> offered;
    const C categories[] = {C::documents, C::downloads, C::music, C::apps, C::photos};
    for (int index = 0; index < 60'000; ++index) {
        // Folders recur out of order and some names repeat, so paths repeat far apart.
        const std::string path = "/h/f" + std::to_string(random() % 900) + "/n" + std::to_string(random() % 400);
        files.push_back(candidate(path, static_cast<std::int64_t>(random() % 1000) - 10, categories[random() % 5]));
        if (random() % 13 == 0) offered.insert(path);
    }
    std::map<C, std::pair<std::int64_t, int>> counted;
    std::set<std::string> seen;
    for (const auto& one : files) {
        if (one.category == C::apps || offered.contains(one.path) || !seen.insert(one.path).second) continue;
        counted[one.category].first += std::max<std::int64_t>(one.bytes, 0);
        counted[one.category].second += 1;
    }
    const CandidateList list(files);
    const auto piles = decisionPiles(list, offered);
    ASSERT_EQ(piles.size(), counted.size());
    for (const auto& pile : piles) {
        EXPECT_EQ(pile.bytes, counted[pile.id].first) << rawValue(pile.id);
        EXPECT_EQ(pile.fileCount, counted[pile.id].second) << rawValue(pile.id);
    }
    // A pile's own list meets each path of its category once, whatever other categories listed it as.
    for (const auto& pile : piles) {
        std::set<std::string> expected;
        for (const auto& one : files)
            if (one.category == pile.id && !offered.contains(one.path)) expected.insert(one.path);
        const auto paths = pileFiles(pile.id, list, offered);
        EXPECT_EQ(paths.size(), expected.size()) << rawValue(pile.id);
        EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()), expected) << rawValue(pile.id);
    }
}

TEST(DecisionPiles, APilesFilesGoBiggestFirstThenByPath) {
    const CandidateList list(std::vector<FileCandidate>{
        candidate("/h/Documents/b", 5, C::documents), candidate("/h/Documents/a", 5, C::documents),
        candidate("/h/Documents/c", 9, C::documents), candidate("/h/Music/z", 99, C::music),
        candidate("/h/Documents/a", 1, C::documents), candidate("/h/Documents/gone", 50, C::documents)});
    EXPECT_EQ(pileFiles(C::documents, list, {"/h/Documents/gone"}),
              (std::vector<std::string>{"/h/Documents/c", "/h/Documents/a", "/h/Documents/b"}));
}

}  // namespace
}  // namespace decisionPilesTest
}  // namespace vantry
