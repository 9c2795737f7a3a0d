#include "CleanPageFixture.h"

namespace vantry {
namespace cleanPageTest {
namespace {

// The fixture's names: its targets, findings and stages.
using namespace cleanPageFixture;
using CleanPageTest = CleanPageFixture;

TEST_F(CleanPageTest, StageFollowsTheServiceAndTheChromeFollowsTheStage) {
    struct Case {
        const char* name;
        std::function<void(test::FakeCleanService&)> prepare;
        Stage stage;
        bool subtitle;
        bool footer;
        bool lookAgain;
        bool lookAgainEnabled;
    };
    const Case cases[] = {
        {"invitation", [](auto&) {}, Stage::firstLook, true, false, false, false},
        {"looking", [](auto& s) { s.setScanning(true); }, Stage::firstLook, true, false, false, false},
        {"looking over an older look",
         [](auto& s) {
             s.setSnapshot(snapshotOf({finding(appCaches, "/c/a")}));
             s.setScanning(true);
         },
         Stage::firstLook, false, false, true, false},
        {"review", [](auto& s) { s.setSnapshot(snapshotOf({finding(appCaches, "/c/a")})); }, Stage::review, false, true,
         true, true},
        {"cleaning",
         [](auto& s) {
             s.setSnapshot(snapshotOf({finding(appCaches, "/c/a")}));
             s.setCleaning(true, 1, 4);
         },
         Stage::cleaning, false, false, true, false},
        {"receipt", [](auto& s) { s.setReceipt(CleanReceipt{}); }, Stage::receipt, false, false, true, true},
    };
    for (const Case& c : cases) {
        test::FakeCleanService service;
        AppServices container;
        container.clean = &service;
        c.prepare(service);
        CleanSectionView view;
        KitEnvironment::setOverrides(&view, EnvironmentOverrides{.services = &container});
        view.resize(1000, 800);
        view.show();
        settle();
        EXPECT_EQ(view.stage(), c.stage) << c.name;
        const auto& chrome = PageChrome::of(&view)->modifier();
        EXPECT_EQ(chrome.subtitle.has_value(), c.subtitle) << c.name;
        EXPECT_EQ(chrome.searchPrompt, "Filter this review");
        EXPECT_EQ(view.footer() != nullptr, c.footer) << c.name;
        EXPECT_EQ(view.bottomMargin(), c.footer ? 88 : 24) << c.name;
        EXPECT_EQ(chrome.actions != nullptr, c.footer) << c.name;  // the review's menus
        auto* again = chrome.trailing ? chrome.trailing->findChild<QAbstractButton*>("lookAgain") : nullptr;
        EXPECT_EQ(again != nullptr, c.lookAgain) << c.name;
        if (again) {
            EXPECT_EQ(again->isEnabled(), c.lookAgainEnabled) << c.name;
        }
        EXPECT_NE(chrome.trailing->findChild<QToolButton*>("record"), nullptr) << c.name;
    }
}

TEST_F(CleanPageTest, WithoutServicesOnlyTheChromeShows) {
    CleanSectionView view;
    view.show();
    settle();
    EXPECT_EQ(view.stage(), Stage::none);
    const auto& chrome = PageChrome::of(&view)->modifier();
    EXPECT_TRUE(chrome.subtitle);
    ASSERT_TRUE(chrome.search);
    chrome.search->write(QStringLiteral("typed"));  // dropped
    EXPECT_EQ(chrome.search->value(), QString());
    EXPECT_EQ(chrome.actions, nullptr);
    EXPECT_EQ(chrome.trailing->findChild<QAbstractButton*>("lookAgain"), nullptr);
}

TEST_F(CleanPageTest, LookStageStartsStopsAndShowsTheAccessBannerOnlyWhenAccessIsMissing) {
    bool missing = false;
    CleanPageContext context;
    context.fullDiskAccessMissing = [&missing] { return missing; };
    context.accessBanner = [] { return new QWidget; };
    CleanSectionView& view = page(context);
    CleanLookStage* stage = view.lookStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_EQ(stage->banner(), nullptr);
    test::click(stage->stage()->actions()->button());
    EXPECT_EQ(fake.scansStarted, 1);

    missing = true;
    view.permissionsChanged();
    EXPECT_NE(stage->banner(), nullptr);
    EXPECT_TRUE(stage->stage()->actions()->reassurance()->text().startsWith("Looking never removes anything."));

    CleanScanProgress progress;
    progress.foundBytes = 3'000'000;
    fake.setScanning(true, progress);
    settle();
    ASSERT_EQ(view.lookStage(), stage);  // the same stage moves to its working face
    EXPECT_EQ(stage->stage()->phase(), ScanStage::Phase::working);
    test::click(stage->stage()->readouts()->stopButton());
    EXPECT_EQ(fake.scansStopped, 1);
}

TEST_F(CleanPageTest, ProgressCardCountsTheCleanAndStops) {
    fake.setSnapshot(snapshotOf({finding(appCaches, "/c/a")}));
    fake.setCleaning(true, 0, 0);
    CleanSectionView& view = page();
    ASSERT_NE(view.progressCard(), nullptr);
    EXPECT_EQ(view.progressCard()->detail()->text(), "0 of 0 done");
    EXPECT_EQ(view.progressCard()->bar()->value(), 0);
    fake.setCleaning(true, 3, 4);
    EXPECT_EQ(view.progressCard()->detail()->text(), "3 of 4 done");
    test::click(view.progressCard()->stopButton());
    EXPECT_EQ(fake.cleansStopped, 1);
}

TEST_F(CleanPageTest, ClickingARowTicksItAndTheCardFollowsWithItsTriState) {
    fake.setSnapshot(snapshotOf({finding(appCaches, "/c/a", 2'000), finding(appCaches, "/c/b", 3'000)}));
    CleanSectionView& view = page();
    CleanSectionCard& caches = card("appCaches");
    EXPECT_FALSE(caches.isExpanded());  // app caches start folded
    test::click(caches.header()->title());
    ASSERT_TRUE(caches.isExpanded());
    settle();
    EXPECT_EQ(caches.header()->checkbox()->state(), CheckState::on);

    CleanFindingRow* a = row("appCaches", "/c/a");
    ASSERT_NE(a, nullptr);
    test::click(a->checkbox());
    EXPECT_FALSE(a->isTicked());
    EXPECT_EQ(a->checkbox()->state(), CheckState::off);
    EXPECT_EQ(caches.header()->checkbox()->state(), CheckState::mixed);
    EXPECT_EQ(view.footer()->headline()->text(), "1 selected");
    EXPECT_EQ(view.footer()->commitButton()->label(), "Clean 3 kB");

    // The header's tick box ticks the whole card, then unticks it.
    test::click(caches.header()->checkbox());
    EXPECT_EQ(caches.header()->checkbox()->state(), CheckState::on);
    EXPECT_TRUE(a->isTicked());
    test::click(caches.header()->checkbox());
    EXPECT_EQ(caches.header()->checkbox()->state(), CheckState::off);
    EXPECT_EQ(view.footer()->headline()->text(), "0 selected");
    EXPECT_FALSE(view.footer()->commitButton()->isEnabled());
}

// The band of the user's own files says what its ticks say, after every tick.
TEST_F(CleanPageTest, TheUserFilesBandsWordsFollowItsTicks) {
    const CleanFinding first = finding(largeOldFiles, "/h/a.mov", 2'000);
    const CleanFinding second = finding(largeOldFiles, "/h/b.mov", 3'000);
    fake.setSnapshot(snapshotOf({first, second}));
    CleanReviewView* review = page().review();
    ASSERT_NE(review, nullptr);
    const auto detail = [&] {
        for (CleanSectionBand* band : review->bands()) {
            if (band->bandID() == CleanReviewBand::kUserReviewID && band->heading()->detailLabel())
                return band->heading()->detailLabel()->text().toStdString();
        }
        return std::string();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string says;
    };
    const std::vector<Step> steps{
        {"nothing ticked", [] {}, "None of it is ticked, so tick whatever you want gone."},
        {"one ticked", [&] { fake.review().toggle(first); }, "1 of them is ticked to go; the rest stay."},
        {"both ticked", [&] { fake.review().toggle(second); }, "All of it is ticked to go."},
        {"one unticked again", [&] { fake.review().toggle(first); }, "1 of them is ticked to go; the rest stay."},
    };
    for (const auto& step : steps) {
        step.act();
        settle();
        const std::string said = detail();
        EXPECT_NE(said.find(step.says), std::string::npos) << step.what << ": " << said;
        if (std::string(step.what) != "nothing ticked") {
            EXPECT_EQ(said.find("None of it is ticked"), std::string::npos) << step.what;
        }
    }
}

TEST_F(CleanPageTest, SpaceTogglesTheFocusedRowAndReturnPreviewsIt) {
    fake.setSnapshot(snapshotOf({finding(largeOldFiles, "/h/movie.mov", 9'000)}));
    page();
    CleanFindingRow* movie = row("largeOldFiles.video", "/h/movie.mov");
    ASSERT_NE(movie, nullptr);
    EXPECT_FALSE(movie->isTicked());  // the user's own files wait to be ticked
    movie->setFocus();
    QTest::keyClick(movie, Qt::Key_Space);
    EXPECT_TRUE(movie->isTicked());
    QTest::keyClick(movie, Qt::Key_Space);
    EXPECT_FALSE(movie->isTicked());
    QTest::keyClick(movie, Qt::Key_Return);
    ASSERT_TRUE(fake.review().previewing());
    EXPECT_EQ(fake.review().previewing()->path, "/h/movie.mov");
}

TEST_F(CleanPageTest, SelectMenuTicksEverythingNothingOrTheSuggestionHiddenRowsIncluded) {
    fake.setSnapshot(snapshotOf({finding(appCaches, "/c/a", 1'000), finding(largeOldFiles, "/h/a.mov", 2'000),
                                 finding(purgeableSpace, "/p", 5'000)}));
    CleanSectionView& view = page();
    fake.review().setLane(CleanLaneScope::trash);  // hides the app caches
    auto* menu = PageChrome::of(&view)->modifier().actions->findChild<CleanSelectMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->menu()->actions()) items << (action->isSeparator() ? "—" : action->text());
    EXPECT_EQ(items, (QStringList{"All", "None", "—", "Recommended"}));

    menu->menu()->actions()[0]->trigger();
    EXPECT_EQ(fake.review().plan().itemCount, 2);  // never the purgeable space
    menu->menu()->actions()[1]->trigger();
    EXPECT_EQ(fake.review().plan().itemCount, 0);
    EXPECT_TRUE(fake.review().selection.unticked.contains("appCaches:/c/a"));
    menu->menu()->actions()[3]->trigger();
    EXPECT_EQ(fake.review().selection, CleanSelection{});
    EXPECT_EQ(fake.review().plan().itemCount, 1);
}

TEST_F(CleanPageTest, ALongCardShowsEightRowsUntilShowMoreOpensThemAll) {
    std::vector<CleanFinding> eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back(finding(orphanedAppData, "/h/Library/Left/" + std::to_string(i), 1'000));
    fake.setSnapshot(snapshotOf(eleven));
    page();
    CleanSectionCard& leftovers = card("orphanedAppData");
    ASSERT_TRUE(leftovers.isExpanded());  // leftovers start open
    ASSERT_NE(leftovers.rows(), nullptr);
    EXPECT_EQ(leftovers.rows()->liveRows().size(), 8u);
    CleanShowAllRow* more = leftovers.rows()->showAllRow();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->label()->text(), "Show 3 more");
    EXPECT_EQ(more->hiddenSize()->text(), "3 kB");
    test::click(more);
    settle();
    EXPECT_EQ(leftovers.rows()->liveRows().size(), 11u);
    EXPECT_EQ(more->label()->text(), "Show fewer");
    // Folding the card and opening it again keeps showing all.
    leftovers.setExpanded(false);
    EXPECT_EQ(leftovers.rows(), nullptr);
    leftovers.setExpanded(true);
    settle();
    EXPECT_EQ(leftovers.rows()->liveRows().size(), 11u);
}

TEST_F(CleanPageTest, CardsKeepTheirStateWhenTheReviewIsLaidOutAgain) {
    fake.setSnapshot(snapshotOf({finding(orphanedAppData, "/h/x/one", 1'000), finding(appLogs, "/h/logs/two", 1'000)}));
    page();
    CleanSectionCard* leftovers = &card("orphanedAppData");
    leftovers->setExpanded(false);
    fake.review().setQuery("two");  // hides the leftovers
    settle();
    fake.review().setQuery("");
    fake.setSnapshot(snapshotOf({finding(orphanedAppData, "/h/x/one", 1'000), finding(appLogs, "/h/logs/two", 1'000),
                                 finding(appLogs, "/h/logs/three", 1'000)}));
    settle();
    EXPECT_EQ(&card("orphanedAppData"), leftovers);
    EXPECT_FALSE(leftovers->isExpanded());
}

TEST_F(CleanPageTest, NeverCleanThisFromTheHoverIconAndTheMenuKeepsTheFindingWithoutAsking) {
    fake.setSnapshot(snapshotOf({finding(orphanedAppData, "/h/a/b/c/d/e", 1'000), finding(orphanedAppData, "/h/z", 1'000)}));
    page();
    CleanFindingRow* e = row("orphanedAppData", "/h/a/b/c/d/e");
    ASSERT_NE(e, nullptr);
    const auto& icons = e->actions()->icons()->buttons();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->accessibleName(), "Show in Files, c/d/e");  // three components only
    EXPECT_EQ(icons[1]->actionID(), "never");
    test::click(icons[1]);
    settle();
    ASSERT_EQ(fake.kept.size(), 1u);
    EXPECT_EQ(fake.kept[0], (std::vector<CleanFinding>{finding(orphanedAppData, "/h/a/b/c/d/e", 1'000)}));
    EXPECT_EQ(row("orphanedAppData", "/h/a/b/c/d/e"), nullptr);  // gone from the review

    QMenu menu;
    CleanRowActions::menuItems(menu, {}, &fake, finding(orphanedAppData, "/h/z", 1'000));
    QStringList items;
    for (QAction* action : menu.actions()) items << (action->isSeparator() ? "—" : action->text());
    EXPECT_EQ(items, (QStringList{"Preview", "Show in Files", "—", "Never Clean This"}));
    menu.actions()[1]->trigger();
    EXPECT_EQ(fake.revealed, (std::vector<std::string>{"/h/z"}));
    menu.actions()[3]->trigger();
    ASSERT_EQ(fake.kept.size(), 2u);
    EXPECT_EQ(fake.kept[1].front().path, "/h/z");
}

TEST_F(CleanPageTest, ACardsNeverOfferAsksInlineAndKeepsEveryFindingOfTheSectionEvenHiddenOnes) {
    fake.setSnapshot(snapshotOf({finding(appLogs, "/h/logs/one", 1'000), finding(appLogs, "/h/logs/two", 1'000)}));
    page();
    fake.review().setQuery("one");
    settle();
    CleanSectionCard& logs = card("appLogs");
    logs.askNever();
    ASSERT_NE(logs.confirmation(), nullptr);
    logs.cancelNever();
    EXPECT_TRUE(fake.kept.empty());
    logs.askNever();
    logs.confirmNever();
    ASSERT_EQ(fake.kept.size(), 1u);
    EXPECT_EQ(fake.kept[0].size(), 2u);
}

TEST_F(CleanPageTest, TheFootersHoldCleansExactlyTheTickedFindingsAndAShortPressDoesNothing) {
    fake.setSnapshot(snapshotOf({finding(appCaches, "/c/a", 1'000), finding(appCaches, "/c/b", 1'000),
                                 finding(largeOldFiles, "/h/a.mov", 1'000)}));
    CleanSectionView& view = page();
    fake.review().toggle(finding(appCaches, "/c/b", 1'000));
    HoldToConfirmButton* commit = view.footer()->commitButton();
    const QPoint middle = commit->rect().center();
    QTest::mousePress(commit, Qt::LeftButton, {}, middle);
    QTest::qWait(300);
    QTest::mouseRelease(commit, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_TRUE(fake.cleans.empty());

    QTest::mousePress(commit, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.cleans.empty(); }, 3'000));
    QTest::mouseRelease(commit, Qt::LeftButton, {}, middle);
    ASSERT_EQ(fake.cleans.size(), 1u);
    EXPECT_EQ(fake.cleans[0], (std::vector<CleanFinding>{finding(appCaches, "/c/a", 1'000)}));
}

TEST_F(CleanPageTest, EscapeClearsTheSearchAndTheReviewsFilter) {
    fake.setSnapshot(snapshotOf({finding(appLogs, "/h/logs/one", 1'000)}));
    CleanSectionView& view = page();
    PageChromeBar bar;
    bar.setPage(&view);
    bar.show();
    QLineEdit* field = bar.searchField();
    field->setFocus();
    QTest::keyClicks(field, "zzz");
    EXPECT_EQ(fake.review().query(), "zzz");
    settle();
    ASSERT_NE(view.review()->emptyText(), nullptr);
    EXPECT_EQ(view.review()->emptyText()->text(), "Nothing on this page matches what you typed.");
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(fake.review().query(), "");
    EXPECT_FALSE(view.review()->emptyText()->isVisible());
}

TEST_F(CleanPageTest, RowsReadAsOneElementWithTheirActions) {
    fake.setSnapshot(snapshotOf({finding(orphanedAppData, "/h/x/y/z", 0)}));
    page();
    CleanFindingRow* z = row("orphanedAppData", "/h/x/y/z");
    ASSERT_NE(z, nullptr);
    // Ticked or not is the row's state, as a screen reader reads it, not its name.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(z);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), "x/y/z, 0 bytes");
    EXPECT_TRUE(spoken->state().checkable);
    EXPECT_TRUE(spoken->state().checked);
    EXPECT_EQ(z->accessibleActionNames(), (QStringList{"Untick", "Preview", "Show in Files", "Never Clean This"}));
    EXPECT_EQ(z->toolTip(), "/h/x/y/z");
    z->doAccessibleAction("Untick");
    EXPECT_EQ(spoken->text(QAccessible::Name), "x/y/z, 0 bytes");
    EXPECT_FALSE(spoken->state().checked);
    z->doAccessibleAction("Show in Files");
    EXPECT_EQ(fake.revealed, (std::vector<std::string>{"/h/x/y/z"}));

    auto* header = card("orphanedAppData").header();
    EXPECT_EQ(header->accessibleValue(), "Expanded");
    EXPECT_EQ(header->accessibleActionNames(),
              (QStringList{"Collapse", "Select all", "Never offer these again", "About this"}));
    header->doAccessibleAction("About this");
    ASSERT_TRUE(fake.review().aboutSection());
    EXPECT_EQ(fake.review().aboutSection()->id, "orphanedAppData");
}

TEST_F(CleanPageTest, PurgeableSpaceShowsNoTickNoActionsAndCountsNowhere) {
    fake.setSnapshot(snapshotOf({finding(purgeableSpace, "/p", 9'000'000'000)}));
    CleanSectionView& view = page();
    EXPECT_TRUE(view.review()->revealHeader()->isEmptyState());
    CleanSectionCard& purgeable = card("purgeableSpace");
    EXPECT_FALSE(purgeable.header()->checkbox()->isVisible());
    purgeable.toggleTicks();
    EXPECT_EQ(fake.review().plan().itemCount, 0);
    CleanFindingRow* p = row("purgeableSpace", "/p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->checkbox(), nullptr);
    EXPECT_EQ(p->actions(), nullptr);
    EXPECT_FALSE(p->iconButton()->isActive());
}

TEST_F(CleanPageTest, RevealHeaderSetsTheFindAgainstTheDiskOnlyWhenItIsSmaller) {
    fake.comparisons = {CleanComparison{CleanComparison::PercentOfThisMac{3}},
                        CleanComparison{CleanComparison::Photos{400}}};
    fake.setSnapshot(snapshotOf({finding(largeOldFiles, "/h/a.mov", 2'000'000'000)}));
    CleanSectionView& view = page();
    CleanRevealHeader* header = view.review()->revealHeader();
    EXPECT_EQ(header->figure()->text(), "2");
    EXPECT_EQ(header->unit()->text(), "GB");
    EXPECT_EQ(header->diskCard(), nullptr);  // no capacity known
    EXPECT_EQ(header->comparisonTexts(),
              (QStringList{"That's 3% of this entire computer.", "Room for about 400 photos."}));
    EXPECT_EQ(header->pickedLine()->text()->text(),
              "Nothing is ticked, so there is nothing to clean yet. Tick what you want to go.");

    fake.capacity = 500'000'000'000;
    fake.setSnapshot(snapshotOf({finding(largeOldFiles, "/h/a.mov", 2'000'000'000)}));
    ASSERT_NE(header->diskCard(), nullptr);
    ASSERT_EQ(header->bar()->segments().size(), 2u);
    EXPECT_EQ(header->bar()->accessibleValue(), "your own files, moved to the Trash 2 GB");
    fake.review().toggle(finding(largeOldFiles, "/h/a.mov", 2'000'000'000));
    EXPECT_EQ(header->pickedLine()->text()->text(),
              "All of it is ticked, and that is what the Clean button below will remove.");
}

// The Trash's items leave for good, but they are the user's own files, not
// clutter the computer rebuilds: the legend names them apart.
TEST_F(CleanPageTest, TheLegendGivesTheTrashItsOwnEntry) {
    fake.capacity = 500'000'000'000;
    fake.setSnapshot(snapshotOf({finding(appCaches, "/h/c", 3'000'000), finding(trash, "/h/t", 25'000),
                                 finding(largeOldFiles, "/h/a.mov", 2'000'000)}));
    CleanRevealHeader* header = page().review()->revealHeader();
    ASSERT_NE(header->legend(), nullptr);
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& segment : header->legend()->segments()) entries.emplace_back(segment.label, segment.value);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{
                           {"clutter your computer rebuilds by itself", "3 MB"},
                           {"in the Trash", "25 kB"},
                           {"your own files, moved to the Trash", "2 MB"},
                           {"everything else on this computer", ""}}));
    EXPECT_EQ(header->bar()->accessibleValue(),
              "clutter your computer rebuilds by itself 3 MB, in the Trash 25 kB, and your own files, moved to the "
              "Trash 2 MB");
}

}  // namespace
}  // namespace cleanPageTest
}  // namespace vantry
