#include "LeftoverFixtures.h"

#include "disk/services/DiskState.h"
#include "leftovers/LeftoversAnswerFigures.h"
#include "leftovers/LeftoversLookReadouts.h"
#include "leftovers/views/LeftoverRows.h"
#include "leftovers/views/LeftoversAnswer.h"
#include "leftovers/views/LeftoversArtwork.h"
#include "leftovers/views/LeftoversInspector.h"
#include "leftovers/views/LeftoversLookStage.h"
#include "leftovers/views/LeftoversPage.h"
#include "leftovers/views/LeftoversRemovalBar.h"
#include "model/services/AppServices.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/views/Checkbox.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/InspectorColumn.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/PillButton.h"
#include "ui/views/RowsCard.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/ScanStage.h"
#include "ui/views/WorkingReadouts.h"
#include <QApplication>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>
#include <unicode/calendar.h>

#include <memory>

namespace vantry {
namespace leftoversPageTest {
namespace {

using test::answerItem;
using test::owned;
using namespace std::chrono;

TEST(LeftoversAnswerFigures, HeadlineActionAndProvenance) {
    const std::vector<LeftoverItem> emptyFirm{
        answerItem("a", owned("A", {LeftoverProof::Ledger{}}), 0, {"/x", "/y"}),
        answerItem("b", owned("B", {LeftoverProof::Receipt{"b"}}), 0),
        answerItem("shared", owned("S", {LeftoverProof::Corpus{"s", true}}), 5'000'000'000),
    };
    const auto figures = LeftoversAnswerFigures::of(emptyFirm);
    EXPECT_EQ(figures.appCount, 3);
    ASSERT_TRUE(figures.headline());
    EXPECT_EQ(figures.headline()->first, "3 apps you no longer have left empty folders behind on this computer.");
    EXPECT_EQ(figures.headline()->second, (std::vector<std::string>{"3"}));
    EXPECT_EQ(figures.commitLabel(DisposalPreference::trash), "move 3 empty folders to the Trash");
    // Watched is what Vantry recorded leaving; a package system's receipt is worked out.
    EXPECT_EQ(figures.provenanceSentence(),
              "Vantry watched 1 of these leave, and worked the other 2 out from what is on this computer.");

    const auto inferred = LeftoversAnswerFigures::of({answerItem("c", owned("C", {LeftoverProof::BundleIDAbsent{"c"}}), 1 << 30)});
    // One app is worded as one.
    EXPECT_EQ(inferred.provenanceSentence(), "Vantry did not watch this app go. It worked it out from what is on this "
                                             "computer, so check before removing.");
    ASSERT_TRUE(inferred.headline());
    EXPECT_EQ(inferred.headline()->first, "1 app you no longer have left 1.07 GB behind on this computer.");
    EXPECT_EQ(inferred.headline()->second.size(), 2u);
    // A small folder keeps its size instead of rounding to nothing.
    const auto small = LeftoversAnswerFigures::of({answerItem("d", owned("D", {LeftoverProof::Ledger{}}), 300'000)});
    EXPECT_EQ(small.commitLabel(DisposalPreference::trash), "move 300 kB to the Trash");
}

// Every counted sentence of the page takes its count's form, and a count of
// nothing is no sentence at all.
TEST(LeftoversAnswerWording, CountedSentencesTakeTheirCountsFormAndNothingIsNoSentence) {
    using W = std::optional<std::string>;
    const auto firm = [](int n) {
        std::vector<LeftoverItem> items;
        for (int i = 0; i < n; ++i) items.push_back(answerItem("f" + std::to_string(i), owned("F", {LeftoverProof::Ledger{}}), 0));
        return LeftoversAnswerFigures::of(items);
    };
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale("en_US"), status));
    const auto headline = [&](int n) -> W {
        const auto line = firm(n).headline();
        return line ? W(line->first) : std::nullopt;
    };
    const struct {
        std::string note;
        W actual;
        W expected;
    } cases[] = {
        {"subtitle, none", LeftoversAnswerWording::headerSubtitle(0), std::nullopt},
        {"subtitle, one", LeftoversAnswerWording::headerSubtitle(1), "1 app has nothing left to open its files"},
        {"subtitle, many", LeftoversAnswerWording::headerSubtitle(12), "12 apps have nothing left to open their files"},
        {"headline, none", headline(0), std::nullopt},
        {"headline, one", headline(1), "1 app you no longer have left empty folders behind on this computer."},
        {"headline, two", headline(2), "2 apps you no longer have left empty folders behind on this computer."},
        {"provenance, none", firm(0).provenanceSentence(), std::nullopt},
        {"provenance, one watched and nothing worked out", firm(1).provenanceSentence(), "Vantry watched this app leave."},
        {"provenance, three watched and nothing worked out", firm(3).provenanceSentence(),
         "Vantry watched all 3 of these leave."},
        {"left alone, none", LeftoversAnswerWording::reportedLine(0), std::nullopt},
        {"left alone, one", LeftoversAnswerWording::reportedLine(1),
         "Vantry left 1 more folder alone. Something still writes to it, or it cannot tell you whose it is."},
        {"left alone, two", LeftoversAnswerWording::reportedLine(2),
         "Vantry left 2 more folders alone. Something still writes to them, or it cannot tell you whose they are."},
        {"empty folders action, one", LeftoversWording::emptyFoldersAction(DisposalPreference::trash, 1),
         "move 1 empty folder to the Trash"},
        {"empty folders for good, one", LeftoversWording::emptyFoldersAction(DisposalPreference::permanent, 1),
         "delete 1 empty folder for good"},
        {"bar, one empty folder", LeftoversWording::removalBar(DisposalPreference::trash, 1, 1, 0, true).headline,
         "1 picked \u00B7 1 empty folder"},
        {"bar, one folder", LeftoversWording::removalBar(DisposalPreference::trash, 1, 1, 0, false).action,
         "move 1 folder to the Trash"},
        {"bar, twelve picked", LeftoversWording::removalBar(DisposalPreference::permanent, 12, 2, 0, false).headline,
         "12 picked \u00B7 2 folders"},
        {"detail of one empty folder", LeftoversWording::detailLine(answerItem("e", owned("E", {LeftoverProof::Ledger{}}), 0), system_clock::now(), *calendar),
         "1 empty folder \u00B7 removing it frees no space"},
        {"unavailable with no names",
         LeftoversAnswerWording::emptyHeading(LeftoverPageState{LeftoverPageState::Unavailable{}})->first,
         "Vantry knows of apps you removed, but the system will not let it see what they left."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.note;
}

TEST(LeftoversAnswerWording, EmptyStatesQuietLineAndHeadlines) {
    using S = LeftoverPageState;
    EXPECT_FALSE(LeftoversAnswerWording::emptyHeading({S::Complete{}}));
    EXPECT_FALSE(LeftoversAnswerWording::emptyHeading({S::Incomplete{}}));
    EXPECT_EQ(LeftoversAnswerWording::emptyHeading({S::NeverLooked{}})->first, "Vantry hasn't looked yet.");
    EXPECT_EQ(LeftoversAnswerWording::emptyHeading({S::Looking{}})->first, "Looking…");
    EXPECT_FALSE(LeftoversAnswerWording::quietLine({}));
    EXPECT_EQ(*LeftoversAnswerWording::quietLine({"A", "B"}), "A, B and others, named from Vantry's own record of what left.");
    EXPECT_EQ(*LeftoversAnswerWording::quietLine({"A", "B", "C", "D", "E"}),
              "A, B, C and others, named from Vantry's own record of what left.");
    EXPECT_EQ(LeftoversAnswerWording::uninstalledHeadline("Foo", 1), "Foo was uninstalled");
    EXPECT_EQ(LeftoversAnswerWording::uninstalledHeadline(std::nullopt, 3), "three apps were uninstalled");
    EXPECT_EQ(LeftoversAnswerWording::uninstalledHeadline(std::nullopt, 12), "12 apps were uninstalled");
}

TEST(LeftoversLookReadouts, FromProgress) {
    const auto none = leftoversLookReadouts(std::nullopt, {});
    EXPECT_EQ(none.heroValue, "0");
    EXPECT_EQ(none.detail, "0 of 10 places looked at");
    EXPECT_FALSE(none.ticker);
    const auto zero = leftoversLookReadouts(LeftoverScanProgress{0, 0, std::nullopt, 12345}, {});
    EXPECT_EQ(zero.detail, "0 of 1 place looked at");
    EXPECT_EQ(zero.heroValue, "12345");
    EXPECT_EQ(zero.heroNumber, 12345);
    const auto reading = leftoversLookReadouts(LeftoverScanProgress{7, 10, LeftoverRoot::httpStorages, 3}, {});
    EXPECT_EQ(reading.ticker, "Reading HTTPStorages");
}

// A page over a disk state of its own, with a fake disk service in its environment.
struct PageFixture {
    PageFixture() {
        services.disk = &fake;
        services.fileActions = &fake;
        services.leftovers = &fake;
        window.resize(1000, 800);
        KitEnvironment::setOverrides(&window, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    }
    LeftoversPage* make() {
        LeftoversPageContext context;
        context.leftovers = &disk;
        context.home = "/h";
        context.fullDiskAccessGranted = [this] { return accessGranted; };
        auto* page = new LeftoversPage(std::move(context), &window);
        page->resize(window.size());
        window.show();
        return page;
    }
    void publish(LeftoverScan scan) {
        disk.setLeftoverScan(std::move(scan));
        disk.setLeftoverScanned(true);
    }
    bool app = (test::ensureApp(), true);  // before any widget
    bool accessGranted = false;
    std::vector<std::string> calls;
    test::FakeDiskService fake{calls};
    AppServices services;
    DiskState disk;
    QWidget window;
};

LeftoverScan scanOf(std::vector<LeftoverItem> items, bool refused = false) {
    LeftoverScan scan;
    scan.items = std::move(items);
    scan.readRoots = {LeftoverRoot::caches};
    if (refused) scan.unreadableRoots = {LeftoverRoot::logs};
    scan.identitySetsUsable = true;
    return scan;
}

TEST(LeftoversPage, MovesThroughItsStatesWithTheDiskState) {
    PageFixture f;
    auto* page = f.make();
    ASSERT_TRUE(page->lookStage());
    EXPECT_EQ(page->lookStage()->stage()->phase(), ScanStage::Phase::launch);

    f.disk.setLeftoverScanning(true);
    f.disk.setLeftoverProgress(LeftoverScanProgress{2, 10, LeftoverRoot::containers, 4});
    ASSERT_TRUE(page->lookStage());
    EXPECT_EQ(page->lookStage()->stage()->phase(), ScanStage::Phase::working);

    f.disk.setLeftoverScanning(false);
    f.publish(scanOf({}));
    EXPECT_FALSE(page->lookStage());
    ASSERT_TRUE(page->emptyState());
    EXPECT_EQ(page->emptyState()->title()->text(), "Nothing was left behind.");

    f.disk.setDepartedNames({"Foo", "Bar"});
    f.publish(LeftoverScan{{}, {}, {LeftoverRoot::caches}, true});
    ASSERT_TRUE(page->emptyState());
    ASSERT_TRUE(page->emptyState()->quietLine());
    EXPECT_TRUE(page->emptyState()->title()->text().startsWith("You removed 2 apps."));

    f.publish(scanOf({answerItem("a", owned("A", {LeftoverProof::Ledger{}}), 100)}, true));
    EXPECT_TRUE(page->answerCard());
    EXPECT_TRUE(page->incompleteNote());
    EXPECT_TRUE(page->watchedGroup());
    EXPECT_FALSE(page->inferredGroup());

    // Only folders left alone: no app to count, so no card, only the line.
    f.publish(scanOf({answerItem("u", {LeftoverVerdict::Unknown{}}, 100)}));
    EXPECT_FALSE(page->answerCard());
    EXPECT_FALSE(page->watchedGroup());
    EXPECT_TRUE(page->reportedLine());
}

TEST(LeftoversPage, AMadeWhileLookingPageShowsTheReadouts) {
    PageFixture f;
    f.disk.setLeftoverScanning(true);
    f.disk.setLeftoverProgress(LeftoverScanProgress{3, 10, LeftoverRoot::groupContainers, 128});
    auto* page = f.make();
    QApplication::processEvents();
    ASSERT_TRUE(page->lookStage());
    auto* readouts = page->lookStage()->stage()->readouts();
    EXPECT_FALSE(readouts->isHidden());
    EXPECT_TRUE(readouts->isVisible());
    EXPECT_GT(readouts->height(), 40);
}

TEST(LeftoversPage, FirmItemsArePickedAndTheCardCommitsExactlyThem) {
    PageFixture f;
    auto* page = f.make();
    f.publish(scanOf({
        answerItem("firm", owned("A", {LeftoverProof::Ledger{}}), 2'000'000),
        answerItem("scratch", owned("S", {LeftoverProof::AbandonedScratch{"S"}}), 10),
        answerItem("unknown", {LeftoverVerdict::Unknown{}}, 10),
    }));
    EXPECT_EQ(page->selection(), (std::set<std::string>{"/h/firm"}));
    ASSERT_TRUE(page->answerCard()->commitButton());
    EXPECT_FALSE(page->selectionCommit());
    ASSERT_TRUE(page->reportedLine());
    EXPECT_FALSE(page->reportedLine()->isShowing());
    page->reportedLine()->toggle();
    EXPECT_FALSE(page->reportedLine()->rowsCard()->isHidden());

    // Picking the scratch item too: the card drops its action, the page offers the picked set.
    ASSERT_TRUE(page->inferredGroup());
    auto* scratch = page->inferredGroup()->rows().front();
    EXPECT_EQ(scratch->checkbox()->state(), CheckState::off);
    scratch->toggleSelection();
    EXPECT_EQ(page->selection(), (std::set<std::string>{"/h/firm", "/h/scratch"}));
    EXPECT_FALSE(page->answerCard()->commitButton());
    ASSERT_TRUE(page->selectionCommit());

    f.calls.clear();
    HoldToConfirmButton* hold = page->selectionCommit();
    QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.calls.empty(); }, 30'000));
    QTest::mouseRelease(hold, Qt::LeftButton, {}, hold->rect().center());
    EXPECT_EQ(f.calls, (std::vector<std::string>{"disk.disposeLeftovers /h/firm", "disk.disposeLeftovers /h/scratch"}));
}

TEST(LeftoversPage, TheRemovalBarCountsWhatIsPickedAndOffersAllNoneAndTheHold) {
    PageFixture f;
    auto* page = f.make();
    f.publish(scanOf({
        answerItem("firm", owned("A", {LeftoverProof::Ledger{}}), 0, {"/h/f1", "/h/f2"}),
        answerItem("loose", owned("L", {LeftoverProof::BundleIDAbsent{"l"}}), 0),
        answerItem("umbrella", owned("U", {LeftoverProof::Corpus{"u", true}}), 5'000'000),
        answerItem("unknown", {LeftoverVerdict::Unknown{}}, 10),
    }));
    EXPECT_FALSE(page->removalBar());  // the firm set alone is the card's

    auto looseRow = [&] {
        for (auto* row : page->inferredGroup()->rows())
            if (row->item().id == "/h/loose") return row;
        return static_cast<LeftoverFindingRow*>(nullptr);
    };
    ASSERT_TRUE(page->inferredGroup() && looseRow());
    looseRow()->toggleSelection();
    ASSERT_TRUE(page->removalBar());
    EXPECT_EQ(page->removalBar()->headline()->text(), "2 picked \u00B7 3 empty folders");
    EXPECT_EQ(page->removalBar()->note()->text(), "It goes to the Trash, so you can put it back");
    EXPECT_EQ(page->removalBar()->holdButton()->label(), "move 3 empty folders to the Trash");

    QTest::mouseClick(page->removalBar()->noneButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(page->selection().empty());
    EXPECT_FALSE(page->removalBar());
    EXPECT_TRUE(page->answerCard()->commitButton());

    // All takes every attributed item; a shared folder's bytes are not counted, so it is not called empty.
    looseRow()->toggleSelection();
    ASSERT_TRUE(page->removalBar());
    QTest::mouseClick(page->removalBar()->allButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(page->selection(), (std::set<std::string>{"/h/firm", "/h/loose", "/h/umbrella"}));
    ASSERT_TRUE(page->removalBar());
    EXPECT_EQ(page->removalBar()->headline()->text(), "3 picked \u00B7 4 folders");
    EXPECT_EQ(page->removalBar()->holdButton()->label(), "move 4 folders to the Trash");

    f.calls.clear();
    HoldToConfirmButton* hold = page->removalBar()->holdButton();
    QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.calls.empty(); }, 30'000));
    QTest::mouseRelease(hold, Qt::LeftButton, {}, hold->rect().center());
    EXPECT_EQ(f.calls, (std::vector<std::string>{"disk.disposeLeftovers /h/firm", "disk.disposeLeftovers /h/loose",
                                                 "disk.disposeLeftovers /h/umbrella"}));
    QApplication::processEvents();
    EXPECT_TRUE(page->selection().empty());
}

TEST(LeftoversPage, KeepRevealDisposeAndAccessFollowThePage) {
    PageFixture f;
    auto* page = f.make();
    f.publish(scanOf({answerItem("a", owned("A", {LeftoverProof::Ledger{}}), 5000), answerItem("u", {LeftoverVerdict::Unknown{}}, 10)}));
    page->setInspected("/h/a");
    ASSERT_TRUE(page->inspector());
    f.calls.clear();

    // Nothing to show for an item without a path; a reported item is never removed.
    LeftoverItem pathless = answerItem("p", owned("P", {LeftoverProof::Ledger{}}), 1);
    pathless.paths.clear();
    page->reveal(pathless);
    page->dispose({"/h/u", "/h/nothing"});
    EXPECT_TRUE(f.calls.empty());

    page->keep(f.disk.leftoverScan()->items.front());
    QApplication::processEvents();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"disk.keepLeftover /h/a"}));
    EXPECT_FALSE(page->selection().contains("/h/a"));
    EXPECT_FALSE(page->inspected());

    // Full Disk Access becoming granted starts a look; other changes do not.
    f.calls.clear();
    page->permissionsChanged();
    EXPECT_TRUE(f.calls.empty());
    f.accessGranted = true;
    page->permissionsChanged();
    EXPECT_EQ(f.calls, (std::vector<std::string>{"disk.scanLeftovers"}));
    page->permissionsChanged();
    EXPECT_EQ(f.calls.size(), 1u);
}

TEST(LeftoversPage, ARowClickOpensAndClosesTheInspectorWhichAsksWhatIsInside) {
    PageFixture f;
    auto* page = f.make();
    // The look read one file the user wrote directly in the folder.
    auto written = answerItem("a", owned("A", {LeftoverProof::Ledger{}}), 5000);
    written.userFiles = 1;
    f.publish(scanOf({written, answerItem("b", owned("B", {LeftoverProof::Ledger{}}), 4000)}));
    auto* row = page->watchedGroup()->rows().front();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    EXPECT_EQ(page->inspected(), "/h/a");
    ASSERT_TRUE(page->inspector());
    EXPECT_EQ(page->inspector()->contentsLine()->text(), "Looking inside…");
    EXPECT_EQ(f.calls.back(), "disk.lookInsideLeftover /h/a");
    EXPECT_FALSE(row->checkbox()->state() == CheckState::off);  // firm: picked

    f.disk.setLeftoverInside("/h/a", {{"/h/a/Report.PDF", "Report.PDF", 10, false, "/h/a/Report.PDF"},
                                      {"/h/a/old.zip", "old.zip", 10, false, "/h/a/old.zip"},
                                      {"/h/a/pics.png", "pics.png", std::nullopt, true, "/h/a/pics.png"}},
                            0);
    ASSERT_TRUE(page->inspector());
    ASSERT_TRUE(page->inspector()->ownFilesWarning());
    EXPECT_EQ(page->inspector()->ownFilesWarning()->text(), "1 file you wrote is in here.");

    row = page->watchedGroup()->rows().front();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    EXPECT_FALSE(page->inspected());
    EXPECT_FALSE(page->inspector());
}

// The inspector starts at the stored width, held within its limits; nothing
// stored (or 0) starts it at its preferred width.
TEST(LeftoversPage, TheInspectorStartsAtItsStoredWidthWithinItsLimits) {
    const ColumnWidth& column = LeftoversPage::kInspectorColumn;
    EXPECT_EQ(column.key, "leftoversInspectorWidth");
    struct Case {
        double stored;
        double width;
    };
    for (const Case c : {Case{0, 400}, Case{200, 340}, Case{900, 600}, Case{450, 450}}) {
        SCOPED_TRACE(c.stored);
        PageFixture f;
        column.persist(c.stored);
        auto* page = f.make();
        f.publish(scanOf({answerItem("a", owned("A", {LeftoverProof::Ledger{}}), 5000)}));
        page->setInspected("/h/a");
        ASSERT_TRUE(page->inspector());
        ASSERT_TRUE(page->inspectorColumn()->panelWidth().has_value());
        EXPECT_EQ(*page->inspectorColumn()->panelWidth(), c.width);
    }
    column.persist(0);
}


TEST(LeftoverFindingRow, SizesMenusAndSpokenLabel) {
    test::ensureApp();
    std::set<std::string> picked;
    std::optional<std::string> inspected;
    LeftoverRowContext context;
    context.isPicked = [&](const std::string& id) { return picked.contains(id); };
    context.togglePick = [&](const std::string& id) {
        if (!picked.erase(id)) picked.insert(id);
    };
    context.inspected = Binding<std::optional<std::string>>::to(inspected);
    context.now = system_clock::now();
    context.disposal = DisposalPreference::permanent;

    LeftoverFindingRow shared(answerItem("s", owned("S", {LeftoverProof::Corpus{"s", true}}), 500), context);
    EXPECT_EQ(shared.sizeLabel()->text(), "\u2013");
    EXPECT_TRUE(shared.accessibleName().contains("size not promised, it is removed only if empty"));
    EXPECT_EQ(shared.menuTitles().back(), "Delete for good");

    LeftoverFindingRow empty(answerItem("e", {LeftoverVerdict::Unknown{}}, 0), context);
    EXPECT_EQ(empty.sizeLabel()->text(), "Empty");
    EXPECT_EQ(empty.titleLabel()->text(), "e");
    EXPECT_TRUE(empty.accessibleName().endsWith("Vantry did not see this go. Check before removing."));

    LeftoverFindingRow watched(answerItem("w", owned("W", {LeftoverProof::Ledger{}}), 0), context);
    EXPECT_GT(watched.sizeHint().height(), empty.sizeHint().height());

    inspected = "/h/w";
    watched.refresh();
    EXPECT_TRUE(watched.isInspected());
    EXPECT_FALSE(watched.isPicked());
    EXPECT_EQ(watched.checkbox()->state(), CheckState::off);
}

TEST(LeftoversPage, TheWatchedGroupsRowsFollowItsHeading) {
    PageFixture f;
    auto* page = f.make();
    f.publish(scanOf({answerItem("firm", owned("A", {LeftoverProof::Ledger{}}), 2'000'000)}));
    for (const int width : {1000, 420}) {
        page->resize(width, 900);
        QApplication::processEvents();
        LeftoversGroup* group = page->watchedGroup();
        ASSERT_TRUE(group);
        auto* header = group->findChild<PageSectionHeader*>();
        auto* card = group->findChild<RowsCard*>();
        ASSERT_TRUE(header && card);
        EXPECT_EQ(header->height(), header->heightForWidth(header->width())) << "at " << width;
        EXPECT_EQ(card->y() - header->geometry().bottom() - 1, 10) << "at " << width;
    }
}

TEST(LeftoversArtwork, OpensAtOnceUnderReduceMotion) {
    test::ensureApp();
    QWidget holder;
    KitEnvironment::setOverrides(&holder, EnvironmentOverrides{.reduceMotion = true});
    auto* artwork = new LeftoversArtwork(184, &holder);
    EXPECT_FALSE(artwork->isOpened());
    EXPECT_EQ(artwork->layerProgress(0), 0);
    holder.show();
    EXPECT_TRUE(artwork->isOpened());
    EXPECT_EQ(artwork->layerProgress(0.11), 1);
    EXPECT_EQ(artwork->layerProgress(0.3), 1);
}

}  // namespace
}  // namespace leftoversPageTest
}  // namespace vantry
