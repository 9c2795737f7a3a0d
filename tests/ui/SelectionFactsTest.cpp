#include "disk/DiskTestSupport.h"

#include "disk/SelectionFacts.h"
#include "ui/MarqueeSelection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantry {
namespace selectionFactsTest {
namespace {

using namespace std::chrono_literals;

const Date kJanuary = Date(std::chrono::sys_days(std::chrono::year(2024) / 1 / 10));

struct Fixture {
    std::string path;
    std::int64_t bytes = 0;
    DiskCategoryID category = DiskCategoryID::documents;
    LastOpened lastOpened = LastOpened::unmeasured();
    std::optional<EvidenceKind> evidence;
    std::optional<NeedsYouReason> concern;
    bool isDirectory = false;
};

CategoryFile file(const Fixture& fixture) {
    CategoryFile made{test::candidate(fixture.path, fixture.bytes, fixture.category), fixture.evidence, fixture.concern};
    made.candidate.lastOpened = fixture.lastOpened;
    made.candidate.isDirectory = fixture.isDirectory;
    return made;
}

SelectionFacts factsOf(const std::vector<CategoryFile>& files, const std::set<std::string>& selected,
                       const std::set<std::string>& approved = {},
                       const std::unordered_map<std::string, FileKind>& kinds = {},
                       const std::set<std::string>& measuring = {}) {
    return SelectionFacts::make(files, selected, approved, kinds, measuring);
}

TEST(SelectionFacts, NothingPickedIsTheSharedEmptyValue) {
    test::ScopedIcuLocale locale("en_US");
    const std::vector<CategoryFile> files{file({"/a", 10}), file({"/b", 20})};
    for (const std::set<std::string>& picked : {std::set<std::string>{}, std::set<std::string>{"/elsewhere"}}) {
        const SelectionFacts facts = factsOf(files, picked, picked);
        EXPECT_EQ(facts, SelectionFacts::empty());
        EXPECT_EQ(facts.verdict(), SelectionVerdict::nothingChosen());
        EXPECT_EQ(SelectionFacts::verdictSentence(facts.verdict()),
                  "Pick something to see what removing it would cost.");
    }
    EXPECT_EQ(&SelectionFacts::empty(), &SelectionFacts::empty());
    const SelectionFacts& empty = SelectionFacts::empty();
    EXPECT_EQ(empty.count, 0);
    EXPECT_TRUE(empty.places.empty() && empty.kinds.empty() && empty.elsewhere.empty());
    EXPECT_FALSE(empty.oldest || empty.newest || empty.single);
}

TEST(SelectionFacts, SumsCountsBytesEvidenceConcernsAndMeasuring) {
    const std::vector<CategoryFile> files{
        file({"/d/a.pdf", 100, DiskCategoryID::documents, LastOpened::at(kJanuary), EvidenceKind::copyElsewhere}),
        file({"/d/b.pdf", 50, DiskCategoryID::documents, LastOpened::at(kJanuary + 48h), std::nullopt,
              NeedsYouReason::onlyCopyOnThisMac}),
        file({"/t/c", 30, DiskCategoryID::trash, LastOpened::at(kJanuary - 24h), EvidenceKind::inTrash}),
        file({"/t/unpicked", 1000, DiskCategoryID::trash, LastOpened::at(kJanuary - 480h), EvidenceKind::inTrash}),
    };
    // b.pdf is picked through both sets and counts once; a picked path with no file adds nothing.
    const SelectionFacts facts =
        factsOf(files, {"/d/a.pdf", "/d/b.pdf", "/nowhere"}, {"/d/b.pdf", "/t/c"}, {}, {"/d/b.pdf", "/t/unpicked"});
    EXPECT_EQ(facts.count, 3);
    EXPECT_EQ(facts.bytes, 180);
    EXPECT_EQ(facts.vouched, 2);
    EXPECT_EQ(facts.freeableBytes, 130);
    EXPECT_EQ(facts.needsYou, 1);
    EXPECT_EQ(facts.stillMeasuring, 1);
    EXPECT_EQ(facts.undated, 0);
    EXPECT_EQ(facts.oldest, kJanuary - 24h);
    EXPECT_EQ(facts.newest, kJanuary + 48h);
    EXPECT_EQ(facts.places, (std::vector{DiskCategoryID::documents, DiskCategoryID::trash}));
    EXPECT_EQ(facts.elsewhere, (std::vector{EvidenceKind::copyElsewhere, EvidenceKind::inTrash}));
    EXPECT_FALSE(facts.single);
}

TEST(SelectionFacts, SingleIsPresentExactlyWhenOneFileIsPicked) {
    const std::vector<CategoryFile> files{file({"/a", 1}), file({"/b", 2})};
    EXPECT_EQ(factsOf(files, {"/b"}).single, files[1]);
    EXPECT_FALSE(factsOf(files, {"/a", "/b"}).single);
    EXPECT_FALSE(factsOf(files, {}).single);
    EXPECT_EQ(factsOf(files, {}, {"/a"}).single, files[0]);
}

TEST(SelectionFacts, KindsFolderOtherAndOrder) {
    const FileKind pdf{"com.adobe.pdf", "PDF document"};
    const FileKind png{"public.png", "PNG image"};
    const FileKind jpeg{"public.jpeg", "JPEG image"};
    const std::vector<CategoryFile> files{file({.path = "/folder", .bytes = 10, .isDirectory = true}),
                                          file({"/a.pdf", 40}), file({"/b.png", 25}), file({"/c.jpg", 25}),
                                          file({"/unknown", 5})};
    // The folder has an entry of its own, and is still a folder.
    const std::unordered_map<std::string, FileKind> kinds{
        {"/folder", pdf}, {"/a.pdf", pdf}, {"/b.png", png}, {"/c.jpg", jpeg}};
    const SelectionFacts facts = factsOf(files, {"/folder", "/a.pdf", "/b.png", "/c.jpg", "/unknown"}, {}, kinds);
    // pdf 40, then jpeg and png at 25 each by id, then the folder 10 and the unknown file as Other.
    EXPECT_EQ(facts.kinds,
              (std::vector<FileKind>{pdf, jpeg, png, SelectionFacts::folderKind(), SelectionFacts::otherKind()}));
    EXPECT_EQ(SelectionFacts::folderKind(), (FileKind{"public.folder", "Folder"}));
    EXPECT_EQ(SelectionFacts::otherKind(), (FileKind{"public.item", "Other"}));
}

TEST(SelectionFacts, PlacesAndElsewhereTieByRawName) {
    const struct {
        std::vector<Fixture> fixtures;
        std::vector<DiskCategoryID> places;
        std::vector<EvidenceKind> elsewhere;
    } cases[] = {
        {{{"/1", 10, DiskCategoryID::downloads}, {"/2", 10, DiskCategoryID::desktop}},
         {DiskCategoryID::desktop, DiskCategoryID::downloads},
         {}},
        {{{"/1", 5, DiskCategoryID::downloads}, {"/2", 4, DiskCategoryID::desktop}, {"/3", 2, DiskCategoryID::desktop}},
         {DiskCategoryID::desktop, DiskCategoryID::downloads},
         {}},
        {{{"/1", 7, DiskCategoryID::trash, LastOpened::never(), EvidenceKind::systemRecreates},
          {"/2", 7, DiskCategoryID::trash, LastOpened::never(), EvidenceKind::alreadyInstalled},
          {"/3", 9, DiskCategoryID::apps, LastOpened::never(), EvidenceKind::quietCache}},
         {DiskCategoryID::trash, DiskCategoryID::apps},
         {EvidenceKind::quietCache, EvidenceKind::alreadyInstalled, EvidenceKind::systemRecreates}},
    };
    for (const auto& c : cases) {
        std::vector<CategoryFile> files;
        std::set<std::string> picked;
        for (const auto& fixture : c.fixtures) {
            files.push_back(file(fixture));
            picked.insert(fixture.path);
        }
        const SelectionFacts facts = factsOf(files, picked);
        EXPECT_EQ(facts.places, c.places);
        EXPECT_EQ(facts.elsewhere, c.elsewhere);
    }
}

TEST(SelectionFacts, NeverAndUnmeasuredAreUndatedAndLeaveTheDatesAbsent) {
    const std::vector<CategoryFile> files{file({.path = "/a", .bytes = 1, .lastOpened = LastOpened::never()}),
                                          file({.path = "/b", .bytes = 1, .lastOpened = LastOpened::unmeasured()})};
    const SelectionFacts facts = factsOf(files, {"/a", "/b"});
    EXPECT_EQ(facts.undated, 2);
    EXPECT_FALSE(facts.oldest);
    EXPECT_FALSE(facts.newest);
}

TEST(SelectionFacts, EqualityAndHashCoverEveryField) {
    const std::vector<CategoryFile> files{file({"/a", 1}),
                                          file({.path = "/b", .bytes = 2, .evidence = EvidenceKind::inTrash})};
    const SelectionFacts one = factsOf(files, {"/a"});
    EXPECT_EQ(one, factsOf(files, {"/a"}));
    EXPECT_EQ(std::hash<SelectionFacts>{}(one), std::hash<SelectionFacts>{}(factsOf(files, {"/a"})));
    SelectionFacts other = one;
    other.single->candidate.name = "renamed";
    EXPECT_NE(one, other);
    other = one;
    other.oldest = kJanuary;
    EXPECT_NE(one, other);
    EXPECT_NE(std::hash<SelectionFacts>{}(one), std::hash<SelectionFacts>{}(other));
    other = one;
    other.stillMeasuring = 1;
    EXPECT_NE(one, other);
}

TEST(SelectionVerdict, ChosenFromPickedVouchedAndFreedBytes) {
    const struct {
        int picked, vouched;
        std::int64_t freed;
        SelectionVerdict verdict;
    } cases[] = {
        {0, 0, 0, SelectionVerdict::nothingChosen()},
        {-1, 0, 0, SelectionVerdict::nothingChosen()},
        {3, 3, 900, SelectionVerdict::allVouched(900)},
        {5, 3, 300, SelectionVerdict::partlyVouched(300, 2)},
        {5, 4, 400, SelectionVerdict::partlyVouched(400, 1)},
        {1, 0, 0, SelectionVerdict::noneVouched(1)},
        {1200, 0, 0, SelectionVerdict::noneVouched(1200)},
        // More vouched than picked never leaves a negative count without a copy.
        {2, 5, 700, SelectionVerdict::allVouched(700)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectionVerdict::choose(c.picked, c.vouched, c.freed), c.verdict) << c.picked << " " << c.vouched;
    }
}

TEST(SelectionVerdict, Sentences) {
    test::ScopedIcuLocale locale("en_US");
    const struct {
        SelectionVerdict verdict;
        std::string sentence;
    } cases[] = {
        {SelectionVerdict::allVouched(2'500'000'000),
         "Vantry can account for all of these. Removing them frees 2.5 GB and costs you nothing you cannot get back."},
        {SelectionVerdict::allVouched(-5),
         "Vantry can account for all of these. Removing them frees 0 bytes and costs you nothing you cannot get back."},
        {SelectionVerdict::partlyVouched(12'000, 1),
         "One of these has no copy Vantry knows about \u2014 treat it as the only one. The rest frees 12 kB."},
        {SelectionVerdict::partlyVouched(3'400'000, 2),
         "2 of these have no copy Vantry knows about \u2014 treat them as the only ones. The rest frees 3.4 MB."},
        {SelectionVerdict::partlyVouched(-1, 1200),
         "1,200 of these have no copy Vantry knows about \u2014 treat them as the only ones. The rest frees 0 bytes."},
        {SelectionVerdict::noneVouched(1),
         "Vantry has nothing to say about this one. It has not found a copy anywhere else, so treat it as the only "
         "one."},
        {SelectionVerdict::noneVouched(1200),
         "Vantry has nothing to say about these. It has not found a copy anywhere else, so treat them as the only "
         "ones."},
        {SelectionVerdict::nothingChosen(), "Pick something to see what removing it would cost."},
    };
    for (const auto& c : cases) EXPECT_EQ(SelectionFacts::verdictSentence(c.verdict), c.sentence);
}

TEST(SelectionVerdict, FactsOfFivePickedWithThreeVouched) {
    test::ScopedIcuLocale locale("en_US");
    std::vector<CategoryFile> files;
    std::set<std::string> picked;
    for (int i = 0; i < 5; ++i) {
        const std::string path = "/f" + std::to_string(i);
        files.push_back(file({.path = path,
                              .bytes = 1000,
                              .evidence = i < 3 ? std::optional(EvidenceKind::copyElsewhere) : std::nullopt}));
        picked.insert(path);
    }
    const SelectionFacts facts = factsOf(files, picked);
    EXPECT_EQ(facts.verdict(), SelectionVerdict::partlyVouched(3000, 2));
    EXPECT_TRUE(SelectionFacts::verdictSentence(facts.verdict()).starts_with("2 of these have no copy"));
}

namespace marquee = MarqueeSelection;

TEST(MarqueeSelection, RectangleFromEitherDirection) {
    const marquee::Drag downRight{{10, 10}, {30, 25}, {}, false};
    const marquee::Drag upLeft{{10, 10}, {-10, -5}, {}, false};
    EXPECT_EQ(marquee::rectangle(downRight), (marquee::Rect{10, 10, 20, 15}));
    EXPECT_EQ(marquee::rectangle(upLeft), (marquee::Rect{-10, -5, 20, 15}));
}

TEST(MarqueeSelection, SelectionTable) {
    const std::map<std::string, marquee::Rect> frames{
        {"a", {0, 0, 50, 50}}, {"b", {60, 0, 50, 50}}, {"far", {500, 500, 50, 50}}};
    const std::set<std::string> base{"far"};
    const struct {
        const char* what;
        marquee::Point start, current;
        bool additive;
        std::set<std::string> expected;
    } cases[] = {
        {"3 points each way is a click", {20, 20}, {23, 23}, false, {"far"}},
        {"4 points across starts selecting", {20, 20}, {24, 20}, false, {"a"}},
        {"4 points down starts selecting", {20, 20}, {20, 24}, false, {"a"}},
        {"partly covered tiles count", {40, 40}, {70, 45}, false, {"a", "b"}},
        {"replacing over empty space", {0, 200}, {100, 300}, false, {}},
        {"additive over empty space", {0, 200}, {100, 300}, true, {"far"}},
        {"additive keeps the base", {40, 40}, {70, 45}, true, {"a", "b", "far"}},
        {"up and left of the start", {70, 45}, {40, 40}, false, {"a", "b"}},
        {"touching an edge is not overlapping", {50, 60}, {60, 70}, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(marquee::selection({c.start, c.current, base, c.additive}, frames), c.expected) << c.what;
    }
}

TEST(MarqueeSelection, ShrinkingUnselectsWhatTheRectangleLeaves) {
    const std::map<std::string, marquee::Rect> frames{{"a", {0, 0, 50, 50}}, {"b", {60, 0, 50, 50}}};
    marquee::Drag drag{{5, 5}, {80, 20}, {"b"}, false};
    EXPECT_EQ(marquee::selection(drag, frames), (std::set<std::string>{"a", "b"}));
    drag.current = {40, 20};
    EXPECT_EQ(marquee::selection(drag, frames), (std::set<std::string>{"a"}));
    drag.isAdditive = true;
    EXPECT_EQ(marquee::selection(drag, frames), (std::set<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace selectionFactsTest
}  // namespace vantry
