#include "CleanFindings.h"
#include "support/TestEnvironment.h"

#include "clean/services/CleanSelectionStore.h"

#include <QSignalSpy>

#include <map>

#include <gtest/gtest.h>

namespace vantry {
namespace cleanSelectionStoreTest {
namespace {

using enum CleanTarget;
using test::finding;

constexpr std::int64_t MB = 1'000'000;
constexpr std::int64_t GB = 1'000'000'000;

class CleanSelectionStoreTest : public ::testing::Test {
protected:
    CleanSelectionStoreTest() { test::ensureApp(); }

    static CleanScanSnapshot snapshotOf(std::vector<CleanFinding> findings) {
        CleanScanSnapshot snapshot;
        snapshot.findings = std::move(findings);
        return snapshot;
    }

    CleanFinding cacheA = finding(appCaches, "/c/a", MB);
    CleanFinding cacheB = finding(appCaches, "/c/b", MB);
    CleanFinding cacheC = finding(appCaches, "/c/c", MB);
    CleanFinding backup = finding(iosDeviceBackups, "/b/phone", 5 * GB);
    CleanFinding purgeable = finding(purgeableSpace, "/", 3 * GB);
    CleanSelectionStore store;
};

TEST_F(CleanSelectionStoreTest, NoSnapshotIsAnEmptyReview) {
    store.apply(std::nullopt);
    EXPECT_TRUE(store.findings().empty());
    EXPECT_TRUE(store.bands().empty());
    EXPECT_EQ(store.plan(), CleanPlan{});
    EXPECT_EQ(store.rowWithID(cacheA.id()), nullptr);
    EXPECT_EQ(store.order(), CleanRowOrder::size);
    EXPECT_FALSE(store.isAscending());
}

TEST_F(CleanSelectionStoreTest, ALoadTicksTheSuggestionAndATogglePublishesOnlyItsRowCardAndPlan) {
    store.apply(snapshotOf({cacheA, cacheB, cacheC, backup}));
    EXPECT_EQ(store.plan(), (CleanPlan{3 * MB, 0, 3}));
    ASSERT_NE(store.rowWithID(backup.id()), nullptr);
    EXPECT_FALSE(store.rowWithID(backup.id())->isSelected);
    EXPECT_FALSE(store.cardWithID("iosDeviceBackups")->isReady);
    EXPECT_TRUE(store.cardWithID("appCaches")->isReady);
    EXPECT_EQ(store.cardOfRow(cacheB.id()), "appCaches");

    QSignalSpy rows(&store, &CleanSelectionStore::rowChanged);
    QSignalSpy cards(&store, &CleanSelectionStore::cardChanged);
    QSignalSpy plan(&store, &CleanSelectionStore::planChanged);
    QSignalSpy bands(&store, &CleanSelectionStore::bandsChanged);
    const auto cardBefore = *store.cardWithID("iosDeviceBackups");
    store.toggle(backup);
    EXPECT_TRUE(store.rowWithID(backup.id())->isSelected);
    const auto& card = *store.cardWithID("iosDeviceBackups");
    EXPECT_EQ(card.summary.selectedCount, cardBefore.summary.selectedCount + 1);
    EXPECT_EQ(card.summary.selectedBytes, 5 * GB);
    EXPECT_TRUE(card.isReady);
    EXPECT_EQ(store.plan(), (CleanPlan{3 * MB, 5 * GB, 4}));
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows[0][0].toString().toStdString(), backup.id());
    ASSERT_EQ(cards.count(), 1);
    EXPECT_EQ(cards[0][0].toString(), QStringLiteral("iosDeviceBackups"));
    EXPECT_EQ(plan.count(), 1);
    EXPECT_EQ(bands.count(), 0);

    store.toggle(backup);
    EXPECT_EQ(*store.cardWithID("iosDeviceBackups"), cardBefore);
    EXPECT_EQ(store.plan(), (CleanPlan{3 * MB, 0, 3}));
}

TEST_F(CleanSelectionStoreTest, AReportOnlyToggleChangesAndPublishesNothing) {
    store.apply(snapshotOf({cacheA, purgeable}));
    EXPECT_FALSE(store.rowWithID(purgeable.id())->isSelectable);
    EXPECT_EQ(store.selectableFindings(), std::vector<CleanFinding>{cacheA});
    QSignalSpy rows(&store, &CleanSelectionStore::rowChanged);
    QSignalSpy plan(&store, &CleanSelectionStore::planChanged);
    store.toggle(purgeable);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(plan.count(), 0);
    EXPECT_EQ(store.selection, CleanSelection{});
}

TEST_F(CleanSelectionStoreTest, UntickingTheLastTickOfASectionMakesItsCardNotReady) {
    store.apply(snapshotOf({cacheA, cacheB}));
    store.toggle(cacheA);
    EXPECT_TRUE(store.cardWithID("appCaches")->isReady);
    store.toggle(cacheB);
    EXPECT_FALSE(store.cardWithID("appCaches")->isReady);
    EXPECT_EQ(store.plan(), CleanPlan{});
}

TEST_F(CleanSelectionStoreTest, WholesaleChangesShowOnlyAfterAResync) {
    store.apply(snapshotOf({cacheA, cacheB, backup}));
    store.selection.setTicked(store.findings(), true);
    EXPECT_FALSE(store.rowWithID(backup.id())->isSelected);
    EXPECT_EQ(store.plan().itemCount, 2);
    QSignalSpy rows(&store, &CleanSelectionStore::rowChanged);
    store.resync();
    EXPECT_TRUE(store.rowWithID(backup.id())->isSelected);
    EXPECT_TRUE(store.cardWithID("iosDeviceBackups")->isReady);
    EXPECT_EQ(store.plan(), (CleanPlan{2 * MB, 5 * GB, 3}));
    EXPECT_EQ(rows.count(), 1);  // the two caches were ticked already
    EXPECT_EQ(store.approvedFindings(), (std::vector<CleanFinding>{cacheA, cacheB, backup}));
}

TEST_F(CleanSelectionStoreTest, ControlsRebuildTheBandsOnlyOnAChange) {
    store.apply(snapshotOf({cacheA, backup}));
    QSignalSpy bands(&store, &CleanSelectionStore::bandsChanged);
    QSignalSpy lane(&store, &CleanSelectionStore::laneChanged);
    store.setLane(CleanLaneScope::all);
    EXPECT_EQ(bands.count(), 0);
    EXPECT_EQ(lane.count(), 0);
    store.setLane(CleanLaneScope::trash);
    EXPECT_EQ(lane.count(), 1);
    EXPECT_EQ(bands.count(), 1);
    ASSERT_EQ(store.bands().size(), 1u);
    EXPECT_EQ(store.bands()[0].id, "userReview");

    // A search that hides everything leaves the ticks and the plan alone.
    store.toggle(backup);
    store.setQuery("no such thing");
    EXPECT_TRUE(store.hasQuery());
    EXPECT_TRUE(store.bands().empty());
    EXPECT_EQ(store.plan(), (CleanPlan{MB, 5 * GB, 2}));
    EXPECT_TRUE(store.rowWithID(backup.id())->isSelected);
    store.setQuery(" \t");
    EXPECT_FALSE(store.hasQuery());
}

TEST_F(CleanSelectionStoreTest, ALoadClosesThePreviewAndKeepsTicksOfTheSameIDs) {
    store.apply(snapshotOf({cacheA, backup}));
    store.toggle(backup);
    store.setPreviewing(backup);
    store.setAboutSection(store.allBands()[0].sections[0]);
    QSignalSpy previewing(&store, &CleanSelectionStore::previewingChanged);
    QSignalSpy loaded(&store, &CleanSelectionStore::loaded);
    store.apply(snapshotOf({cacheA, backup, cacheB}));
    EXPECT_EQ(store.previewing(), std::nullopt);
    EXPECT_EQ(store.aboutSection(), std::nullopt);
    EXPECT_EQ(previewing.count(), 1);
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_TRUE(store.rowWithID(backup.id())->isSelected);

    // A row the load did not list is made on request, the way a load makes it.
    auto stranger = finding(appLogs, "/l/x");
    EXPECT_EQ(store.row(stranger), (CleanRowSelection{stranger.id(), true, true}));
}

}  // namespace
}  // namespace cleanSelectionStoreTest
}  // namespace vantry

namespace vantry {
namespace cleanSelectionStoreTest {
namespace {

using enum CleanTarget;
using test::finding;

TEST(CleanSelectionStoreLoad, EveryRowKnowsItsCardAndTheControlsSetBeforeALoadShapeItsBands) {
    test::ensureApp();
    // Big untouched files split into a card per kind; a repeated finding is one row.
    const CleanFinding film = finding(largeOldFiles, "/h/Movies/trip.mov", 3'000);
    const CleanFinding paper = finding(largeOldFiles, "/h/Documents/tax.pdf", 2'000);
    const CleanFinding filmAgain = film;
    const CleanFinding cache = finding(appCaches, "/c/app", 1'000);
    const CleanFinding binned = finding(trash, "/h/.local/share/Trash/files/old", 500);
    CleanSelectionStore store;
    store.setLane(CleanLaneScope::trash);
    CleanScanSnapshot snapshot;
    snapshot.findings = {film, cache, paper, filmAgain, binned};
    store.apply(snapshot);

    std::map<std::string, std::string> cardOf;
    for (const auto& band : store.allBands())
        for (const auto& section : band.sections)
            for (const auto& listed : section.findings) cardOf.emplace(listed.id(), section.id);
    ASSERT_EQ(cardOf.size(), 4u);
    for (const auto& one : snapshot.findings) {
        EXPECT_EQ(store.cardOfRow(one.id()), cardOf.at(one.id())) << one.path;
        ASSERT_NE(store.rowWithID(one.id()), nullptr) << one.path;
    }
    EXPECT_NE(store.cardOfRow(film.id()), store.cardOfRow(paper.id()));

    // Without a repeat a resync sums each card from its own rows.
    snapshot.findings = {film, cache, paper, binned};
    store.apply(snapshot);
    store.selection.toggle(paper);
    store.resync();
    // Each card lists one finding: its sum is that finding's, ticked as the selection says.
    const struct {
        const CleanFinding& member;
        std::int64_t total;
    } cards[] = {{film, 3'000}, {paper, 2'000}, {cache, 1'000}, {binned, 500}};
    for (const auto& c : cards) {
        const auto* card = store.cardWithID(store.cardOfRow(c.member.id()));
        ASSERT_NE(card, nullptr) << c.member.path;
        EXPECT_EQ(card->summary.totalBytes, c.total) << c.member.path;
        EXPECT_EQ(card->summary.selectedCount, store.selection.isTicked(c.member) ? 1 : 0) << c.member.path;
        EXPECT_EQ(store.rowWithID(c.member.id())->isSelected, store.selection.isTicked(c.member)) << c.member.path;
    }
    EXPECT_TRUE(store.selection.isTicked(paper));

    // The lane chosen before the load holds for what it shows.
    for (const auto& band : store.bands())
        for (const auto& section : band.sections)
            for (const auto& listed : section.findings) EXPECT_TRUE(laneAdmits(CleanLaneScope::trash, listed)) << listed.path;
    EXPECT_FALSE(store.bands().empty());
    store.setLane(CleanLaneScope::all);
    std::size_t shown = 0;
    for (const auto& band : store.bands())
        for (const auto& section : band.sections) shown += section.findings.size();
    EXPECT_EQ(shown, 4u);
}

// The tickable findings are listed when asked, and a load tells of them
// only when they differ from the last load's, whatever else changed.
TEST_F(CleanSelectionStoreTest, TheSelectableFindingsAreToldOnlyWhenTheyChange) {
    struct Case {
        const char* name;
        std::vector<CleanFinding> next;
        bool told;
        std::vector<CleanFinding> selectable;
    };
    CleanFinding biggerA = cacheA;
    biggerA.bytes += 1;
    const std::vector<Case> cases = {
        {"the same look again", {cacheA, purgeable, cacheB}, false, {cacheA, cacheB}},
        {"a report-only finding more or less", {cacheA, cacheB}, false, {cacheA, cacheB}},
        {"a tickable finding more", {cacheA, cacheB, cacheC}, true, {cacheA, cacheB, cacheC}},
        {"the same findings in another order", {cacheB, cacheA}, true, {cacheB, cacheA}},
        {"a finding that changed", {biggerA, cacheB}, true, {biggerA, cacheB}},
        {"nothing", {}, true, {}},
    };
    for (const Case& c : cases) {
        CleanSelectionStore fresh;
        fresh.apply(snapshotOf({cacheA, purgeable, cacheB}));
        QSignalSpy told(&fresh, &CleanSelectionStore::selectableFindingsChanged);
        fresh.apply(snapshotOf(c.next));
        EXPECT_EQ(told.count(), c.told ? 1 : 0) << c.name;
        EXPECT_EQ(fresh.selectableFindings(), c.selectable) << c.name;
    }
}

}  // namespace
}  // namespace cleanSelectionStoreTest
}  // namespace vantry
