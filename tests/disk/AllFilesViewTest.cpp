#include "AllFilesFixture.h"

#include "disk/views/DiskHomeView.h"
#include "disk/views/DiskNewScanOverlay.h"
#include "disk/views/DiskNewScanSheet.h"
#include "ui/views/PageChromeBar.h"
#include "ui/views/PaneSplitter.h"

#include <QApplication>
#include <QHBoxLayout>

#include <map>

namespace vantry {
namespace allFilesViewTest {
namespace {

using test::aged;
using test::candidate;
using test::RecordingDisk;
using test::savedScan;

using AllFilesViewTest = test::AllFilesFixture;

// The page in a window's layout, as the app places its pages, shown at `width`.
template <typename Page>
DiskAllFilesView* inWindow(QWidget& window, Page owned, int width) {
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    DiskAllFilesView* view = owned.release();
    layout->addWidget(view);
    window.resize(width, 700);
    window.show();
    QApplication::processEvents();
    return view;
}

TEST_F(AllFilesViewTest, OnePlaceStaysSelectedAndPlacesKeepTheTicks) {
    auto view = page();
    ASSERT_TRUE(composedSince(*view, 0));
    DiskScanRail* rail = view->rail();
    const UUID whole = Scan::wholeVolume().id;
    const UUID downloads = Scan::placeScans({DiskCategoryID::downloads})[0].id;
    ASSERT_TRUE(rail->placeRow(whole));
    ASSERT_TRUE(rail->placeRow(downloads));
    // Clicking the selected place again leaves it selected.
    test::click(rail->placeRow(whole));
    EXPECT_EQ(view->railSelection().place, whole);
    test::click(rail->questionBox(Scan::neverOpened().id));
    test::click(rail->placeRow(downloads));
    EXPECT_EQ(view->railSelection().place, downloads);
    EXPECT_EQ(view->railSelection().lenses, std::set<UUID>{Scan::neverOpened().id});
    // No sheet to open: no "+" and no empty "Your searches".
    EXPECT_FALSE(rail->createButton());
    EXPECT_EQ(rail->sectionTitles(), (QStringList{"Scan in", "Scan for"}));
    // Apps never get a place; only categories with files do.
    EXPECT_FALSE(rail->placeRow(Scan::placeScans({DiskCategoryID::photos})[0].id));
}

TEST_F(AllFilesViewTest, TickingQuestionsNarrowsTheListToTheirUnion) {
    auto view = page();
    ASSERT_TRUE(composedSince(*view, 0));
    EXPECT_EQ(listed(*view).size(), 3u);
    int applied = view->compositionsApplied();
    test::click(view->rail()->questionBox(Scan::neverOpened().id));
    ASSERT_TRUE(composedSince(*view, applied));
    EXPECT_EQ(listed(*view), std::vector<std::string>{"/h/Downloads/old.iso"});
    EXPECT_EQ(view->composed().lens, DiskAllLens::neverOpened);
    EXPECT_EQ(view->pageTitle(), "Never opened");

    applied = view->compositionsApplied();
    test::click(view->rail()->questionBox(Scan::overAYearAgo(kAllFilesYearSeconds).id));
    ASSERT_TRUE(composedSince(*view, applied));
    EXPECT_EQ(listed(*view), (std::vector<std::string>{"/h/Downloads/old.iso", "/h/Movies/trip.mov"}));
    EXPECT_EQ(view->composed().lens, DiskAllLens::everything);
    EXPECT_EQ(view->pageTitle(), "Whole volume");

    // Unticking one keeps the other.
    test::click(view->rail()->questionBox(Scan::neverOpened().id));
    EXPECT_EQ(view->railSelection().lenses, std::set<UUID>{Scan::overAYearAgo(kAllFilesYearSeconds).id});
}

TEST_F(AllFilesViewTest, GroupBySwitchesTheBands) {
    auto view = page();
    ASSERT_TRUE(composedSince(*view, 0));
    view->applyChrome(&host);
    auto* groupBy = qobject_cast<QToolButton*>(PageChrome::of(&host)->modifier().subtabs.data());
    ASSERT_TRUE(groupBy && groupBy->menu());
    QStringList titles;
    QAction* place = nullptr;
    for (QAction* action : groupBy->menu()->actions()) {
        titles << action->text();
        if (action->text() == "Place") place = action;
    }
    EXPECT_EQ(titles, (QStringList{"Nothing", "What comes back", "Age", "Kind", "Place"}));
    ASSERT_TRUE(place);
    const int applied = view->compositionsApplied();
    place->trigger();
    ASSERT_TRUE(composedSince(*view, applied));
    EXPECT_EQ(view->grouping(), DiskAllGrouping::place);
    std::vector<std::string> ids;
    for (const auto& section : view->composed().sections) ids.push_back(section.id);
    EXPECT_EQ(ids.size(), 2u);  // Downloads and Movies
    EXPECT_EQ(view->browser()->resolveKey().sections, ids);

    // A grouping changed while the last one is still being cut: only the newest lands.
    const int before = view->compositionsApplied();
    view->setGrouping(DiskAllGrouping::age);
    view->setGrouping(DiskAllGrouping::nothing);
    ASSERT_TRUE(composedSince(*view, before));
    EXPECT_EQ(view->compositionsApplied(), before + 1);
    ASSERT_EQ(view->composed().sections.size(), 1u);
    EXPECT_EQ(view->composed().sections[0].id, "all");
}

TEST_F(AllFilesViewTest, TheRouteTicksItsQuestionOnce) {
    auto view = page(DiskAllLens::neverOpened);
    EXPECT_EQ(view->railSelection().lenses, std::set<UUID>{Scan::neverOpened().id});
    view->setRailSelection({Scan::wholeVolume().id, {}});
    view->hide();
    view->show();
    EXPECT_TRUE(view->railSelection().lenses.empty());
}

TEST_F(AllFilesViewTest, SummaryTitleAndSaveThisSearch) {
    std::vector<std::optional<Scan>> opened;
    auto view = page(DiskAllLens::everything, [&](QWidget*, const std::optional<Scan>& prefill, auto) {
        opened.push_back(prefill);
    });
    DiskLedger ledger;
    ledger.capacityBytes = 10'000'000'000;
    ledger.freeSpace.importantUsageBytes = 4'000'000'000;
    ledger.freeSpace.posixBytes = 4'000'000'000;
    ledger.categories = {{DiskCategoryID::downloads, 2'000'000'000, 0, 2}};
    scan.setLedger(ledger);
    ASSERT_TRUE(composedSince(*view, 0));
    const std::string size = diskByteFormatter().string(1'500'004'000);
    ASSERT_GE(ledger.unlistedBytes(), 1);
    EXPECT_EQ(view->summaryLine(),
              "3 items \u00B7 " + size + " \u00B7 " + diskByteFormatter().string(ledger.unlistedBytes()) + " not listed");
    view->applyChrome(&host);
    auto* save = PageChrome::of(&host)->modifier().actions->findChild<QAbstractButton*>("saveThisSearch");
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isHidden());
    test::click(save);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]->id, Scan::wholeVolume().id);

    int applied = view->compositionsApplied();
    view->setRailSelection({Scan::wholeVolume().id, {Scan::neverOpened().id}});
    ASSERT_TRUE(composedSince(*view, applied));
    EXPECT_EQ(view->summaryLine(), "1 item \u00B7 " + diskByteFormatter().string(900'000'000));
    EXPECT_FALSE(save->isHidden());
    view->setRailSelection({Scan::wholeVolume().id, {Scan::neverOpened().id, Scan::bigFiles().id}});
    EXPECT_TRUE(save->isHidden());
    EXPECT_FALSE(view->savableScan());
}

TEST_F(AllFilesViewTest, AddingASavedScanKeepsItAndTicksOnlyIt) {
    std::function<void(const Scan&)> onAdd;
    auto view = page(DiskAllLens::everything, [&](QWidget*, const std::optional<Scan>& prefill, auto add) {
        EXPECT_FALSE(prefill);
        onAdd = add;
    });
    ASSERT_TRUE(composedSince(*view, 0));
    view->setRailSelection({Scan::wholeVolume().id, {Scan::neverOpened().id, Scan::bigFiles().id}});
    ASSERT_TRUE(view->rail()->createButton());
    test::click(view->rail()->createButton());
    ASSERT_TRUE(onAdd);
    const Scan made = savedScan("Mine");
    onAdd(made);
    // The sheet saves; the page only ticks what it made, so nothing is written twice.
    EXPECT_TRUE(disk.saved.empty());
    EXPECT_EQ(view->railSelection().lenses, std::set<UUID>{made.id});
    // The service puts it in the book; the new pool lists it under Your searches, still ticked.
    ScanBook book;
    book.save(made);
    const int revision = view->poolRevision();
    scan.setScans(book);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->poolRevision() > revision; }, 60'000));
    EXPECT_TRUE(view->rail()->questionBox(made.id));
    EXPECT_EQ(view->railSelection().lenses, std::set<UUID>{made.id});
    // A saved scan that leaves the book leaves the selection with the next pool.
    scan.setScans(ScanBook{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->poolRevision() > revision + 1; }, 60'000));
    EXPECT_TRUE(view->railSelection().lenses.empty());
}

TEST_F(AllFilesViewTest, BackspaceAtTheStartRemovesTheLastToken) {
    auto view = page();
    ASSERT_TRUE(composedSince(*view, 0));
    view->applyChrome(&host);
    view->setRailSelection({Scan::wholeVolume().id, {Scan::bigFiles().id, Scan::neverOpened().id}});
    DiskSearchTokens* search = view->searchField();
    ASSERT_TRUE(search);
    ASSERT_EQ(search->tokens().size(), 2u);
    EXPECT_EQ(search->tokens()[0].second, "Never opened");
    EXPECT_EQ(search->tokenViews().size(), 2);
    EXPECT_EQ(search->tokenViews()[1]->accessibleName(), "Search for Big files, remove with Backspace");
    // Text before the caret: Backspace edits the text.
    search->field()->setText("iso");
    QTest::keyClick(search->field(), Qt::Key_Backspace);
    EXPECT_EQ(search->field()->text(), "is");
    EXPECT_EQ(view->railSelection().lenses.size(), 2u);
    search->field()->setCursorPosition(0);
    QTest::keyClick(search->field(), Qt::Key_Backspace);
    EXPECT_EQ(view->railSelection().lenses, std::set<UUID>{Scan::neverOpened().id});
    QTest::keyClick(search->field(), Qt::Key_Backspace);
    EXPECT_TRUE(view->railSelection().lenses.empty());
    EXPECT_TRUE(search->tokens().empty());
}

TEST_F(AllFilesViewTest, TheRailWidthComesFromDefaultsWithinItsLimits) {
    const struct {
        std::optional<double> stored;
        double width;
    } cases[] = {{900.0, 420}, {100.0, 240}, {std::nullopt, 312}, {350.0, 350}};
    for (const auto& c : cases) {
        if (c.stored) AppDefaults::store().set(DiskAllFilesView::kRailColumn.key, PropertyValue(*c.stored));
        else AppDefaults::store().remove(DiskAllFilesView::kRailColumn.key);
        auto view = page();
        // Wide enough that the rail need not give way to the list.
        view->resize(1800, 700);
        QApplication::processEvents();
        EXPECT_EQ(view->railWidth(), c.width);
        EXPECT_EQ(view->rail()->width(), static_cast<int>(c.width));
    }
    AppDefaults::store().remove(DiskAllFilesView::kRailColumn.key);
}

// A narrow window once cut the page at its edge (the info panel's Review
// pill half gone at 920 px), and a list once got 190 px beside a full rail:
// the rail gives way, down to its least, before the browser goes below its
// ideal (the inspector, choosing nothing, has folded first), and never
// leaves the browser below its least; the width kept for it stays.
TEST_F(AllFilesViewTest, TheRailGivesWayBeforeTheBrowserInANarrowWindow) {
    AppDefaults::store().remove(DiskAllFilesView::kRailColumn.key);
    auto owned = page();
    ASSERT_TRUE(composedSince(*owned, 0));
    QWidget window;
    DiskAllFilesView* view = inWindow(window, std::move(owned), 1800);
    const int browserIdeal = view->browser()->idealWidth();
    const int browserLeast = view->browser()->minimumSizeHint().width();
    ASSERT_GT(browserIdeal, browserLeast);
    const int strip = PaneSplitter::kStripWidth;
    const struct {
        const char* name;
        int width;
        int rail;
    } cases[] = {
        {"wide: the rail at its width", 1800, 312},
        {"just room for the rail's width", 312 + strip + browserIdeal, 312},
        {"short of room: the rail gives what the list lacks", 280 + strip + browserIdeal, 280},
        {"the rail at its least", 240 + strip + browserIdeal, 240},
        {"narrower: the list goes under its ideal, the rail stays at its least", 200 + strip + browserIdeal, 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.resize(c.width, 700);
        QApplication::processEvents();
        ASSERT_EQ(view->width(), c.width);
        EXPECT_EQ(view->rail()->width(), c.rail);
        EXPECT_EQ(view->railWidth(), 312) << "the kept width changed";
        const QRect browser(view->browser()->mapTo(view, QPoint(0, 0)), view->browser()->size());
        EXPECT_LE(browser.right(), c.width - 1) << "the browser runs past the page";
        EXPECT_GE(browser.width(), browserLeast);
        EXPECT_TRUE(view->browser()->inspectorColumn()->isShown());
    }
    EXPECT_LE(window.minimumSizeHint().width(), 240 + strip + browserLeast);
    window.resize(1800, 700);
    QApplication::processEvents();
    EXPECT_EQ(view->rail()->width(), 312) << "the rail came back to its width";
    EXPECT_FALSE(view->browser()->inspectorColumn()->isFolded()) << "the inspector came back with the room";
}

// A click on the list reaches its rows at every width the window takes:
// nothing the browser lays over them (a folded inspector, a fade) takes it.
TEST_F(AllFilesViewTest, AClickOnTheListReachesItsRowsAtEveryWidth) {
    auto owned = page();
    ASSERT_TRUE(composedSince(*owned, 0));
    QWidget window;
    DiskAllFilesView* view = inWindow(window, std::move(owned), 1440);
    ASSERT_NE(view->browser()->list(), nullptr);
    for (const int width : {700, 860, 1080, 1440}) {
        SCOPED_TRACE(width);
        window.resize(width, 700);
        QApplication::processEvents();
        QWidget* rows = view->browser()->list()->table()->viewport();
        const QPoint centre = rows->mapTo(&window, rows->rect().center());
        QWidget* hit = window.childAt(centre);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == rows || rows->isAncestorOf(hit)) << "a click lands on " << hit->metaObject()->className();
    }
}

TEST_F(AllFilesViewTest, EmptyStatesWaitForTheFirstCompositionAndSayWhy) {
    scan.setEverything(noCandidates());
    auto view = page();
    EXPECT_FALSE(view->emptyState());
    ASSERT_TRUE(composedSince(*view, 0));
    ASSERT_TRUE(view->emptyState());
    EXPECT_EQ(view->emptyState()->title()->text(), "Nothing has been measured");
    // Even with the never-opened question ticked, no pool wins.
    view->setRailSelection({Scan::wholeVolume().id, {Scan::neverOpened().id}});
    ASSERT_TRUE(composedSince(*view, 1));
    EXPECT_EQ(view->emptyState()->title()->text(), "Nothing has been measured");

    scan.setEverything(shareCandidates(CandidateList{
        aged(candidate("/h/Downloads/a.txt", 10, DiskCategoryID::downloads), LastOpened::at(std::chrono::system_clock::now()))}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->poolRevision() == 2 && view->compositionsApplied() >= 3; }, 60'000));
    ASSERT_TRUE(view->emptyState());
    EXPECT_EQ(view->emptyState()->title()->text(), "Everything here has a date on it");
    const int applied = view->compositionsApplied();
    view->setRailSelection({Scan::wholeVolume().id, {Scan::bigFiles().id}});
    ASSERT_TRUE(composedSince(*view, applied));
    EXPECT_EQ(view->emptyState()->title()->text(), "Nothing here matches");
    view->setRailSelection({Scan::wholeVolume().id, {}});
    ASSERT_TRUE(composedSince(*view, applied + 1));
    EXPECT_FALSE(view->emptyState());
}

TEST_F(AllFilesViewTest, LaterListsAndTheInfoPanelMoveOnTheirSpringsUnlessReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "with motion");
        auto view = page(DiskAllLens::everything, {}, reduceMotion);
        ASSERT_TRUE(composedSince(*view, 0));
        ASSERT_TRUE(showsComposition(*view));
        QWidget* rows = view->browser()->rowsArea();
        // The first list never moves.
        EXPECT_EQ(rows->graphicsEffect(), nullptr);

        const int applied = view->compositionsApplied();
        view->setGrouping(DiskAllGrouping::age);
        ASSERT_TRUE(composedSince(*view, applied));
        ASSERT_TRUE(showsComposition(*view));
        auto* fade = MotionEffect::find(rows);
        if (reduceMotion) {
            EXPECT_EQ(fade, nullptr);
        } else {
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->crossfadeAnimation().timing(), tokens::expandSpring);
        }

        view->applyChrome(&host);
        auto* info = PageChrome::of(&host)->modifier().actions->findChild<QToolButton*>("infoPanel");
        ASSERT_TRUE(info);
        // Wide enough that the panel has not folded for want of room.
        view->resize(1800, 700);
        QApplication::processEvents();
        ASSERT_FALSE(view->browser()->inspectorColumn()->isFolded());
        info->click();
        EXPECT_FALSE(view->showsInspector());
        QWidget* panel = view->browser()->inspectorColumn()->panelFrame();
        MotionEffect* slide = MotionEffect::on(panel);
        if (reduceMotion) {
            EXPECT_TRUE(panel->isHidden());
        } else {
            EXPECT_TRUE(slide->isAnimating());
            EXPECT_EQ(slide->lookAnimation().timing(), tokens::snapSpring);
        }
    }
}

TEST_F(AllFilesViewTest, ANeedsYouChangeAloneRebuildsThePool) {
    auto view = page();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->poolRevision() == 1; }, 60'000));
    EXPECT_FALSE(view->buildingPool());
    scan.setNeedsYouFiles(shareList<ReviewFile>(
        {{candidate("/h/Downloads/notes.txt", 4'000, DiskCategoryID::downloads), NeedsYouReason::onlyCopyOnThisMac}}));
    emit scan.resultsChanged();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->poolRevision() == 2; }, 60'000));
    EXPECT_TRUE(std::ranges::any_of(view->pool().files, [](const CategoryFile& file) { return file.concern.has_value(); }));
    // Told again with nothing changed, the pool is not built again.
    emit scan.resultsChanged();
    EXPECT_FALSE(view->buildingPool());
}

TEST_F(AllFilesViewTest, TheValueMenuDialsABuiltInWithItsBaseline) {
    auto view = page();
    ASSERT_TRUE(composedSince(*view, 0));
    Checkbox* big = view->rail()->questionBox(Scan::bigFiles().id);
    ASSERT_TRUE(big);
    auto* menu = big->parentWidget()->parentWidget()->findChild<KitChoiceButton*>("valueMenu");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->text().toStdString(), ScanValue::text(ScanValue::bytes(500'000'000)));
    EXPECT_TRUE(menu->showsChevron());
    // Chosen from its menu, as a user picks it.
    QAction* bigger = nullptr;
    for (QAction* action : menu->menu()->actions()) {
        EXPECT_EQ(action->isChecked(), action->text() == menu->text()) << action->text().toStdString();
        if (action->text().toStdString() == ScanValue::text(ScanValue::bytes(1'000'000'000))) bigger = action;
    }
    ASSERT_TRUE(bigger);
    bigger->trigger();
    EXPECT_EQ(menu->text().toStdString(), ScanValue::text(ScanValue::bytes(1'000'000'000)));
    ASSERT_EQ(disk.adjusted.size(), 1u);
    EXPECT_EQ(disk.adjusted[0].scan, Scan::bigFiles().id);
    EXPECT_EQ(disk.adjusted[0].value, ScanValue::bytes(1'000'000'000));
    EXPECT_EQ(disk.adjusted[0].baseline, ScanValue::bytes(500'000'000));
    // A saved scan has no built-in value to go back to.
    view->adjustBuiltInScan(savedScan("Mine"), ScanValue::bytes(5));
    EXPECT_FALSE(disk.adjusted[1].baseline);
}

TEST(DiskScanRailTest, SectionsRowsAndTallyWords) {
    test::ensureApp();
    const auto sections = ScanRailSection::rail({}, {}, {}, kAllFilesYearSeconds);
    ScanSelection selection{Scan::wholeVolume().id, {}};
    DiskScanRail bare(sections, {}, Binding<ScanSelection>::to(selection));
    EXPECT_EQ(bare.sectionTitles(), (QStringList{"Scan in", "Scan for"}));
    EXPECT_FALSE(bare.createButton());
    EXPECT_TRUE(bare.findChildren<KitChoiceButton*>("valueMenu").isEmpty());

    DiskScanRail full(sections, {{Scan::bigFiles().id, ScanCount{1'234, 2'500'000}}, {Scan::neverOpened().id, {}}},
                      Binding<ScanSelection>::to(selection), [] {}, [](const Scan&, const ScanValue&) {});
    EXPECT_EQ(full.sectionTitles(), (QStringList{"Scan in", "Scan for", "Your searches"}));
    ASSERT_TRUE(full.createButton());
    EXPECT_EQ(full.createButton()->accessibleName(), "New scan");
    const auto hints = full.findChildren<KitText*>();
    EXPECT_TRUE(std::ranges::any_of(hints, [](KitText* text) { return text->text() == "Questions you save show up here."; }));
    // Only the size and age questions can be dialled; holds and never take no value.
    EXPECT_EQ(full.findChildren<KitChoiceButton*>("valueMenu").size(), 2);
    const std::string many = formatNumber(1'234, 0);
    EXPECT_EQ(full.questionBox(Scan::bigFiles().id)->accessibleLabel().toStdString(),
              "Big files, " + diskByteFormatter().string(2'500'000) + ", " + many + " items");
    EXPECT_EQ(full.questionBox(Scan::neverOpened().id)->accessibleLabel(), "Never opened");
    EXPECT_EQ(full.questionBox(Scan::alsoInICloud().id), nullptr) << "no cloud drive here: the question is not asked";

    const struct {
        std::optional<ScanCount> count;
        std::optional<std::string> wording;
        std::string trailing;
    } cases[] = {
        {std::nullopt, "Not measured", "\u2014"},
        {ScanCount{0, 0}, std::nullopt, ""},
        {ScanCount{1, 0}, "1 item", "1"},
        {ScanCount{1'234, 2'500'000}, diskByteFormatter().string(2'500'000) + ", " + many + " items", many},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiskScanRail::tallyWording(c.count), c.wording);
        EXPECT_EQ(DiskScanRail::trailingCount(c.count), c.trailing);
    }
}

TEST(DiskScanRailTest, ANarrowRailPutsTheMenuOnASecondLine) {
    test::ensureApp();
    ScanSelection selection{Scan::wholeVolume().id, {}};
    DiskScanRail rail(ScanRailSection::rail({}, {}, {}, kAllFilesYearSeconds), {{Scan::bigFiles().id, {12, 9}}},
                      Binding<ScanSelection>::to(selection), {}, [](const Scan&, const ScanValue&) {});
    auto menuBelowBox = [&] {
        Checkbox* box = rail.questionBox(Scan::bigFiles().id);
        QWidget* row = box->parentWidget()->parentWidget();
        auto* menu = row->findChild<KitChoiceButton*>("valueMenu");
        return menu->mapTo(row, QPoint()).y() > box->mapTo(row, QPoint()).y() + box->height() / 2;
    };
    rail.resize(420, 600);
    rail.show();
    QApplication::processEvents();
    EXPECT_FALSE(menuBelowBox());
    rail.resize(150, 600);
    QApplication::processEvents();
    EXPECT_TRUE(menuBelowBox());
}

TEST(DiskScanRailTest, AdjustmentsOfQuestions) {
    using A = ScanAttribute;
    using C = ScanComparator;
    auto scanOf = [](std::vector<Criterion> criteria) {
        return Scan{UUID::random(), "Q", {}, std::move(criteria), ScanMatch::all, ScanOrigin::user};
    };
    auto rule = [](A attribute, C comparator, ScanValue value) {
        return Criterion{UUID::random(), attribute, comparator, std::move(value)};
    };
    EXPECT_FALSE(ScanRailAdjustment::of(scanOf({rule(A::lastOpened, C::never, ScanValue::nothing()),
                                                rule(A::copyInICloud, C::holds, ScanValue::nothing())})));
    EXPECT_FALSE(ScanRailAdjustment::of(scanOf({rule(A::kind, C::matches, ScanValue::kind("application/pdf")),
                                                rule(A::size, C::over, ScanValue::bytes(1))})));
    EXPECT_FALSE(ScanRailAdjustment::of(scanOf({rule(A::name, C::contains, ScanValue::text("tax"))})));
    const auto big = ScanRailAdjustment::of(scanOf({rule(A::lastOpened, C::ever, ScanValue::nothing()),
                                                    rule(A::size, C::over, ScanValue::bytes(1'000'000'000))}));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->label, "Bigger than");
    EXPECT_EQ(big->criterion.value, ScanValue::bytes(1'000'000'000));
    EXPECT_EQ(big->choices, ScanValue::choices(ScanValue::bytes(1'000'000'000)));
}

TEST(DiskScanRailTest, BrowseOnTheHomeOpensAllFiles) {
    test::ensureApp();
    DiskScanState scan;
    DiskLedger ledger;
    ledger.capacityBytes = 10'000'000'000;
    ledger.freeSpace.importantUsageBytes = 4'000'000'000;
    ledger.freeSpace.posixBytes = 4'000'000'000;
    ledger.categories = {{DiskCategoryID::downloads, 4'000, 0, 1}};
    scan.setLedger(ledger);
    scan.setEverything(shareCandidates(CandidateList{candidate("/h/Downloads/a.zip", 4'000, DiskCategoryID::downloads)}));
    scan.setPhase(DiskScanState::Phase::ready());
    DiskSectionView section(scan);
    section.resize(1100, 800);
    section.show();
    ASSERT_TRUE(section.home());
    auto* browse = section.home()->findChild<QWidget*>("browse");
    ASSERT_TRUE(browse);
    test::click(browse);
    ASSERT_EQ(section.routes().size(), 1u);
    EXPECT_TRUE(section.routes().front().as<DiskRoute::AllFiles>());
    EXPECT_TRUE(qobject_cast<DiskAllFilesView*>(section.topScreen()));
}

// The rail's "+" opens the new-scan sheet over the window; its Save writes the
// scan once and the page ticks it; the sheet and its backdrop go.
TEST(DiskScanRailTest, PlusOpensTheNewScanSheetWhichSavesOnce) {
    test::ensureApp();
    DiskScanState scan;
    scan.setEverything(shareCandidates(CandidateList{candidate("/h/Downloads/a.zip", 4'000, DiskCategoryID::downloads)}));
    scan.setSafeFiles(shareList<EvidencedFile>({}));
    scan.setNeedsYouFiles(shareList<ReviewFile>({}));
    scan.setLastScanned(std::chrono::system_clock::now());
    scan.setPhase(DiskScanState::Phase::ready());
    std::vector<std::string> log;
    RecordingDisk disk(log);
    AppServices services;
    services.disk = &disk;
    QWidget window;
    auto* section = new DiskSectionView(scan, nullptr, &window);
    KitEnvironment::setOverrides(&window, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    window.resize(1100, 800);
    section->resize(1100, 800);
    window.show();
    section->push(DiskRoute::allFiles(DiskAllLens::everything));
    auto* page = qobject_cast<DiskAllFilesView*>(section->topScreen());
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->compositionsApplied() > 0; }, 60'000));
    ASSERT_TRUE(page->rail()->createButton());
    test::click(page->rail()->createButton());
    auto* overlay = window.findChild<DiskNewScanOverlay*>();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), window.rect());
    QPointer<DiskNewScanOverlay> watched(overlay);
    overlay->sheet()->save();
    ASSERT_EQ(disk.saved.size(), 1u);
    EXPECT_EQ(page->railSelection().lenses, std::set<UUID>{disk.saved[0].id});
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watched);
}

// Ticking questions puts their tokens in the search field; no control of the
// toolbar moves for it, with one token or several, nor when they go again.
TEST_F(AllFilesViewTest, TheToolbarsControlsKeepTheirPlacesWhenATokenComes) {
    auto view = page();
    ASSERT_TRUE(composedSince(*view, 0));
    PageChromeBar chromeBar;
    PageChromeBar* bar = &chromeBar;
    bar->setPage(&host);
    view->applyChrome(&host);
    bar->resize(1200, bar->sizeHint().height());
    bar->show();
    QApplication::processEvents();
    const auto places = [&] {
        std::map<QString, int> x;
        for (const char* name : {"infoPanel", "groupBy"})
            if (auto* control = bar->findChild<QWidget*>(name); control && control->isVisible())
                x[name] = control->mapTo(bar, QPoint(0, 0)).x();
        x["search"] = view->searchField()->mapTo(bar, QPoint(0, 0)).x();
        return x;
    };
    const auto before = places();
    ASSERT_EQ(before.size(), 3u);
    const UUID whole = Scan::wholeVolume().id;
    for (const std::set<UUID>& ticked : {std::set<UUID>{Scan::neverOpened().id},
                                         std::set<UUID>{Scan::neverOpened().id, Scan::bigFiles().id},
                                         std::set<UUID>{}}) {
        view->setRailSelection({whole, ticked});
        QApplication::processEvents();
        ASSERT_EQ(view->searchField()->tokenViews().size(), static_cast<qsizetype>(ticked.size()));
        EXPECT_EQ(places(), before) << ticked.size() << " tokens";
    }
}

}  // namespace
}  // namespace allFilesViewTest
}  // namespace vantry
