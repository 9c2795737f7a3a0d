#include "disk/Scan.h"
#include "disk/ScanEngine.h"
#include "disk/ScanSuggestions.h"

#include "disk/ScanPoolFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace scanSuggestionsTest {
namespace {

using test::kYear;
using test::PoolFile;
using test::rule;
using test::scanNow;
using test::secondsAgo;
using enum ScanAttribute;
using enum ScanComparator;
using enum DiskCategoryID;

constexpr std::int64_t MB = 1'000'000;
constexpr std::int64_t GB = 1'000'000'000;

const FileKinds someKinds{{"/k/known.pdf", {"com.adobe.pdf", "PDF document"}}};

std::vector<CategoryFile> sized(const std::string& stem, int count, std::int64_t bytes, DiskCategoryID category = movies) {
    std::vector<CategoryFile> files;
    for (int index = 0; index < count; ++index) {
        files.push_back(PoolFile(stem + std::to_string(index), bytes).in(category).opened(secondsAgo(10)));
    }
    return files;
}

std::vector<CategoryFile> joined(std::initializer_list<std::vector<CategoryFile>> parts) {
    std::vector<CategoryFile> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> namesOf(const std::vector<Scan>& scans) {
    std::vector<std::string> names;
    for (const auto& scan : scans) names.push_back(scan.name);
    return names;
}

std::vector<Scan> builtIns() {
    return {Scan::neverOpened(), Scan::overAYearAgo(kYear), Scan::bigFiles(), Scan::installersAlreadyUsed(),
            Scan::alsoInICloud()};
}

TEST(ScanSuggestionsTest, StableIDsFollowTheWordsNotTheOrder) {
    const auto folder = rule(kind, matches, ScanValue::kind("public.folder"));
    const auto never = rule(lastOpened, ScanComparator::never, ScanValue::nothing());
    EXPECT_EQ(Scan::stableID({folder, never}, {}, ScanMatch::all).text(), "108734B2-9712-4290-A133-3EB5B670EFE1");
    EXPECT_EQ(Scan::stableID({never, folder}, {}, ScanMatch::all), Scan::stableID({folder, never}, {}, ScanMatch::all));
    EXPECT_EQ(Scan::stableID({rule(size, over, ScanValue::bytes(GB))}, {}, ScanMatch::all).text(),
              "15FBA9FB-AC8B-4921-8E1C-766627A3D8BC");
    EXPECT_EQ(Scan::stableID({rule(whereItLives, matches, ScanValue::place(downloads)),
                              rule(lastOpened, before, ScanValue::age(kYear))},
                             {}, ScanMatch::all)
                  .text(),
              "76EBCB5E-3FD0-4CE9-862A-EE5025CE2564");

    EXPECT_EQ(Scan::stableID({folder}, {movies, trash}, ScanMatch::any),
              Scan::stableID({folder}, {trash, movies}, ScanMatch::any));
    EXPECT_NE(Scan::stableID({folder}, {movies}, ScanMatch::any), Scan::stableID({folder}, {}, ScanMatch::any));
    EXPECT_NE(Scan::stableID({folder}, {}, ScanMatch::any), Scan::stableID({folder}, {}, ScanMatch::all));
    // A value a comparator does not take is no part of the words.
    EXPECT_EQ(Scan::stableID({rule(lastOpened, ScanComparator::never, ScanValue::age(5))}, {}, ScanMatch::all),
              Scan::stableID({never}, {}, ScanMatch::all));
}

TEST(ScanSuggestionsTest, NeverOpenedKind) {
    const std::vector<CategoryFile> pool{
        PoolFile("/k/a", 300).folder().neverOpened(), PoolFile("/k/b", 300).folder().neverOpened(),
        PoolFile("/k/known.pdf", 500).neverOpened(), PoolFile("/k/opened.pdf", 9000).opened(secondsAgo(5)),
        PoolFile("/k/unknown.bin", 100).neverOpened()};
    auto folders = ScanSuggestions::neverOpenedKind(pool, someKinds);
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->name, "Folder you have never opened");
    EXPECT_EQ(folders->criteria, (std::vector{rule(kind, matches, ScanValue::kind("public.folder")),
                                              rule(lastOpened, ScanComparator::never)}));
    EXPECT_EQ(folders->id.text(), "108734B2-9712-4290-A133-3EB5B670EFE1");
    EXPECT_EQ(folders->origin, ScanOrigin::suggested);
    EXPECT_EQ(folders->match, ScanMatch::all);
    EXPECT_TRUE(folders->places.empty());

    EXPECT_FALSE(ScanSuggestions::neverOpenedKind(pool, {})) << "no kinds known, no suggestion";
    EXPECT_FALSE(ScanSuggestions::neverOpenedKind({PoolFile("/k/x", 900).neverOpened()}, someKinds))
        << "unknown kinds are never suggested";
    EXPECT_FALSE(ScanSuggestions::neverOpenedKind({PoolFile("/k/known.pdf", 9).opened(secondsAgo(1))}, someKinds));
    EXPECT_FALSE(ScanSuggestions::neverOpenedKind({}, someKinds));

    auto pdf = ScanSuggestions::neverOpenedKind({PoolFile("/k/known.pdf", 900).neverOpened()}, someKinds);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->name, "PDF document you have never opened");
}

TEST(ScanSuggestionsTest, BiggerThanNarrowsBigFilesToAHandful) {
    struct Case {
        const char* what;
        std::vector<CategoryFile> pool;
        std::optional<std::string> name;
    };
    const std::vector<Case> cases{
        {"forty big files are few enough", sized("/b", 40, 600 * MB), std::nullopt},
        {"forty-one, three over 1 GB", joined({sized("/b", 41, 600 * MB), sized("/g", 3, 2 * GB)}), "Bigger than 1 GB"},
        {"1 GB still crowded, 5 GB narrows", joined({sized("/b", 45, 2 * GB), sized("/g", 3, 6 * GB)}),
         "Bigger than 5 GB"},
        {"1 GB crowded, 5 and 10 GB too few", joined({sized("/b", 45, 2 * GB), sized("/g", 1, 11 * GB)}),
         std::nullopt},
        {"equal to a step is not over it", joined({sized("/b", 41, 600 * MB), sized("/g", 2, GB)}), std::nullopt},
    };
    for (const auto& c : cases) {
        auto scan = ScanSuggestions::biggerThan(c.pool, scanNow(), {});
        EXPECT_EQ(scan ? std::optional(scan->name) : std::nullopt, c.name) << c.what;
        if (scan) {
            ASSERT_EQ(scan->criteria.size(), 1u);
            EXPECT_EQ(scan->id, Scan::stableID(scan->criteria, {}, ScanMatch::all));
            EXPECT_EQ(scan->origin, ScanOrigin::suggested);
        }
    }
}

TEST(ScanSuggestionsTest, QuietCategoryCountsFilesUnopenedForOverAYear) {
    const std::vector<CategoryFile> pool{
        PoolFile("/d/exactly-a-year", 900).in(documents).opened(secondsAgo(kYear)),
        PoolFile("/m/a-second-more", 500).in(music).opened(secondsAgo(kYear + 1)),
        PoolFile("/o/old-other", 9000).in(other).opened(secondsAgo(3 * kYear)),
        PoolFile("/d/never", 9000).in(documents).neverOpened(),
        PoolFile("/d/unmeasured", 9000).in(documents)};
    auto quiet = ScanSuggestions::quietCategory(pool, scanNow(), kYear);
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->name, "Music & Audio, not opened in a year");
    EXPECT_EQ(quiet->criteria, (std::vector{rule(whereItLives, matches, ScanValue::place(music)),
                                            rule(lastOpened, before, ScanValue::age(kYear))}));
    EXPECT_EQ(quiet->id, Scan::stableID(quiet->criteria, {}, ScanMatch::all));

    EXPECT_FALSE(ScanSuggestions::quietCategory({pool[0], pool[2], pool[3]}, scanNow(), kYear));
}

// Two documents unopened for two years and three never-opened folders,
// with room to spare.
std::vector<CategoryFile> everydayPool(std::int64_t documentBytes, std::int64_t folderBytes) {
    return {PoolFile("/d/report.pdf", documentBytes).in(documents).opened(secondsAgo(2 * kYear)),
            PoolFile("/d/thesis.pdf", documentBytes).in(documents).opened(secondsAgo(2 * kYear)),
            PoolFile("/f/one", folderBytes).in(desktop).folder().neverOpened(),
            PoolFile("/f/two", folderBytes).in(desktop).folder().neverOpened(),
            PoolFile("/f/three", folderBytes).in(desktop).folder().neverOpened(),
            PoolFile("/k/known.pdf", 10).opened(secondsAgo(1))};
}

TEST(ScanSuggestionsTest, KeptSuggestionsComeLargestFirstAndTiesByName) {
    EXPECT_TRUE(ScanSuggestions::suggestions({}, scanNow(), someKinds, builtIns(), kYear).empty());

    auto scans = ScanSuggestions::suggestions(everydayPool(GB, 200 * MB), scanNow(), someKinds, builtIns(), kYear);
    EXPECT_EQ(namesOf(scans), (std::vector<std::string>{"Documents, not opened in a year", "Folder you have never opened"}));

    scans = ScanSuggestions::suggestions(everydayPool(500 * MB, GB), scanNow(), someKinds, builtIns(), kYear);
    EXPECT_EQ(namesOf(scans), (std::vector<std::string>{"Folder you have never opened", "Documents, not opened in a year"}));

    // 2 × 1.5 GB against 3 × 1 GB.
    scans = ScanSuggestions::suggestions(everydayPool(1'500 * MB, GB), scanNow(), someKinds, builtIns(), kYear);
    EXPECT_EQ(namesOf(scans), (std::vector<std::string>{"Documents, not opened in a year", "Folder you have never opened"}))
        << "equal bytes: ascending name";
}

TEST(ScanSuggestionsTest, QuestionsAlreadyAskedAreDropped) {
    const auto pool = everydayPool(GB, 500 * MB);
    Scan saved{UUID::random(), "My folders", {},
               {rule(lastOpened, ScanComparator::never), rule(kind, matches, ScanValue::kind("public.folder")),
                rule(lastOpened, ScanComparator::never)},
               ScanMatch::all, ScanOrigin::user};
    auto existing = builtIns();
    existing.push_back(saved);
    EXPECT_EQ(namesOf(ScanSuggestions::suggestions(pool, scanNow(), someKinds, existing, kYear)),
              std::vector<std::string>{"Documents, not opened in a year"});

    existing.back().places = {desktop};
    EXPECT_EQ(ScanSuggestions::suggestions(pool, scanNow(), someKinds, existing, kYear).size(), 2u)
        << "with a place it is another question";
    existing.back().places = {};
    existing.back().match = ScanMatch::any;
    EXPECT_EQ(ScanSuggestions::suggestions(pool, scanNow(), someKinds, existing, kYear).size(), 2u);
}

TEST(ScanSuggestionsTest, ASuggestionMustCatchTwoFilesAndAFloorOfBytes) {
    // 50 GB in the pool: the floor is 500 MB.
    auto filler = PoolFile("/o/filler", 50 * GB - 2 * 240 * MB - 10).in(other).neverOpened();
    std::vector<CategoryFile> pool{PoolFile("/d/a", 240 * MB).in(documents).opened(secondsAgo(2 * kYear)),
                                   PoolFile("/d/b", 240 * MB).in(documents).opened(secondsAgo(2 * kYear)),
                                   PoolFile("/k/known.pdf", 10).opened(secondsAgo(1)), filler};
    EXPECT_TRUE(ScanSuggestions::suggestions(pool, scanNow(), someKinds, builtIns(), kYear).empty()) << "480 MB < 500 MB";

    pool[0].candidate.bytes = 260 * MB;
    pool[3].candidate.bytes -= 20 * MB;
    EXPECT_EQ(namesOf(ScanSuggestions::suggestions(pool, scanNow(), someKinds, builtIns(), kYear)),
              std::vector<std::string>{"Documents, not opened in a year"})
        << "500 MB exactly reaches the floor";

    const std::vector<CategoryFile> lone{PoolFile("/f/only", 5 * GB).folder().neverOpened(),
                                         PoolFile("/k/known.pdf", 10).opened(secondsAgo(1))};
    EXPECT_TRUE(ScanSuggestions::suggestions(lone, scanNow(), someKinds, builtIns(), kYear).empty()) << "one file is not enough";
}

TEST(ScanSuggestionsTest, AtMostThreeAndTheSameEveryTime) {
    auto pool = joined({everydayPool(GB, 500 * MB), sized("/b", 41, 600 * MB), sized("/g", 3, 2 * GB)});
    auto first = ScanSuggestions::suggestions(pool, scanNow(), someKinds, builtIns(), kYear);
    auto second = ScanSuggestions::suggestions(pool, scanNow(), someKinds, builtIns(), kYear);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(namesOf(first), (std::vector<std::string>{"Bigger than 1 GB", "Documents, not opened in a year",
                                                        "Folder you have never opened"}));
    EXPECT_EQ(first, second) << "same scans, same ids";
    EXPECT_NE(first[0].criteria[0].id, second[0].criteria[0].id) << "rule ids are fresh";
    for (const auto& scan : first) {
        EXPECT_EQ(scan.origin, ScanOrigin::suggested);
        EXPECT_EQ(scan.id, Scan::stableID(scan.criteria, scan.places, scan.match));
    }
}

}  // namespace
}  // namespace scanSuggestionsTest
}  // namespace vantry
