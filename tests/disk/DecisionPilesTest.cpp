#include "disk/DiskHomeReadout.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vantry {
namespace {

FileCandidate file(std::string path, std::int64_t bytes, DiskCategoryID category) {
    FileCandidate made;
    made.name = path.substr(path.rfind('/') + 1);
    made.path = std::move(path);
    made.bytes = bytes;
    made.category = category;
    return made;
}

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
        {"offered files leave their pile", {file("/h/Documents/a", 10, C::documents), file("/h/Documents/b", 5, C::documents)},
         {"/h/Documents/a"}, {{C::documents, 5, 1}}},
        {"a path listed twice counts at its first place",
         {file("/h/Music/a", 7, C::music), file("/h/Music/a", 9, C::documents)}, {}, {{C::music, 7, 1}}},
        {"apps never pile, and an app entry does not use up its path",
         {file("/h/x", 3, C::apps), file("/h/x", 4, C::downloads)}, {}, {{C::downloads, 4, 1}}},
        {"negative sizes count as nothing, the file still counts",
         {file("/h/Movies/a", -50, C::movies), file("/h/Movies/b", 2, C::movies)}, {}, {{C::movies, 2, 2}}},
        {"a pile of nothing but empty files is left out", {file("/h/Desktop/e", 0, C::desktop)}, {}, {}},
        {"biggest first, equal sizes by raw value",
         {file("/h/Music/m", 5, C::music), file("/h/Documents/d", 5, C::documents), file("/h/Movies/v", 8, C::movies)},
         {}, {{C::movies, 8, 1}, {C::documents, 5, 1}, {C::music, 5, 1}}},
        {"a path split unlike its offered text is still offered",
         {file(longLeaf, 6, C::documents), file("/h/Documents/y", 1, C::documents)}, {longLeaf},
         {{C::documents, 1, 1}}},
        {"a path split two ways is still one path",
         {file(longLeaf, 6, C::documents), file(longLeaf, 6, C::documents)}, {}, {{C::documents, 6, 1}}},
        {"paths that differ only after the folder stay apart",
         {file("/h/Documents/abcdefgh1", 1, C::documents), file("/h/Documents/abcdefgh2", 1, C::documents),
          file("/h/Documents/abcdefgh", 1, C::documents)},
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
        files.push_back(file(path, static_cast<std::int64_t>(random() % 1000) - 10, categories[random() % 5]));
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
        file("/h/Documents/b", 5, C::documents), file("/h/Documents/a", 5, C::documents),
        file("/h/Documents/c", 9, C::documents), file("/h/Music/z", 99, C::music),
        file("/h/Documents/a", 1, C::documents), file("/h/Documents/gone", 50, C::documents)});
    EXPECT_EQ(pileFiles(C::documents, list, {"/h/Documents/gone"}),
              (std::vector<std::string>{"/h/Documents/c", "/h/Documents/a", "/h/Documents/b"}));
}

}  // namespace
}  // namespace vantry
