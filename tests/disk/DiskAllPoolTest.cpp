#include "DiskTestSupport.h"
#include "ScanPoolFixture.h"

#include "disk/AllFilesBands.h"
#include "disk/DiskAllPool.h"
#include "disk/ScanSuggestions.h"
#include "files/FileKindLookup.h"
#include "platform/qt/QtFileTypes.h"

#include <gtest/gtest.h>

#include <random>

namespace vantry {
namespace diskAllPoolTest {
namespace {

using test::candidate;

FileCandidate opened(FileCandidate file, LastOpened lastOpened) {
    file.lastOpened = lastOpened;
    return file;
}

class DiskAllPoolTest : public ::testing::Test {
protected:
    DiskAllPoolTest() {
        everything = CandidateList{
            opened(candidate("/h/Downloads/old.iso", 900'000'000, DiskCategoryID::downloads), LastOpened::never()),
            opened(candidate("/h/Downloads/new.pdf", 2'000, DiskCategoryID::downloads),
                   LastOpened::at(test::secondsAgo(test::kDay))),
            opened(candidate("/h/Movies/trip.mov", 700'000'000, DiskCategoryID::movies),
                   LastOpened::at(test::secondsAgo(3 * test::kYear))),
            candidate("/opt/Tool.app", 50'000'000, DiskCategoryID::apps),
        };
        safe = {{candidate("/h/Downloads/new.pdf", 2'000, DiskCategoryID::downloads), EvidenceKind::copyElsewhere}};
    }

    DiskAllPool build(const ScanBook& book = ScanBook::empty()) {
        return DiskAllPool::build(everything, safe, {}, book, test::scanNow(), QtFileTypes::shared());
    }

    static std::vector<std::string> paths(const std::vector<CategoryFile>& files) {
        std::vector<std::string> out;
        for (const auto& file : files) out.push_back(file.id());
        return out;
    }

    CandidateList everything;
    std::vector<EvidencedFile> safe;
};

TEST_F(DiskAllPoolTest, ThePoolOffersThePlacesItHoldsAndCountsEveryRailScan) {
    const DiskAllPool pool = build();
    EXPECT_EQ(paths(pool.files),
              (std::vector<std::string>{"/h/Downloads/old.iso", "/h/Downloads/new.pdf", "/h/Movies/trip.mov"}));
    EXPECT_EQ(pool.files[1].evidence, EvidenceKind::copyElsewhere);
    EXPECT_EQ(pool.kindsByPath().at("/h/Downloads/new.pdf").id, "application/pdf");
    std::vector<std::string> places;
    for (const auto& scan : ScanRailSection::allScans(pool.rail[0])) places.push_back(scan.name);
    EXPECT_EQ(places, (std::vector<std::string>{"Whole volume", title(DiskCategoryID::downloads),
                                                title(DiskCategoryID::movies)}));
    // Every rail scan has a count, apps never counted.
    for (const auto& scan : ScanRailSection::everyScan(pool.rail)) EXPECT_TRUE(pool.tally.contains(scan.id)) << scan.name;
    EXPECT_EQ(pool.tally.at(Scan::wholeVolume().id), (ScanCount{3, 1'600'002'000}));
    EXPECT_EQ(pool.tally.at(Scan::neverOpened().id), (ScanCount{1, 900'000'000}));
    EXPECT_EQ(pool.tally.at(Scan::bigFiles().id).count, 2);
}

TEST_F(DiskAllPoolTest, SavedScansAndDialSettingsReachTheRail) {
    ScanBook book;
    const Scan pdfs{UUID::random(), "PDFs", {}, {Criterion{UUID::random(), ScanAttribute::kind,
                                                           ScanComparator::matches, ScanValue::kind("application/pdf")}},
                    ScanMatch::all, ScanOrigin::user};
    book.save(pdfs);
    book.adjust(Scan::bigFiles().id, ScanValue::bytes(800'000'000));
    const DiskAllPool pool = build(book);
    ASSERT_EQ(ScanRailSection::allScans(pool.rail[2]).size(), 1u);
    EXPECT_EQ(ScanRailSection::allScans(pool.rail[2])[0].id, pdfs.id);
    EXPECT_EQ(pool.tally.at(pdfs.id), (ScanCount{1, 2'000}));
    // Only the 900 MB image is over the dialled size.
    EXPECT_EQ(pool.tally.at(Scan::bigFiles().id), (ScanCount{1, 900'000'000}));
}

TEST_F(DiskAllPoolTest, QuestionsNarrowThePlaceAndTheirUnionKeepsPoolOrder) {
    const DiskAllPool pool = build();
    const UUID downloads = Scan::placeScans({DiskCategoryID::downloads})[0].id;
    const UUID whole = Scan::wholeVolume().id;
    const struct {
        ScanSelection selection;
        std::vector<std::string> paths;
        DiskAllLens lens;
    } cases[] = {
        {{whole, {}}, {"/h/Downloads/old.iso", "/h/Downloads/new.pdf", "/h/Movies/trip.mov"}, DiskAllLens::everything},
        {{downloads, {}}, {"/h/Downloads/old.iso", "/h/Downloads/new.pdf"}, DiskAllLens::everything},
        {{whole, {Scan::neverOpened().id}}, {"/h/Downloads/old.iso"}, DiskAllLens::neverOpened},
        {{whole, {Scan::overAYearAgo(kAllFilesYearSeconds).id}}, {"/h/Movies/trip.mov"}, DiskAllLens::overAYearAgo},
        {{whole, {Scan::neverOpened().id, Scan::overAYearAgo(kAllFilesYearSeconds).id}},
         {"/h/Downloads/old.iso", "/h/Movies/trip.mov"},
         DiskAllLens::everything},
        {{downloads, {Scan::bigFiles().id}}, {"/h/Downloads/old.iso"}, DiskAllLens::everything},
        // An id the rail lacks narrows nothing.
        {{whole, {UUID::random()}}, {"/h/Downloads/old.iso", "/h/Downloads/new.pdf", "/h/Movies/trip.mov"},
         DiskAllLens::everything},
    };
    for (const auto& c : cases) {
        const auto composed = DiskAllComposition::compose(pool, c.selection, DiskAllGrouping::nothing, "/h");
        EXPECT_EQ(paths(composed.files()), c.paths);
        EXPECT_EQ(composed.lens, c.lens);
    }
}

TEST_F(DiskAllPoolTest, TheGroupingCutsTheSameFilesIntoOtherBands) {
    const DiskAllPool pool = build();
    const ScanSelection whole{Scan::wholeVolume().id, {}};
    const auto flat = DiskAllComposition::compose(pool, whole, DiskAllGrouping::nothing, "/h");
    const auto byPlace = DiskAllComposition::compose(pool, whole, DiskAllGrouping::place, "/h");
    EXPECT_EQ(flat.files(), byPlace.files());
    EXPECT_EQ(flat.sections.size(), 1u);
    EXPECT_EQ(byPlace.sections.size(), 2u);
    // No scan yet: nothing to band.
    EXPECT_TRUE(DiskAllComposition::compose(DiskAllPool{}, whole, DiskAllGrouping::kind, "/h").sections.empty());
}

TEST_F(DiskAllPoolTest, AnswersFromThePoolsFactsMatchTheEngineAskingFileByFile) {
    // One path listed in two places, a folded name and a kind to ask about.
    everything.push_back(opened(candidate("/h/Documents/Résumé.PDF", 300'000'000, DiskCategoryID::documents),
                                LastOpened::at(test::secondsAgo(2 * test::kYear))));
    everything.push_back(opened(candidate("/h/Documents/Résumé.PDF", 300'000'000, DiskCategoryID::downloads),
                                LastOpened::at(test::secondsAgo(test::kDay))));
    ScanBook book;
    const Scan named{UUID::random(), "Resumes", {}, {Criterion{UUID::random(), ScanAttribute::name,
                                                               ScanComparator::contains, ScanValue::text("RESUME")}},
                     ScanMatch::all, ScanOrigin::user};
    const Scan pdfsOrOld{UUID::random(), "PDFs or old", {DiskCategoryID::documents},
                         {Criterion{UUID::random(), ScanAttribute::kind, ScanComparator::matches,
                                    ScanValue::kind("application/pdf")},
                          Criterion{UUID::random(), ScanAttribute::lastOpened, ScanComparator::before,
                                    ScanValue::age(kAllFilesYearSeconds)}},
                         ScanMatch::any, ScanOrigin::user};
    book.save(named);
    book.save(pdfsOrOld);
    const DiskAllPool pool = build(book);
    ASSERT_FALSE(pool.facts.foldedNames.empty());
    const UUID whole = Scan::wholeVolume().id;
    const UUID downloads = Scan::placeScans({DiskCategoryID::downloads})[0].id;
    const ScanSelection selections[] = {
        {whole, {named.id}},
        {downloads, {named.id}},
        // The lens catches the copy in Documents; the one in Downloads has its path.
        {whole, {pdfsOrOld.id}},
        {whole, {pdfsOrOld.id, Scan::neverOpened().id}},
        {downloads, {Scan::bigFiles().id}},
    };
    for (const auto& selection : selections) {
        const ScanComposition composition{ScanSelection::placeScan(selection, pool.rail),
                                          ScanSelection::lensScans(selection, pool.rail)};
        const auto expected = ScanEngine::answer(composition, pool.files, pool.now, pool.kindsByPath()).files;
        EXPECT_EQ(DiskAllComposition::compose(pool, selection, DiskAllGrouping::kind, "/h").files(), expected);
    }
    const auto both = DiskAllComposition::compose(pool, {whole, {pdfsOrOld.id}}, DiskAllGrouping::place, "/h");
    EXPECT_EQ(std::ranges::count(paths(both.files()), std::string("/h/Documents/Résumé.PDF")), 2);
    EXPECT_EQ(pool.tally.at(named.id), (ScanCount{2, 600'000'000}));
}

TEST_F(DiskAllPoolTest, AGroupingChangeBandsTheEarlierListingOnlyWhenItsSourceIsTheSame) {
    const DiskAllPool pool = build();
    const ScanSelection whole{Scan::wholeVolume().id, {}};
    const ScanSelection old{Scan::wholeVolume().id, {Scan::overAYearAgo(kAllFilesYearSeconds).id}};
    const auto earlier = DiskAllComposition::compose(pool, whole, DiskAllGrouping::nothing, "/h").listing;
    ASSERT_TRUE(earlier);
    for (auto grouping : allCases<DiskAllGrouping>()) {
        const auto fresh = DiskAllComposition::compose(pool, whole, grouping, "/h");
        const auto regrouped = DiskAllComposition::compose(pool, whole, grouping, "/h", earlier);
        EXPECT_EQ(regrouped.listing, earlier);
        EXPECT_EQ(regrouped.files(), fresh.files());
        EXPECT_EQ(regrouped.sections, fresh.sections) << rawValue(grouping);
        EXPECT_EQ(regrouped.lens, fresh.lens);
    }
    // Another selection, home or build of the pool asks again.
    const struct {
        const DiskAllPool* pool;
        ScanSelection selection;
        std::string home;
    } others[] = {{&pool, old, "/h"}, {&pool, whole, "/elsewhere"}};
    for (const auto& other : others) {
        const auto composed = DiskAllComposition::compose(*other.pool, other.selection, DiskAllGrouping::age, other.home, earlier);
        const auto fresh = DiskAllComposition::compose(*other.pool, other.selection, DiskAllGrouping::age, other.home);
        EXPECT_NE(composed.listing, earlier);
        EXPECT_EQ(composed.files(), fresh.files());
        EXPECT_EQ(composed.sections, fresh.sections);
    }
    const DiskAllPool rebuilt = build();
    EXPECT_NE(rebuilt.generation, pool.generation);
    EXPECT_NE(DiskAllComposition::compose(rebuilt, whole, DiskAllGrouping::age, "/h", earlier).listing, earlier);
}

// A small pool of random files: accented and plain names, folders, names
// without an extension or with an upper-case one, paths listed in two
// places, evidence and concerns, every kind of last opening.
struct RandomLists {
    CandidateList everything;
    std::vector<EvidencedFile> safe;
    std::vector<ReviewFile> needsYou;
    ScanBook book;
};

RandomLists randomLists(unsigned seed) {
    static const char* const stems[] = {"Résumé", "notes", "CAFÉ", "Ångström", "clip", "Setup", "Фото", "a"};
    static const char* const endings[] = {".pdf", ".PDF", ".mov", ".dmg", ".txt", "", ".tar.gz", ".Zip"};
    static const DiskCategoryID places[] = {DiskCategoryID::documents, DiskCategoryID::downloads,
                                            DiskCategoryID::movies, DiskCategoryID::other,
                                            DiskCategoryID::systemData, DiskCategoryID::apps};
    std::mt19937 random(seed);
    RandomLists lists;
    const int count = 20 + static_cast<int>(random() % 60);
    for (int index = 0; index < count; ++index) {
        const std::string name = std::string(stems[random() % 8]) + std::to_string(random() % 5) + endings[random() % 8];
        FileCandidate file = candidate("/h/f" + std::to_string(random() % 4) + "/" + name,
                                       static_cast<std::int64_t>(random() % 1'500'000'000u), places[random() % 6]);
        file.isDirectory = random() % 7 == 0;
        switch (random() % 3) {
            case 0: file.lastOpened = LastOpened::never(); break;
            case 1: file.lastOpened = LastOpened::at(test::secondsAgo(static_cast<double>(random() % 100'000'000u))); break;
            default: break;
        }
        if (random() % 6 == 0) lists.safe.push_back({file, EvidenceKind::alreadyInstalled});
        if (random() % 9 == 0) lists.needsYou.push_back({file, NeedsYouReason::onlyCopyOnThisMac});
        // The same file seen in a second place.
        if (random() % 8 == 0) {
            FileCandidate twin = file;
            twin.category = places[random() % 6];
            lists.everything.push_back(twin);
        }
        lists.everything.push_back(std::move(file));
    }
    lists.book.save(Scan{UUID::random(), "Accented", {}, {Criterion{UUID::random(), ScanAttribute::name,
                                                                    ScanComparator::contains, ScanValue::text("resume")}},
                         ScanMatch::all, ScanOrigin::user});
    lists.book.save(Scan{UUID::random(), "Not PDFs", {DiskCategoryID::downloads},
                         {Criterion{UUID::random(), ScanAttribute::kind, ScanComparator::doesNotMatch,
                                    ScanValue::kind("application/pdf")},
                          Criterion{UUID::random(), ScanAttribute::name, ScanComparator::doesNotContain,
                                    ScanValue::text("CAFE")}},
                         ScanMatch::any, ScanOrigin::user});
    return lists;
}

TEST(DiskAllPoolFactsTest, ThePoolsFactsAgreeWithLookingEachFileUpOverRandomPools) {
    test::ScopedIcuLocale locale("en_US");
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const RandomLists lists = randomLists(seed);
        const DiskAllPool pool =
            DiskAllPool::build(lists.everything, lists.safe, lists.needsYou, lists.book, test::scanNow(), QtFileTypes::shared());
        std::vector<FileCandidate> candidates;
        for (const auto& file : pool.files) candidates.push_back(file.candidate);
        const FileKinds kinds = fileKindsByPath(candidates, QtFileTypes::shared());
        ASSERT_EQ(pool.kindsByPath(), kinds) << seed;

        // The suggested questions are those the kind map by path suggests.
        std::vector<Scan> existing{Scan::neverOpened(), Scan::overAYearAgo(kAllFilesYearSeconds), Scan::bigFiles(),
                                   Scan::installersAlreadyUsed()};
        existing.insert(existing.end(), lists.book.yours.begin(), lists.book.yours.end());
        auto named = [](const std::vector<Scan>& scans) {
            std::vector<std::pair<UUID, std::string>> out;
            for (const auto& scan : scans)
                if (scan.origin == ScanOrigin::suggested) out.emplace_back(scan.id, scan.name);
            return out;
        };
        EXPECT_EQ(named(ScanRailSection::everyScan(pool.rail)),
                  named(ScanSuggestions::suggestions(pool.files, test::scanNow(), kinds, existing, kAllFilesYearSeconds)))
            << seed;

        // Every tally is the count of asking each file, names folded one by one.
        for (const auto& scan : ScanRailSection::everyScan(pool.rail)) {
            ScanCount asked;
            ScanEngine::count(scan, pool.files, test::scanNow(), kinds, asked.count, asked.bytes);
            EXPECT_EQ(pool.tally.at(scan.id), asked) << seed << " " << scan.name;
        }

        // Rows made over the pool's folded names are those made name by name.
        const auto composed = DiskAllComposition::compose(
            pool, {Scan::wholeVolume().id, {Scan::neverOpened().id}}, DiskAllGrouping::kind, "/h");
        ASSERT_TRUE(composed.listing);
        std::vector<DiskFileRow> oneByOne;
        for (std::size_t index : composed.listing->files)
            oneByOne.push_back(allFilesRow(pool.files[index], composed.listing->lens, "/h"));
        EXPECT_EQ(composed.listing->rows, oneByOne) << seed;
        EXPECT_EQ(allFilesRows(pool.files, composed.listing->files, composed.listing->lens, "/h"), oneByOne) << seed;
    }
}

TEST_F(DiskAllPoolTest, KeysChangeWithWhatTheyStandFor) {
    const DiskAllPool::Key key{test::scanNow(), 4, 1, 0, ScanBook::empty()};
    DiskAllPool::Key needsYou = key;
    needsYou.needsYou = 1;
    EXPECT_NE(key, needsYou);
    DiskAllPool::Key book = key;
    book.scans.adjust(Scan::bigFiles().id, ScanValue::bytes(1));
    EXPECT_NE(key, book);
    EXPECT_EQ(key, (DiskAllPool::Key{test::scanNow(), 4, 1, 0, ScanBook::empty()}));
    const DiskAllComposition::Key compose{1, DiskAllGrouping::kind, {Scan::wholeVolume().id, {}}};
    EXPECT_NE(compose, (DiskAllComposition::Key{1, DiskAllGrouping::age, {Scan::wholeVolume().id, {}}}));
    EXPECT_NE(compose, (DiskAllComposition::Key{1, DiskAllGrouping::kind, {Scan::wholeVolume().id, {Scan::bigFiles().id}}}));
}

}  // namespace
}  // namespace diskAllPoolTest
}  // namespace vantry
