#include "AppsPagesFixture.h"

#include "RecordingAppsService.h"
#include "apps/views/AppCells.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/UninstallListView.h"
#include "ui/KitTesting.h"
#include "ui/views/CollectionTile.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <QScrollBar>
#include "ui/views/CollectionBrowser.h"

namespace vantry {
namespace appsPagesTest {
namespace {

using namespace appspagestest;

// MARK: - The apps page

TEST(AppsPage, ScopeSortAndSearchShapeTheList) {
    Harness h;
    h.apps.setInstalled({app("Small", 10), app("Big", 900, "org.x.Big"), app("Mid", 500)});
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    UninstallListView* list = page->list();
    // The page starts on every app, largest first.
    EXPECT_EQ(names(list->shownApps()), (std::vector<std::string>{"Big", "Mid", "Small"}));
    EXPECT_EQ(PageChrome::of(page.get())->modifier().subtitle, list->subtitle());

    // The sort menu: another order takes its own direction.
    auto* sort = PageChrome::of(page.get())->modifier().actions->findChild<CollectionSortMenu*>();
    ASSERT_TRUE(sort);
    sort->choose(static_cast<int>(AppSort::name));
    EXPECT_EQ(names(list->shownApps()), (std::vector<std::string>{"Big", "Mid", "Small"}));
    EXPECT_TRUE(list->ascending());
    sort->flipDirection();
    EXPECT_EQ(names(list->shownApps()), (std::vector<std::string>{"Small", "Mid", "Big"}));

    // The scope menu; "Largest" keeps its own order and locks the sort.
    auto* scope = PageChrome::of(page.get())->modifier().actions->findChild<CollectionScopeMenu*>();
    ASSERT_TRUE(scope);
    scope->choose(static_cast<int>(AppScope::largest));
    EXPECT_EQ(list->scope(), AppScope::largest);
    EXPECT_EQ(names(list->shownApps()), (std::vector<std::string>{"Big", "Mid", "Small"}));
    auto* lockedSort = PageChrome::of(page.get())->modifier().actions->findChild<CollectionSortMenu*>();
    ASSERT_TRUE(lockedSort);
    EXPECT_EQ(lockedSort->toolTip(), QStringLiteral("Largest is always the 25 biggest, by total footprint"));

    // Search matches the bundle identifier; a miss says so for the scope.
    PageChrome::of(page.get())->modifier().search->write(QStringLiteral(" X.BIG "));
    EXPECT_EQ(names(list->shownApps()), (std::vector<std::string>{"Big"}));
    PageChrome::of(page.get())->modifier().search->write(QStringLiteral("zzz"));
    EXPECT_EQ(list->messageText(), QStringLiteral("No apps match \u201Czzz\u201D in Largest."));
}

TEST(AppsPage, EmptyListSaysWhetherItIsScanning) {
    Harness h;
    h.apps.setScanning(true);
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    EXPECT_EQ(page->list()->messageText(), QStringLiteral("Scanning installed apps\u2026"));
    h.apps.setScanning(false);
    EXPECT_EQ(page->list()->messageText(), QStringLiteral("No apps found."));
}

TEST(AppsPage, ContextMenuNeverOffersThisAppToTheTrash) {
    Harness h;
    h.apps.setInstalled({app("Editor"), self(), app("Maps")});
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    QMenu menu;
    page->list()->fillMenu(self(), menu);
    EXPECT_EQ(menuTexts(menu), (QStringList{"Show in Files", "Copy Name", "Copy Path"}));

    // Right-clicking a selected app acts on the whole removable selection.
    page->setSelection({QString::fromStdString(app("Editor").id), QString::fromStdString(app("Maps").id),
                        QString::fromStdString(self().id)});
    QMenu several;
    page->list()->fillMenu(app("Maps"), several);
    EXPECT_EQ(menuTexts(several), (QStringList{"Show in Files", "Move 2 Apps to Trash\u2026"}));
    menuAction(several, QStringLiteral("Move 2 Apps to Trash\u2026"))->trigger();
    ASSERT_TRUE(h.apps.reviewIDs());
    EXPECT_EQ(*h.apps.reviewIDs(), (std::set<std::string>{app("Editor").id, app("Maps").id}));

    // Reveal goes to the disk service with every target's path.
    menuAction(several, QStringLiteral("Show in Files"))->trigger();
    EXPECT_EQ(h.diskCalls.size(), 3u);
}

TEST(AppsPage, TheMenuUninstallsAppsTheirOwnerRemovesAndTrashesTheRest) {
    auto owned = [](std::string name, AppOwner owner) {
        InstalledApp made = app(std::move(name));
        made.owner = owner;
        made.package = "pkg-" + made.name;
        return made;
    };
    InstalledApp image = app("Viewer");
    image.owner = AppOwner::appImage;
    struct Case {
        const char* what;
        std::vector<InstalledApp> apps;
        QString label;
    };
    const std::vector<Case> cases{
        {"a .deb app", {owned("Editor", AppOwner::dpkg)}, QStringLiteral("Uninstall\u2026")},
        {"a flatpak", {owned("Editor", AppOwner::flatpakUser)}, QStringLiteral("Uninstall\u2026")},
        {"a snap and an AppImage", {owned("Editor", AppOwner::snap), image}, QStringLiteral("Uninstall 2 Apps\u2026")},
        {"an AppImage", {image}, QStringLiteral("Move to Trash\u2026")},
        {"two apps of no owner", {app("Editor"), app("Maps")}, QStringLiteral("Move 2 Apps to Trash\u2026")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.apps.setInstalled(c.apps);
        auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
        std::set<QString> ids;
        for (const auto& each : c.apps) ids.insert(QString::fromStdString(each.id));
        page->setSelection(ids);
        QMenu menu;
        page->list()->fillMenu(c.apps.front(), menu);
        EXPECT_EQ(menuTexts(menu).back(), c.label);
    }
}

TEST(AppsPage, DeleteWithOnlyThisAppSelectedDoesNothing) {
    Harness h;
    h.apps.setInstalled({app("Editor"), self()});
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    page->setSelecting(true);
    page->setSelection({QString::fromStdString(self().id)});
    page->list()->deleteSelection();
    EXPECT_FALSE(h.apps.reviewIDs());
    // No selection bar for it either.
    EXPECT_FALSE(page->selectionBar());
}

TEST(AppsPage, SelectionBarCountsIconsAndReviews) {
    Harness h;
    std::vector<InstalledApp> installed;
    for (int i = 0; i < 9; ++i) installed.push_back(app("App" + std::to_string(i), 1'000'000'000));
    installed[0].assocBytes = 5'000'000'000;  // only bundles count
    h.apps.setInstalled(installed);
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    struct Case {
        int picked;
        QString count;
        QString review;
        int icons;
        bool overflow;
    };
    const std::vector<Case> cases{
        {1, DesktopAppsView::countText(1, 1.0), QStringLiteral("Review 1 app"), 1, false},
        {2, DesktopAppsView::countText(2, 2.0), QStringLiteral("Review 2 apps"), 2, false},
        {8, DesktopAppsView::countText(8, 8.0), QStringLiteral("Review 8 apps"), 8, false},
        {9, DesktopAppsView::countText(9, 9.0), QStringLiteral("Review 9 apps"), 8, true},
    };
    for (const Case& c : cases) {
        std::set<QString> ids;
        for (int i = 0; i < c.picked; ++i) ids.insert(QString::fromStdString(installed[i].id));
        page->setSelection(ids);
        ASSERT_TRUE(page->selectionBar()) << c.picked;
        EXPECT_EQ(page->countLine()->text(), c.count);
        EXPECT_EQ(page->reviewButton()->accessibleName(), c.review);
        EXPECT_EQ(page->shownIconCount(), c.icons);
        EXPECT_EQ(page->overflowChip() != nullptr, c.overflow);
        if (c.overflow) {
            EXPECT_EQ(page->overflowChip()->text(), QStringLiteral("+1"));
        }
    }
    EXPECT_TRUE(page->countLine()->text().startsWith(QStringLiteral("9 apps \u00B7 ")));

    h.apps.setReviewExpanded({"stale"});
    page->reviewButton()->click();
    ASSERT_TRUE(h.apps.reviewIDs());
    EXPECT_EQ(h.apps.reviewIDs()->size(), 9u);
    EXPECT_TRUE(h.apps.reviewExpanded().empty());
    // Reviewing leaves the selection as it was.
    EXPECT_EQ(page->selection().size(), 9u);
}

TEST(AppsPage, SelectionBarWinsOverTheTrashBarUntilDeselected) {
    Harness h;
    h.apps.setInstalled({app("Editor"), self()});
    h.trash.setEmptyTrashPromptGB(2.5);
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    ASSERT_TRUE(page->trashBar());
    EXPECT_TRUE(page->trashBar()->isVisible());

    // This app alone, or apps no longer installed, count for nothing: the Trash bar stays.
    for (const std::string& id : {self().id, std::string("/nowhere/Gone.desktop")}) {
        SCOPED_TRACE(id);
        page->setSelection({QString::fromStdString(id)});
        EXPECT_FALSE(page->selectionBar());
        ASSERT_TRUE(page->trashBar());
        EXPECT_TRUE(page->trashBar()->isVisible());
    }

    page->setSelection({QString::fromStdString(app("Editor").id)});
    ASSERT_TRUE(page->selectionBar());
    EXPECT_FALSE(page->trashBar() && page->trashBar()->isVisible());

    page->deselectButton()->click();
    EXPECT_TRUE(page->selection().empty());
    EXPECT_FALSE(page->selectionBar());
    ASSERT_TRUE(page->trashBar());
    EXPECT_TRUE(page->trashBar()->isVisible());

    // Cancel keeps the bar; "Keep in Trash" drops it without touching the Trash.
    page->emptyButton()->click();
    ASSERT_TRUE(page->confirmation());
    page->confirmation()->cancel();
    QTRY_VERIFY_WITH_TIMEOUT(page->trashBar() && page->trashBar()->isVisible(), 5000);
    page->keepButton()->click();
    EXPECT_FALSE(h.trash.emptyTrashPromptGB());
    EXPECT_FALSE(page->trashBar());
}

// A bar floating over the list's foot never covers its last app: scrolled to
// the end, the last row ends above the bar.
TEST(AppsPage, TheLastAppStaysAboveAFloatingBar) {
    Harness h;
    std::vector<InstalledApp> installed;
    for (int i = 0; i < 40; ++i) installed.push_back(app("App" + std::to_string(10 + i), 1'000'000 * (100 - i)));
    h.apps.setInstalled(installed);
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    CollectionBrowser* browser = page->list()->browser();
    ASSERT_TRUE(browser);
    const QString last = QString::fromStdString(installed.back().id);
    auto lastRowBottomAtTheEnd = [&] {
        QApplication::processEvents();
        browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
        QApplication::processEvents();
        return browser->viewport()->mapTo(page.get(), browser->itemRectInView(last).bottomLeft()).y();
    };
    // Nothing floats: a little room below the last row.
    EXPECT_LT(lastRowBottomAtTheEnd(), browser->viewport()->mapTo(page.get(), QPoint(0, browser->viewport()->height())).y());
    const std::vector<std::pair<const char*, std::function<void()>>> bars{
        {"the selection bar", [&] { page->setSelection({QString::fromStdString(installed.front().id)}); }},
        {"the Trash bar", [&] {
             page->setSelection({});
             h.trash.setEmptyTrashPromptGB(2.5);
         }},
    };
    for (const auto& [name, show] : bars) {
        SCOPED_TRACE(name);
        show();
        QWidget* bar = page->selectionBar() ? static_cast<QWidget*>(page->selectionBar()) : page->trashBar();
        ASSERT_TRUE(bar && bar->isVisible());
        EXPECT_LE(lastRowBottomAtTheEnd(), bar->geometry().top());
    }
}

TEST(AppsPage, LayoutIsKeptUnderItsKey) {
    Harness h;
    h.apps.setInstalled({app("Editor")});
    {
        auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
        EXPECT_EQ(page->list()->layout(), CollectionLayout::list);
        page->list()->setLayout(CollectionLayout::grid);
    }
    auto again = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    EXPECT_EQ(again->list()->layout(), CollectionLayout::grid);
    EXPECT_EQ(again->list()->browser()->collectionLayout(), CollectionLayout::grid);
    again->list()->setLayout(CollectionLayout::list);
}

TEST(AppsPage, ClickingAnAppOpensItsProfile) {
    Harness h;
    h.apps.setInstalled({app("Editor")});
    std::string opened;
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash,
                                                         [&opened](const std::string& id) { opened = id; }));
    page->list()->browser()->activate(QString::fromStdString(app("Editor").id));
    EXPECT_EQ(opened, app("Editor").id);
}

TEST(AppsPage, ScanPinsTheOrderAndReleasesItAtTheEnd) {
    Harness h;
    h.apps.setInstalled({app("A", 300), app("B", 200)});
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.trash, nullptr));
    h.apps.setScanning(true);
    auto grown = h.apps.installed();
    grown[1].appBytes = 900;
    grown.push_back(app("C", 5000));
    h.apps.setInstalled(grown);
    EXPECT_EQ(names(page->list()->shownApps()), (std::vector<std::string>{"A", "B", "C"}));
    h.apps.setScanning(false);
    EXPECT_EQ(names(page->list()->shownApps()), (std::vector<std::string>{"C", "B", "A"}));
}

TEST(AppCells, RowShowsMarksAndBusyState) {
    test::ensureApp();
    auto broken = app("Broken");
    broken.isBroken = true;
    broken.caskToken = "broken";
    broken.developer = "";
    broken.version = "2.1";
    AppListRow row(broken, true, true, std::nullopt);
    EXPECT_TRUE(row.brokenChip());
    EXPECT_TRUE(row.homebrewChip());
    EXPECT_TRUE(row.mark() && row.mark()->isSelected());
    EXPECT_EQ(row.bylineText()->text(), QStringLiteral("2.1"));
    EXPECT_TRUE(row.accessibleLabel().startsWith(QStringLiteral("Broken, 2.1, ")));

    // Laid out at its row's height, the mark stays a circle.
    row.resize(640, row.sizeHint().height());
    row.show();
    QApplication::processEvents();
    EXPECT_GT(row.height(), row.mark()->height());
    EXPECT_EQ(row.mark()->width(), row.mark()->height());

    AppListRow busy(broken, false, false, std::string("Removing"));
    EXPECT_FALSE(busy.sizeText());
    EXPECT_FALSE(busy.mark());
    EXPECT_EQ(busy.busyText()->text(), QStringLiteral("Removing\u2026"));

    AppListRow mine(self(), false, false, std::nullopt);
    ASSERT_TRUE(mine.lock());
    EXPECT_EQ(mine.lock()->toolTip(), QStringLiteral("Can't be removed"));
}

// A package's second entry (UXTerm of xterm) has no size of its own: both
// cells say where it is counted instead of reading "0 MB".
TEST(AppCells, ATwinEntrySaysWhereItsSizeIsCounted) {
    test::ensureApp();
    auto xterm = app("XTerm", 1'500'000);
    auto twin = app("UXTerm", 0);
    twin.sizeCountedWith = "XTerm";
    EXPECT_EQ(AppCellText::footprint(twin), QStringLiteral("counted with XTerm"));
    EXPECT_NE(AppCellText::footprint(xterm), QStringLiteral("counted with XTerm"));

    AppListRow row(twin, false, false, std::nullopt);
    ASSERT_TRUE(row.sizeText());
    EXPECT_EQ(row.sizeText()->text(), QStringLiteral("counted with XTerm"));
    EXPECT_TRUE(row.accessibleLabel().endsWith(QStringLiteral(", counted with XTerm"))) << row.accessibleLabel().toStdString();

    std::unique_ptr<CollectionTile> tile(AppGridCell::make(twin, false, false, std::nullopt));
    tile->resize(tile->sizeHint());
    test::snapshot(tile.get(), QStringLiteral("app-grid-cell-twin"));
    row.resize(std::max(row.sizeHint().width(), 560), row.sizeHint().height());
    test::snapshot(&row, QStringLiteral("app-list-row-twin"));
    EXPECT_EQ(tile->toolTip(), QStringLiteral("UXTerm \u00B7 counted with XTerm"));
    QStringList footer;
    for (const KitText* text : tile->findChildren<KitText*>()) footer << text->text();
    EXPECT_TRUE(footer.contains(QStringLiteral("counted with XTerm"))) << footer.join(", ").toStdString();
    EXPECT_EQ(tile->accessibleName(), QStringLiteral("UXTerm, counted with XTerm"));
}

// Tiles are unlike (a twin's footprint wraps, a chip adds a line): the
// height the grid is told without building a tile is the one the tile asks,
// at every column width and text size.
TEST(AppCells, TheToldTileHeightIsTheBuiltOnes) {
    test::ensureApp();
    auto plain = app("Calculator", 7'000'000);
    auto twin = app("XTerm", 0);
    twin.sizeCountedWith = "UXTerm";
    auto longTwin = app("Orrery Star Chart", 0);
    longTwin.sizeCountedWith = "Orrery Workbench for Planetary Motion, Eclipse Timing and Classroom Sky Charting";
    auto broken = app("Tile Maker", 4000);
    broken.isBroken = true;
    auto brewed = app("Brewed", 4000);
    brewed.caskToken = "brewed";
    const std::pair<InstalledApp, std::optional<std::string>> cases[] = {
        {plain, std::nullopt}, {twin, std::nullopt},  {longTwin, std::nullopt},
        {broken, std::nullopt}, {brewed, std::nullopt}, {plain, std::string("Removing")},
    };
    for (const double scale : {1.0, 1.25}) {
        const test::ScopedAppOverrides text(EnvironmentOverrides{.textScale = scale});
        for (const auto& [shown, busy] : cases) {
            std::unique_ptr<CollectionTile> tile(AppGridCell::make(shown, false, false, busy));
            const ViewEnvironment environment = KitEnvironment::of(tile.get());
            for (int width = 100; width <= 200; width += 4) {
                EXPECT_EQ(AppGridCell::height(shown, busy, width, environment), tile->heightForWidth(width))
                    << shown.name << " at " << width << " px, text size " << scale;
            }
        }
        const ViewEnvironment environment = KitEnvironment::of(nullptr);
        EXPECT_GT(AppGridCell::height(longTwin, std::nullopt, 132, environment),
                  AppGridCell::height(twin, std::nullopt, 132, environment));
        EXPECT_GT(AppGridCell::height(broken, std::nullopt, 132, environment),
                  AppGridCell::height(plain, std::nullopt, 132, environment));
    }
}

}  // namespace
}  // namespace appsPagesTest
}  // namespace vantry
