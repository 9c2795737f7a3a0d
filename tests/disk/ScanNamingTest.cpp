/*
 * Covers the name proposed for a set of rules, the id of a doorway, and an index that answers
 * scans over a fixed pool. The naming test is a table of inputs and exact strings. The index tests
 * take the engine as their reference: each scan runs through both, and the index's measure is
 * turned back into a result for the comparison. A measure refers to files by their position in the
 * index's pool, so it has to be read together with the index that made it.
 */
#include "disk/ScanDoorway.h"
#include "disk/ScanEngine.h"
#include "disk/ScanNaming.h"
#include "disk/ScanPoolIndex.h"

#include "disk/ScanPoolFixture.h"

#include <gtest/gtest.h>

namespace vantry {
namespace scanNamingTest {
namespace {

using test::kDay;
using test::kYear;
using test::PoolFile;
using test::rule;
using test::scanNow;
using test::scanOf;
using test::secondsAgo;
using enum ScanAttribute;
using enum ScanComparator;
using enum DiskCategoryID;

// Knows a single kind, so the image/png row below shows what happens to a kind without a title.
const KindTitles kPdfTitle{{"application/pdf", "PDF document"}};

// One row of the table: the three inputs of the call, the exact string expected, and a description
// for the failure message.
struct NamingCase {
    const char* what;
    std::vector<Criterion> criteria;
    std::vector<DiskCategoryID> places;
    KindTitles titles;
    std::string expected;
};

TEST(ScanNamingTest, ProposesANameFromThePicks) {
    // Up to two short names are joined, and an ellipsis stands for the rest: three rules give
    // Small files, Opened often and the ellipsis. Rules without a short name are left out while
    // another rule has one. Otherwise the rule is spelled out as attribute, comparator and value,
    // so an empty text leaves the trailing space in the expected string. With no rules, one place
    // gives its title, but two places give the general wording.
    const std::vector<NamingCase> cases{
        {"two short names and one place", {rule(size, over, ScanValue::bytes(1)), rule(lastOpened, never)}, {downloads},
         {}, "Big files \u00b7 Never opened in Downloads"},
        {"three short names are cut after two",
         {rule(size, under, ScanValue::bytes(1)), rule(timesOpened, over, ScanValue::count(3)),
          rule(alreadyUsedToInstall, holds)},
         {}, {}, "Small files \u00b7 Opened often \u00b7 \u2026"},
        {"no rules and no place", {}, {}, {}, "Everything on this computer"},
        {"no rules and one place is that place alone", {}, {trash}, {}, "Trash"},
        {"no rules and two places", {}, {trash, desktop}, {}, "Everything on this computer"},
        {"a known kind is its title", {rule(kind, matches, ScanValue::kind("application/pdf"))}, {}, kPdfTitle,
         "PDF document"},
        {"a name rule quotes its text", {rule(name, contains, ScanValue::text("tax"))}, {documents}, {},
         "Named \u201ctax\u201d in Documents"},
        {"a place rule is the place", {rule(whereItLives, matches, ScanValue::place(movies))}, {}, {}, "Movies"},
        {"a rule without a short name is dropped",
         {rule(size, over, ScanValue::bytes(1)), rule(name, doesNotContain, ScanValue::text("x"))}, {}, {}, "Big files"},
        {"a rule without a short name reads attribute, comparator and value",
         {rule(name, doesNotContain, ScanValue::text("draft"))}, {}, {}, "Name does not contain draft"},
        {"a valueless comparator adds no value", {rule(copyInICloud, doesNotHold)}, {}, {}, "Also in the cloud no"},
        {"an empty name text has no short name", {rule(name, contains, ScanValue::text(""))}, {}, {}, "Name contains "},
        {"an unknown kind is the attribute alone", {rule(kind, matches, ScanValue::kind("image/png"))}, {}, kPdfTitle,
         "Kind"},
        {"a kind not matched reads its id", {rule(kind, doesNotMatch, ScanValue::kind("application/pdf"))}, {trash},
         kPdfTitle, "Kind is not application/pdf in Trash"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScanNaming::suggestedName(c.criteria, c.places, c.titles), c.expected) << c.what;
    }
}

TEST(ScanNamingTest, KindTitlesKeepOneTitlePerKind) {
    // Three files but two kinds: titles are keyed by kind id, not by path, so the second PDF adds
    // nothing.
    const FileKinds kinds{{"/a.pdf", {"application/pdf", "PDF document"}}, {"/b.pdf", {"application/pdf", "PDF document"}},
                          {"/c.png", {"image/png", "PNG image"}}};
    const KindTitles titles = ScanNaming::kindTitles(kinds);
    EXPECT_EQ(titles, (KindTitles{{"application/pdf", "PDF document"}, {"image/png", "PNG image"}}));
}

TEST(ScanDoorwayTest, IdIsNewOrTheScansUUID) {
    EXPECT_EQ(ScanDoorway{}.id(), "new");
    // The fixture draws a random id for each scan, so two scans with the same content still have
    // different doorways.
    const Scan scan = scanOf({});
    EXPECT_EQ(ScanDoorway{scan}.id(), scan.id.text());
    EXPECT_NE(ScanDoorway{scan}.id(), ScanDoorway{scanOf({})}.id());
}

// The index must answer every question exactly as the engine does over the
// same pool: its folded names and kind ids are only a shortcut.
TEST(ScanPoolIndexTest, AnswersAsTheEngineDoes) {
    // Brings together accents in both letter cases, two equal sizes, a folder, a negative size,
    // and files with no kind entry or no use count. These are the places where a shortcut could
    // drift from the engine.
    const std::vector<CategoryFile> pool{
        PoolFile("/d/Résumé.PDF", 300).in(documents).opened(secondsAgo(2 * kYear)),
        PoolFile("/d/resume-old.pdf", 300).in(documents).neverOpened(),
        PoolFile("/d/Photos", 900).in(photos).folder().opened(secondsAgo(kDay)),
        PoolFile("/dl/setup.deb", 5'000).in(downloads).evidence(EvidenceKind::alreadyInstalled).uses(1),
        PoolFile("/dl/notes.txt", -20).in(downloads).uses(9),
        PoolFile("/t/ÉTÉ.png", 40).in(trash).evidence(EvidenceKind::copyElsewhere),
    };
    const FileKinds kinds{{"/d/Résumé.PDF", {"application/pdf", "PDF document"}},
                          {"/d/resume-old.pdf", {"application/pdf", "PDF document"}},
                          {"/t/ÉTÉ.png", {"image/png", "PNG image"}}};
    // RESUME has to find both Résumé.PDF and resume-old.pdf. Under 0 bytes catches just notes.txt
    // with its -20, which leaves that result without a biggest file.
    const std::vector<Scan> scans{
        scanOf({}),
        scanOf({rule(name, contains, ScanValue::text("RESUME"))}),
        scanOf({rule(name, contains, ScanValue::text("été"))}),
        scanOf({rule(name, doesNotContain, ScanValue::text("resume"))}),
        scanOf({rule(name, contains, ScanValue::text(" \t"))}),
        scanOf({rule(kind, matches, ScanValue::kind("public.folder"))}),
        scanOf({rule(kind, matches, ScanValue::kind("public.item"))}),
        scanOf({rule(kind, doesNotMatch, ScanValue::kind("application/pdf"))}),
        scanOf({rule(kind, matches, ScanValue::kind(""))}),
        scanOf({rule(size, over, ScanValue::bytes(299)), rule(lastOpened, before, ScanValue::age(kYear))}),
        scanOf({rule(size, over, ScanValue::bytes(299)), rule(lastOpened, never)}, ScanMatch::any),
        scanOf({rule(timesOpened, under, ScanValue::count(5))}, ScanMatch::all, {downloads, trash}),
        scanOf({rule(alreadyUsedToInstall, doesNotHold), rule(copyInICloud, holds)}, ScanMatch::any),
        scanOf({rule(size, under, ScanValue::bytes(0))}),
        scanOf({}, ScanMatch::all, {downloads}),
    };
    // One index serves all the scans, so measuring one must not change the answer to the next.
    const ScanPoolIndex index(pool, kinds);
    for (std::size_t at = 0; at < scans.size(); ++at) {
        const Scan& scan = scans[at];
        // Needs to be new for each scan, because collecting adds to the files and bytes already
        // there.
        ScanResult engine;
        ScanEngine::collect(scan, pool, scanNow(), kinds, engine.files, engine.bytes, engine.biggest);
        // The time is given with each question, not when the index is built, so age rules are
        // worked out per call.
        const PoolMeasure measure = index.measure(scan, scanNow());
        EXPECT_EQ(index.result(measure), engine) << "scan " << at;
        // Both lists hold the same matches in different orders, so their lengths have to agree.
        EXPECT_EQ(measure.found.size(), measure.largestFirst.size());
    }
}

TEST(ScanPoolIndexTest, ListsLargestFirstKeepingPoolOrderForEqualSizes) {
    // Sizes 50 and 10 occur twice. The files that tie must stay in pool order, which a sort that
    // is not stable would not promise.
    const std::vector<CategoryFile> pool{PoolFile("/a", 10), PoolFile("/b", 50), PoolFile("/c", 10),
                                         PoolFile("/d", 50), PoolFile("/e", -1)};
    const ScanPoolIndex index(pool, {});
    const PoolMeasure measure = index.measure(scanOf({}), scanNow());
    std::vector<std::string> order;
    // The entries are positions in the index's pool, not files, and are looked up there.
    for (auto at : measure.largestFirst) order.push_back(index.pool()[at].candidate.path);
    EXPECT_EQ(order, (std::vector<std::string>{"/b", "/d", "/a", "/c", "/e"}));
    ASSERT_TRUE(measure.biggest.has_value());
    // The biggest is a position too, and of the two files with 50 bytes it is the earlier one.
    EXPECT_EQ(index.pool()[*measure.biggest].candidate.path, "/b");
    // 10 + 50 + 10 + 50 - 1.
    EXPECT_EQ(measure.bytes, 119);
}

TEST(ScanPoolIndexTest, OnlyNegativeSizesHaveNoBiggest) {
    // Neither size reaches zero, so there is no biggest file, though both still count towards the
    // sum.
    const ScanPoolIndex index({PoolFile("/a", -5), PoolFile("/b", -1)}, {});
    const PoolMeasure measure = index.measure(scanOf({}), scanNow());
    EXPECT_FALSE(measure.biggest.has_value());
    EXPECT_EQ(measure.bytes, -6);
}

}  // namespace
}  // namespace scanNamingTest
}  // namespace vantry
