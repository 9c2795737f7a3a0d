/*
 * Checks the scan engine by running rules over a small fixed pool of files and comparing what is
 * caught, in pool order. The tests go from single rules to rules combined with places, then to
 * totals, age cutoffs and whole compositions. The shared pool holds the files with their kinds and
 * wraps the collecting call, while the totals test calls the engine directly to watch its
 * accumulators. Time comes from the fixture's fixed now, so ages give the same answer on every
 * run. Changing a file in the pool shifts the expected lists and sums in several tests.
 */
#include "disk/ScanEngine.h"

#include "disk/ScanPoolFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace scanEngineTest {
namespace {

using test::kDay;
using test::kYear;
using test::PoolFile;
using test::pathsOf;
using test::rule;
using test::scanNow;
using test::scanOf;
using test::secondsAgo;
using enum ScanAttribute;
using enum ScanComparator;
using enum DiskCategoryID;

// A small disk: documents, downloads, movies and a folder, with what the
// scan learned about each.
struct Pool {
    // The six sizes add up to 11,400 bytes, and the two movies tie at 5,000. Nothing is said about
    // when notes.txt was opened, and four files have no use count. The rows below expect rules on
    // opening or use to pass over such files, not to read them as never opened or as zero uses.
    std::vector<CategoryFile> files{
        PoolFile("/home/u/Documents/Résumé.pdf", 300).opened(secondsAgo(3 * kYear)).uses(7),
        PoolFile("/home/u/Downloads/Setup.dmg", 900).in(downloads).neverOpened().evidence(EvidenceKind::alreadyInstalled),
        PoolFile("/home/u/Movies/trip.mov", 5000).in(movies).opened(secondsAgo(kDay)).uses(1),
        PoolFile("/home/u/Documents/Archive", 100).folder().neverOpened(),
        PoolFile("/home/u/Documents/notes.txt", 100).evidence(EvidenceKind::copyElsewhere),
        PoolFile("/home/u/Downloads/clip.mov", 5000).in(downloads).opened(secondsAgo(400 * kDay)),
    };
    // Setup.dmg and notes.txt have no entry and are expected to count as public.item. Archive has
    // a movie id although it is a folder; being a folder wins, so it matches public.folder and
    // stays out of the movie rows.
    FileKinds kinds{
        {"/home/u/Documents/Résumé.pdf", {"com.adobe.pdf", "PDF document"}},
        {"/home/u/Movies/trip.mov", {"com.apple.quicktime-movie", "QuickTime movie"}},
        {"/home/u/Downloads/clip.mov", {"com.apple.quicktime-movie", "QuickTime movie"}},
        {"/home/u/Documents/Archive", {"com.apple.quicktime-movie", "ignored for a folder"}},
    };

    // Names are enough to tell the files apart, as no two in the pool share one. The accumulators
    // are fresh on each call because collecting adds to what it is given; the byte sum and the
    // biggest file are dropped here.
    std::vector<std::string> caught(const Scan& scan) const {
        std::vector<CategoryFile> found;
        std::int64_t bytes = 0;
        std::optional<CategoryFile> biggest;
        ScanEngine::collect(scan, files, scanNow(), kinds, found, bytes, biggest);
        std::vector<std::string> names;
        for (const auto& file : found) names.push_back(file.candidate.name);
        return names;
    }
};

using Names = std::vector<std::string>;

TEST(ScanEngineTest, OneRuleAgainstThePool) {
    const Pool pool;
    struct Case {
        const char* what;
        Criterion rule;
        Names caught;
    };
    // Limits are strict: at 300 bytes, Résumé.pdf is caught neither by over 300 nor by under 300.
    // A value of the wrong type, a blank text or an empty kind catches nothing. For blank text and
    // empty kind this holds for the negated comparator too, where simply inverting the positive
    // answer would return the whole pool.
    const std::vector<Case> cases{
        {"over 300 bytes is strict", rule(size, over, ScanValue::bytes(300)), {"Setup.dmg", "trip.mov", "clip.mov"}},
        {"under 300 bytes is strict", rule(size, under, ScanValue::bytes(300)), {"Archive", "notes.txt"}},
        {"after reads as greater", rule(size, after, ScanValue::bytes(900)), {"trip.mov", "clip.mov"}},
        {"size with a count", rule(size, over, ScanValue::count(1)), {}},
        {"opened over a year ago", rule(lastOpened, before, ScanValue::age(kYear)), {"Résumé.pdf", "clip.mov"}},
        {"opened in the last year", rule(lastOpened, after, ScanValue::age(kYear)), {"trip.mov"}},
        {"before without an age", rule(lastOpened, before, ScanValue::bytes(1)), {}},
        {"opened at some point", rule(lastOpened, ever), {"Résumé.pdf", "trip.mov", "clip.mov"}},
        {"never opened", rule(lastOpened, never), {"Setup.dmg", "Archive"}},
        {"opened over 3 times", rule(timesOpened, over, ScanValue::count(3)), {"Résumé.pdf"}},
        {"opened under 3 times, counted only", rule(timesOpened, under, ScanValue::count(3)), {"trip.mov"}},
        {"kind is a movie", rule(kind, matches, ScanValue::kind("com.apple.quicktime-movie")), {"trip.mov", "clip.mov"}},
        {"folders are folders", rule(kind, matches, ScanValue::kind("public.folder")), {"Archive"}},
        {"unknown kinds are items", rule(kind, matches, ScanValue::kind("public.item")), {"Setup.dmg", "notes.txt"}},
        {"no parent-type matching", rule(kind, matches, ScanValue::kind("public.movie")), {}},
        {"kind is not a movie", rule(kind, doesNotMatch, ScanValue::kind("com.apple.quicktime-movie")),
         {"Résumé.pdf", "Setup.dmg", "Archive", "notes.txt"}},
        {"empty kind, positive", rule(kind, matches, ScanValue::kind("")), {}},
        {"empty kind, negative", rule(kind, doesNotMatch, ScanValue::kind("")), {}},
        {"name folds case and accents", rule(name, contains, ScanValue::text("RESUME")), {"Résumé.pdf"}},
        {"name does not contain", rule(name, doesNotContain, ScanValue::text(".mov")),
         {"Résumé.pdf", "Setup.dmg", "Archive", "notes.txt"}},
        {"a leading space is searched", rule(name, contains, ScanValue::text(" trip")), {}},
        {"blank text, positive", rule(name, contains, ScanValue::text("  \t")), {}},
        {"blank text, negative", rule(name, doesNotContain, ScanValue::text(" ")), {}},
        {"lives in Downloads", rule(whereItLives, matches, ScanValue::place(downloads)), {"Setup.dmg", "clip.mov"}},
        {"lives elsewhere", rule(whereItLives, doesNotMatch, ScanValue::place(documents)),
         {"Setup.dmg", "trip.mov", "clip.mov"}},
        {"already installed", rule(alreadyUsedToInstall, holds), {"Setup.dmg"}},
        {"not installed, evidence or none", rule(alreadyUsedToInstall, doesNotHold),
         {"Résumé.pdf", "trip.mov", "Archive", "notes.txt", "clip.mov"}},
        {"in iCloud", rule(copyInICloud, holds), {"notes.txt"}},
        {"a comparator not of the attribute", rule(copyInICloud, over), {}},
    };
    // Each row runs as a scan with one rule and no places, so the whole pool is searched. The
    // row's text is added to the failure message, since the line number is the same for all rows.
    for (const auto& c : cases) EXPECT_EQ(pool.caught(scanOf({c.rule})), c.caught) << c.what;
}

TEST(ScanEngineTest, PlacesAllAndAny) {
    const Pool pool;
    EXPECT_EQ(pool.caught(scanOf({})).size(), pool.files.size());
    // No rules means no restriction in either mode. This needs care for any: asking whether at
    // least one rule of an empty list holds gives false, which would catch nothing.
    EXPECT_EQ(pool.caught(scanOf({}, ScanMatch::any)).size(), pool.files.size());
    EXPECT_EQ(pool.caught(scanOf({}, ScanMatch::any, {movies, downloads})), (Names{"Setup.dmg", "trip.mov", "clip.mov"}));

    const auto big = rule(size, over, ScanValue::bytes(1000));
    // The local variable hides the enumerator of the same name from its own initializer onwards,
    // so the comparator has to be written with its type here.
    const auto never = rule(lastOpened, ScanComparator::never);
    EXPECT_EQ(pool.caught(scanOf({big, never})), Names{});
    // Over 1,000 bytes are the two movies; never opened are Setup.dmg and Archive. The sets share
    // no file, so all gives nothing and any gives four.
    EXPECT_EQ(pool.caught(scanOf({big, never}, ScanMatch::any)), (Names{"Setup.dmg", "trip.mov", "Archive", "clip.mov"}));
    // A place is a further condition, not one more alternative for any: trip.mov and Archive pass
    // a rule but live elsewhere.
    EXPECT_EQ(pool.caught(scanOf({big, never}, ScanMatch::any, {downloads})), (Names{"Setup.dmg", "clip.mov"}));
}

TEST(ScanEngineTest, TotalsBiggestAndCounts) {
    Pool pool;
    // A negative size, alone in the trash, so the scans below can pick it out by place.
    pool.files.push_back(PoolFile("/neg", -50).in(trash));
    std::vector<CategoryFile> found;
    std::int64_t bytes = 0;
    std::optional<CategoryFile> biggest;
    ScanEngine::collect(scanOf({rule(size, over, ScanValue::bytes(800))}), pool.files, scanNow(), pool.kinds, found,
                        bytes, biggest);
    // Setup.dmg with 900 and the two movies with 5,000 each.
    EXPECT_EQ(bytes, 10'900);
    ASSERT_TRUE(biggest);
    EXPECT_EQ(biggest->candidate.name, "trip.mov") << "the earlier of two equal sizes";

    // Accumulators carry on from what the caller passes.
    ScanEngine::collect(scanOf({}, ScanMatch::all, {trash}), pool.files, scanNow(), pool.kinds, found, bytes, biggest);
    // Three files from the first call plus the one from the trash; 10,900 minus 50 gives 10,850.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(bytes, 10'850);

    std::vector<CategoryFile> negative;
    std::int64_t negativeBytes = 0;
    std::optional<CategoryFile> none;
    ScanEngine::collect(scanOf({}, ScanMatch::all, {trash}), pool.files, scanNow(), pool.kinds, negative, negativeBytes,
                        none);
    EXPECT_EQ(pathsOf(negative), std::vector<std::string>{"/neg"});
    EXPECT_FALSE(none) << "a negative size never becomes the first biggest";
    // A result built from the files alone must reach the same sum and the same empty biggest as
    // collecting did.
    EXPECT_EQ(ScanResult(negative), (ScanResult{negative, -50, std::nullopt}));

    std::int64_t count = 0;
    std::int64_t counted = 0;
    // Counting fills a number and a sum without a file list; both must agree with what collecting
    // found for the same rule.
    ScanEngine::count(scanOf({rule(size, over, ScanValue::bytes(800))}), pool.files, scanNow(), pool.kinds, count,
                      counted);
    EXPECT_EQ((ScanCount{count, counted}), (ScanCount{3, 10'900}));
}

TEST(ScanEngineTest, PreparedCutoffsAndTheLastOpenedRule) {
    // Preparing turns an age into a date before any file is looked at. The order of the rules is
    // kept, and a rule without an age, like the one on size, gets no cutoff.
    const auto prepared = ScanEngine::prepare(
        {rule(lastOpened, before, ScanValue::age(kYear)), rule(size, over, ScanValue::bytes(1))}, scanNow());
    ASSERT_EQ(prepared.size(), 2u);
    EXPECT_EQ(prepared[0].cutoff, secondsAgo(kYear));
    EXPECT_EQ(prepared[1].cutoff, std::nullopt);
    // Ages beyond the range of dates are clamped to the two ends. Casting a double this large
    // straight to an integer count would be undefined behaviour.
    EXPECT_EQ(ScanEngine::cutoffBefore(scanNow(), 1e300), distantPast());
    EXPECT_EQ(ScanEngine::cutoffBefore(scanNow(), -1e300), distantFuture());
    // An age longer than a nanosecond count can hold still lands on its date.
    using std::chrono::seconds;
    // Ten billion seconds are 10^19 nanoseconds, more than the 9.2 * 10^18 or so that a signed
    // 64-bit count can hold. The expected date is therefore worked out in whole seconds.
    const auto nowSeconds = std::chrono::duration_cast<seconds>(scanNow().time_since_epoch()).count();
    EXPECT_EQ(ScanEngine::cutoffBefore(scanNow(), 1e10), Date(seconds(nowSeconds - 10'000'000'000LL)));

    const Date cutoff = secondsAgo(kYear);
    // An opening exactly at the cutoff is neither before nor after it; one second earlier is
    // before.
    const auto atCutoff = LastOpened::at(cutoff);
    EXPECT_FALSE(ScanEngine::lastOpenedMatches(atCutoff, before, cutoff));
    EXPECT_FALSE(ScanEngine::lastOpenedMatches(atCutoff, after, cutoff));
    EXPECT_TRUE(ScanEngine::lastOpenedMatches(LastOpened::at(cutoff - std::chrono::seconds(1)), before, cutoff));
    // Without a cutoff, after has nothing to compare with and fails, while ever and never do not
    // need one.
    EXPECT_FALSE(ScanEngine::lastOpenedMatches(atCutoff, after, std::nullopt));
    EXPECT_TRUE(ScanEngine::lastOpenedMatches(atCutoff, ever, std::nullopt));
    // An opening that was not measured is unknown, so it matches neither ever nor never. The other
    // two comparators do not belong to this attribute.
    for (auto comparator : {ever, never, matches, holds}) {
        EXPECT_FALSE(ScanEngine::lastOpenedMatches(LastOpened::unmeasured(), comparator, cutoff));
    }
    EXPECT_TRUE(ScanEngine::lastOpenedMatches(LastOpened::never(), never, std::nullopt));
}

TEST(ScanEngineTest, CompositionsNarrowThePlaceByAnyLens) {
    const Pool pool;
    const Scan everywhere = scanOf({});
    // Two places, which put three files in reach: Setup.dmg, trip.mov and clip.mov.
    const Scan downloadsOnly = scanOf({}, ScanMatch::all, {downloads, movies});

    auto whole = ScanEngine::answer({everywhere, {}}, pool.files, scanNow(), pool.kinds);
    EXPECT_EQ(whole.files, pool.files);
    EXPECT_EQ(whole.bytes, 11'400);

    const Scan neverOpened = scanOf({rule(lastOpened, never)});
    const Scan movieKind = scanOf({rule(kind, matches, ScanValue::kind("com.apple.quicktime-movie"))});
    const Scan bigOnes = scanOf({rule(size, over, ScanValue::bytes(800))});
    // One lens is enough for a file to pass. Setup.dmg passes the first and third, the movies the
    // second and third. Adding up the lenses one after another would repeat files and lose the
    // pool's order.
    auto narrowed = ScanEngine::answer({downloadsOnly, {neverOpened, movieKind, bigOnes}}, pool.files, scanNow(),
                                       pool.kinds);
    EXPECT_EQ(pathsOf(narrowed.files), (std::vector<std::string>{"/home/u/Downloads/Setup.dmg", "/home/u/Movies/trip.mov",
                                                                 "/home/u/Downloads/clip.mov"}))
        << "place order, each file once";
    EXPECT_EQ(narrowed.bytes, 10'900);
    EXPECT_EQ(narrowed.biggest->candidate.name, "trip.mov");

    // A lens only sees the place's files.
    const Scan documentsLens = scanOf({rule(whereItLives, matches, ScanValue::place(documents))});
    auto empty = ScanEngine::answer({downloadsOnly, {documentsLens}}, pool.files, scanNow(), pool.kinds);
    // An empty answer must equal a default result in every compared part, and equal values must
    // also hash equally for use in hashed containers.
    EXPECT_EQ(empty, ScanResult());
    EXPECT_EQ(std::hash<ScanResult>{}(empty), std::hash<ScanResult>{}(ScanResult()));
}

}  // namespace
}  // namespace scanEngineTest
}  // namespace vantry
