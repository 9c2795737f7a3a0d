#include "LeftoverFixtures.h"

#include "leftovers/LeftoverScan.h"
#include "leftovers/LeftoversWording.h"

#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <chrono>

namespace vantry {
namespace leftoverScanTest {
namespace {

using test::owned;
using namespace std::chrono;

using test::kLeftoverNow;
using test::kLeftoverOld;

struct NoCorpus : LeftoverCorpusLooking {
    std::optional<LeftoverCorpusMatch> match(const LeftoverCandidate&) const override { return std::nullopt; }
};

LeftoverCandidate cand(std::string name, LeftoverRoot root, std::int64_t bytes) {
    LeftoverCandidate c;
    c.path = "/h/" + std::string(rawValue(root)) + "/" + name;
    c.name = std::move(name);
    c.root = root;
    c.sizeBytes = bytes;
    c.newestContentWrite = kLeftoverOld;
    return c;
}

LeftoverIdentitySets usableSets() {
    LeftoverIdentitySets sets;
    sets.installedBundleIDs = {"org.example.installed"};
    sets.installedAppNames = {"Installed"};
    sets.harvestSucceeded = true;
    return sets;
}

LeftoverItem item(std::string id, LeftoverVerdict verdict, std::int64_t bytes, LeftoverRoot root = LeftoverRoot::caches) {
    LeftoverItem i;
    i.id = id;
    i.name = id;
    i.root = root;
    i.verdict = std::move(verdict);
    i.paths = {id};
    i.sizeBytes = bytes;
    return i;
}

TEST(LeftoverJudgePass, FamiliesGroupSideFilesWithinOneRoot) {
    const auto families = LeftoverSurvey::families({
        cand("db.sqlite-wal", LeftoverRoot::caches, 1),
        cand("db.sqlite", LeftoverRoot::caches, 2),
        cand("db.sqlite-shm", LeftoverRoot::caches, 3),
        cand("com.foo.app.binarycookies", LeftoverRoot::httpStorages, 4),
        cand("com.foo.app", LeftoverRoot::httpStorages, 5),
        cand("lonely-wal", LeftoverRoot::logs, 6),
        cand("db.sqlite", LeftoverRoot::logs, 7),
    });
    ASSERT_EQ(families.size(), 4u);
    EXPECT_EQ(families[0].primary.name, "db.sqlite");
    EXPECT_EQ(families[0].sidecars.size(), 2u);
    EXPECT_EQ(families[1].primary.name, "com.foo.app");
    ASSERT_EQ(families[1].sidecars.size(), 1u);
    EXPECT_EQ(families[1].sidecars[0].name, "com.foo.app.binarycookies");
    EXPECT_EQ(families[2].primary.root, LeftoverRoot::logs);  // same name, other root: its own family
    EXPECT_EQ(families[3].primary.name, "lonely-wal");
    EXPECT_TRUE(families[3].sidecars.empty());
}

TEST(LeftoverJudgePass, JudgesMergesAcrossRootsAndDropsKept) {
    auto sets = usableSets();
    sets.orphanedReceiptIdentifiers = {"com.gone"};
    const auto scan = LeftoverSurvey::judge(
        {
            cand("com.gone.tool", LeftoverRoot::caches, 100),
            cand("com.gone.tool", LeftoverRoot::containers, 10),
            cand("Tool", LeftoverRoot::applicationSupport, 5000),  // unknown: no owner named
            cand("org.example.installed", LeftoverRoot::caches, 7),  // kept
            cand("db.sqlite", LeftoverRoot::caches, 1),
            cand("db.sqlite-wal", LeftoverRoot::caches, 2),
        },
        sets, kLeftoverNow, {LeftoverRoot::caches}, {}, allLeftoverVetoesInForce(), NoCorpus{});
    EXPECT_TRUE(scan.identitySetsUsable);
    ASSERT_EQ(scan.items.size(), 3u);
    const auto& merged = scan.items[0];
    EXPECT_EQ(merged.id, "/h/caches/com.gone.tool");
    EXPECT_EQ(merged.root, LeftoverRoot::containers);
    EXPECT_EQ(merged.paths.size(), 2u);
    EXPECT_EQ(merged.sizeBytes, 110);
    EXPECT_EQ(scan.items[2].paths.size(), 2u);  // the database and its side file
    EXPECT_EQ(scan.items[2].sizeBytes, 3);

    auto failed = sets;
    failed.harvestSucceeded = false;
    const auto unusable = LeftoverSurvey::judge({cand("com.gone.tool", LeftoverRoot::caches, 1)}, failed, kLeftoverNow,
                                                {LeftoverRoot::caches}, {}, allLeftoverVetoesInForce(), NoCorpus{});
    EXPECT_TRUE(unusable.items.empty());
    EXPECT_FALSE(unusable.identitySetsUsable);
}

TEST(LeftoverJudgePass, MergeKeepsTheFirmestProofAndNeverMergesScratchOrShared) {
    const auto grouped = LeftoverSurvey::groupItems({
        item("big", owned("Foo-App", {LeftoverProof::BundleIDAbsent{"com.foo"}}), 900),
        item("small", owned("foo app", {LeftoverProof::Receipt{"com.foo"}}), 10),
        item("shared", owned("Foo App", {LeftoverProof::Corpus{"foo", true}}), 5),
        item("scratch", owned("Foo App", {LeftoverProof::AbandonedScratch{"Foo App"}}), 5),
    });
    ASSERT_EQ(grouped.size(), 3u);
    EXPECT_EQ(grouped[0].id, "small");
    EXPECT_TRUE(std::holds_alternative<LeftoverProof::Receipt>(grouped[0].verdict.attributed()->proof.value));
    EXPECT_EQ(grouped[0].sizeBytes, 910);
    EXPECT_EQ(grouped[0].paths, (std::vector<std::string>{"small", "big"}));
}

TEST(LeftoverPageState, FollowsTheDiskState) {
    const LeftoverScan found{{item("a", owned("A", {LeftoverProof::Ledger{}}), 1)}, {LeftoverRoot::caches}, {}, true};
    LeftoverScan refused = found;
    refused.unreadableRoots = {LeftoverRoot::logs};
    LeftoverScan emptyRefused = refused;
    emptyRefused.items.clear();
    LeftoverScan nothing = found;
    nothing.items.clear();
    LeftoverScan readNothing{{}, {}, {}, true};
    LeftoverScan unusable{{}, {LeftoverRoot::caches}, {}, false};
    const std::vector<std::string> named{"Foo"};
    using S = LeftoverPageState;
    struct Case {
        bool scanning, scanned;
        std::optional<LeftoverScan> scan;
        S expected;
    };
    const Case cases[] = {
        {true, false, std::nullopt, {S::Looking{}}},
        {false, false, std::nullopt, {S::NeverLooked{}}},
        {true, true, found, {S::Complete{found}}},
        {false, true, refused, {S::Incomplete{refused}}},
        {false, true, emptyRefused, {S::Incomplete{emptyRefused}}},
        {false, true, nothing, {S::NothingFound{}}},
        {false, true, readNothing, {S::Unavailable{named}}},
        {false, true, unusable, {S::Unavailable{named}}},
    };
    for (const auto& c : cases) EXPECT_EQ(S::derive(c.scanning, c.scanned, c.scan, named), c.expected);
}

TEST(LeftoverSelectors, SplitAndSumTheItems) {
    const std::vector<LeftoverItem> items{
        item("firm", owned("A", {LeftoverProof::Ledger{}}), 100),
        item("shared", owned("B", {LeftoverProof::Corpus{"b", true}}), 50),
        item("small-unknown", {LeftoverVerdict::Unknown{}}, 1),
        item("system", {LeftoverVerdict::System{LeftoverSystemEvidence::systemExecutable}}, 70),
    };
    EXPECT_EQ(LeftoverSelectors::attributedLeftovers(items).size(), 2u);
    EXPECT_EQ(LeftoverSelectors::firmlyAttributedLeftoverIDs(items), (std::set<std::string>{"firm"}));
    const auto other = LeftoverSelectors::leftoversOfClass(2, items);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0].id, "system");
    EXPECT_EQ(LeftoverSelectors::selectedLeftoverBytes({}, items), 0);
    EXPECT_EQ(LeftoverSelectors::selectedLeftoverBytes({"firm", "shared"}, items), 100);
    EXPECT_EQ(LeftoverSelectors::selectedAttributedLeftoverIDs({"firm", "system"}, items), (std::set<std::string>{"firm"}));
    EXPECT_EQ(LeftoversWording::sizeLabel(items[1]), std::nullopt);
    auto empty = items[0];
    empty.sizeBytes = 0;
    EXPECT_EQ(LeftoversWording::sizeLabel(empty), "Empty");
}

struct Calendar {
    std::unique_ptr<icu::Calendar> calendar;
    Calendar() {
        UErrorCode status = U_ZERO_ERROR;
        calendar.reset(new icu::GregorianCalendar(icu::TimeZone::createTimeZone("UTC"), icu::Locale("en_US"), status));
    }
};

Date utc(int year, int month, int day) {
    return Date(sys_days(std::chrono::year(year) / month / day).time_since_epoch());
}

TEST(LeftoversWording, DetailLines) {
    Calendar c;
    const Date now = utc(2026, 6, 15);
    auto ledger = [](Date departed) {
        return LeftoverVerdict{LeftoverVerdict::Attributed{{"Foo", std::nullopt, "k", departed}, {LeftoverProof::Ledger{}}}};
    };
    auto empty = item("e", ledger(utc(2026, 3, 1)), 0);
    empty.paths = {"a", "b", "c"};
    auto shared = item("Shared", owned("S", {LeftoverProof::Corpus{"s", true}}), 0);
    auto march = item("m", ledger(utc(2026, 3, 2)), 10);
    auto longAgo = item("l", ledger(utc(2024, 4, 1)), 10, LeftoverRoot::applicationSupport);
    auto lastYear = item("y", ledger(utc(2025, 7, 1)), 10, LeftoverRoot::preferences);
    auto unreadable = item("u", {LeftoverVerdict::Unknown{}}, 10);
    auto written = item("w", {LeftoverVerdict::Unknown{}}, 10);
    written.newestContentWrite = utc(2025, 12, 31);
    auto scratch = item("x", owned("Sketchpad", {LeftoverProof::AbandonedScratch{"Sketchpad"}}), 10);
    const std::pair<LeftoverItem, std::string> cases[] = {
        {empty, "3 empty folders \u00B7 removing them frees no space"},
        {shared, "Shared is shared by several apps, so Vantry removes it only if it turns out to be empty"},
        {march, "Removed in March \u00B7 temporary files"},
        {longAgo, "Removed over 2 years ago \u00B7 settings and saved data"},
        {lastYear, "Removed in July 2025 \u00B7 settings"},
        {unreadable, "Vantry could not read when this was last written"},
        {scratch, "Sketchpad made this and will not read it again"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(LeftoversWording::detailLine(input, now, *c.calendar), expected);
    EXPECT_EQ(LeftoversWording::detailLine(written, utc(2026, 1, 2), *c.calendar),
              "Nothing has opened this since December 2025");
    EXPECT_EQ(LeftoversWording::lastWrittenWording(utc(2021, 1, 1), now, *c.calendar),
              "Nothing has opened this in over 5 years");
}

TEST(LeftoversWording, ActionsSummaryAndNamesFromTheDisk) {
    EXPECT_EQ(LeftoversWording::emptyFoldersAction(DisposalPreference::trash, 3), "move 3 empty folders to the Trash");
    EXPECT_EQ(LeftoversWording::emptyFoldersAction(DisposalPreference::permanent, 3), "delete 3 empty folders for good");
    EXPECT_EQ(LeftoversWording::removalAction(DisposalPreference::trash, "1.2 GB"), "move 1.2 GB to the Trash");
    EXPECT_EQ(LeftoversWording::removalAction(DisposalPreference::permanent, "1.2 GB"), "delete 1.2 GB for good");
    EXPECT_EQ(displayableName("a\nb\x01"), "a\\u{A}b\\u{1}");
    EXPECT_EQ(displayableName("bad\xff"), "bad\\xFF");
    EXPECT_EQ(displayableName("Grüße"), "Grüße");
    EXPECT_EQ(displayableName("x\u202Eexe.txt"), "x\\u{202E}exe.txt");
}

}  // namespace
}  // namespace leftoverScanTest
}  // namespace vantry
