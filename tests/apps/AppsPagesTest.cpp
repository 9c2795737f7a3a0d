#include "RecordingAppsService.h"
#include "apps/services/AppsServicing.h"
#include "apps/services/AppsState.h"
#include "apps/views/AppCells.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/AppProfileView.h"
#include "apps/views/DesktopAppsView.h"
#include "apps/views/StartupListView.h"
#include "apps/views/UninstallListView.h"
#include "apps/views/UpdatesListView.h"
#include "apps/views/FootprintBreakdownList.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
#include "model/services/PowerState.h"
#include "platform/MainBundle.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/CollectionBrowser.h"
#include "ui/views/CollectionItemFrame.h"
#include "ui/views/CollectionOptions.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/FloatingActionBar.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/ValueFormatting.h"
#include "ui/views/KitText.h"
#include "ui/views/MiniChip.h"
#include "ui/views/PageChrome.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/ToggleSwitch.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace {

using namespace std::chrono_literals;
using test::RecordingApps;

// Records what the pages ask of the apps service.

InstalledApp app(std::string name, std::int64_t bytes = 1000, std::optional<std::string> bundleID = std::nullopt) {
    std::string path = "/usr/share/applications/" + name + ".desktop";
    return InstalledApp(path, name, path, std::move(bundleID), "1.0", bytes, 0, {}, std::nullopt, std::nullopt, false,
                        false, "", false, std::nullopt);
}

InstalledApp self() { return app("Vantry", 5000, MainBundle::bundleIdentifier()); }

struct Harness {
    AppsState apps;
    DiskState disk;
    PowerState power;
    RecordingApps appsService;
    std::vector<std::string> diskCalls;
    test::FakeDiskService diskService{diskCalls};
    AppServices services;

    Harness() {
        test::ensureApp();
        services.apps = &appsService;
        services.disk = &diskService;
    }

    template <class Page>
    std::unique_ptr<Page> show(std::unique_ptr<Page> page, QSize size = {900, 640}) {
        KitEnvironment::setOverrides(page.get(), {.reduceMotion = true, .services = &services});
        page->resize(size);
        page->show();
        return page;
    }
};

std::vector<std::string> names(const std::vector<InstalledApp>& apps) {
    std::vector<std::string> out;
    for (const auto& each : apps) out.push_back(each.name);
    return out;
}

QStringList menuTexts(QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator()) texts << action->text();
    return texts;
}

QAction* menuAction(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// MARK: - The apps page

TEST(AppsPage, ScopeSortAndSearchShapeTheList) {
    Harness h;
    h.apps.setInstalled({app("Small", 10), app("Big", 900, "org.x.Big"), app("Mid", 500)});
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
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
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
    EXPECT_EQ(page->list()->messageText(), QStringLiteral("Scanning installed apps\u2026"));
    h.apps.setScanning(false);
    EXPECT_EQ(page->list()->messageText(), QStringLiteral("No apps found."));
}

TEST(AppsPage, ContextMenuNeverOffersThisAppToTheTrash) {
    Harness h;
    h.apps.setInstalled({app("Editor"), self(), app("Maps")});
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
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
        auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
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
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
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
    for (int i = 0; i < 9; ++i) installed.push_back(app("App" + std::to_string(i), 1'073'741'824));
    installed[0].assocBytes = 5'000'000'000;  // only bundles count
    h.apps.setInstalled(installed);
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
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
    h.disk.setEmptyTrashPromptGB(2.5);
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
    ASSERT_TRUE(page->trashBar());
    EXPECT_TRUE(page->trashBar()->isVisible());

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
    EXPECT_FALSE(h.disk.emptyTrashPromptGB());
    EXPECT_FALSE(page->trashBar());
}

TEST(AppsPage, LayoutIsKeptUnderItsKey) {
    Harness h;
    h.apps.setInstalled({app("Editor")});
    {
        auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
        EXPECT_EQ(page->list()->layout(), CollectionLayout::list);
        page->list()->setLayout(CollectionLayout::grid);
    }
    auto again = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
    EXPECT_EQ(again->list()->layout(), CollectionLayout::grid);
    EXPECT_EQ(again->list()->browser()->collectionLayout(), CollectionLayout::grid);
    again->list()->setLayout(CollectionLayout::list);
}

TEST(AppsPage, ClickingAnAppOpensItsProfile) {
    Harness h;
    h.apps.setInstalled({app("Editor")});
    std::string opened;
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk,
                                                         [&opened](const std::string& id) { opened = id; }));
    page->list()->browser()->activate(QString::fromStdString(app("Editor").id));
    EXPECT_EQ(opened, app("Editor").id);
}

TEST(AppsPage, ScanPinsTheOrderAndReleasesItAtTheEnd) {
    Harness h;
    h.apps.setInstalled({app("A", 300), app("B", 200)});
    auto page = h.show(std::make_unique<DesktopAppsView>(h.apps, h.disk, nullptr));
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

    AppListRow busy(broken, false, false, std::string("Removing"));
    EXPECT_FALSE(busy.sizeText());
    EXPECT_FALSE(busy.mark());
    EXPECT_EQ(busy.busyText()->text(), QStringLiteral("Removing\u2026"));

    AppListRow mine(self(), false, false, std::nullopt);
    ASSERT_TRUE(mine.lock());
    EXPECT_EQ(mine.lock()->toolTip(), QStringLiteral("Can't be removed"));
}

// MARK: - Startup items

BTMItem startupItem(std::string id, bool enabled, BTMItem::Section section, BTMItem::Kind kind = BTMItem::Kind::agent) {
    BTMItem item;
    item.id = id;
    item.name = id;
    item.identifier = id;
    item.enabled = enabled;
    item.section = section;
    item.kind = kind;
    return item;
}

TEST(StartupPage, HeadlinesAndEmptyNotesFollowTheReading) {
    Harness h;
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power));
    EXPECT_EQ(page->headline(), "Not read yet");
    EXPECT_EQ(page->emptyNote(), QStringLiteral("Startup items haven't been read yet."));
    h.apps.setStartupScanning(true);
    EXPECT_EQ(page->emptyNote(), QStringLiteral("Reading startup items\u2026"));
    h.apps.setStartupScanning(false);
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(true);
    EXPECT_EQ(PageChrome::of(page.get())->modifier().subtitle, "Nothing opens at login or runs in the background");
    EXPECT_EQ(page->emptyNote(), QStringLiteral("Nothing runs at startup."));

    // A listed read stays on screen while it is read again.
    h.apps.setStartupItems({startupItem("a", true, BTMItem::Section::openAtLogin)});
    h.apps.setStartupScanning(true);
    EXPECT_FALSE(page->emptyContent());
    EXPECT_EQ(PageChrome::of(page.get())->modifier().subtitle, "Reading what opens at login\u2026");
}

TEST(StartupPage, UnreadableListAsksThroughThePrompt) {
    Harness h;
    std::vector<StartupReadState> asked;
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(false);
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power, [&asked](StartupReadState state) {
        asked.push_back(state);
        return new QWidget;
    }));
    h.power.setHelperApproved(true);
    EXPECT_EQ(asked, (std::vector<StartupReadState>{StartupReadState::unreadableHelperOff,
                                                    StartupReadState::unreadableHelperSilent}));
    EXPECT_EQ(page->headline(), "This list couldn't be read");
}

TEST(StartupPage, SwitchAsksTheServiceAndFollowsOnlyWhatItPublishes) {
    Harness h;
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(true);
    h.apps.setStartupItems({startupItem("agent", true, BTMItem::Section::allowInBackground)});
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power));
    QTRY_VERIFY_WITH_TIMEOUT(page->findChild<ToggleSwitch*>(), 5000);
    auto* toggle = page->findChild<ToggleSwitch*>();
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("agent, open at startup"));
    EXPECT_TRUE(toggle->isOn());
    toggle->click();
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"switch agent off"}));
    // Refused: nothing was published, so the switch stays on.
    EXPECT_TRUE(toggle->isOn());
    h.apps.setStartupItems({startupItem("agent", false, BTMItem::Section::allowInBackground)});
    QTRY_VERIFY_WITH_TIMEOUT(page->findChild<ToggleSwitch*>() && !page->findChild<ToggleSwitch*>()->isOn(), 5000);
}

TEST(StartupPage, SectionsScopesAndMenus) {
    Harness h;
    h.apps.setStartupScanned(true);
    h.apps.setStartupReadable(true);
    auto withPath = startupItem("login", true, BTMItem::Section::openAtLogin, BTMItem::Kind::group);
    withPath.appPath = "/usr/share/applications/login.desktop";
    withPath.childCount = 3;
    h.apps.setStartupItems({withPath, startupItem("bare", true, BTMItem::Section::allowInBackground)});
    auto page = h.show(std::make_unique<StartupListView>(h.apps, h.power));
    EXPECT_EQ(page->browser()->listedIDs(), (std::vector<QString>{"login", "bare"}));
    page->setScope(StartupScope::disabled);
    EXPECT_TRUE(page->browser()->listedIDs().empty());
    EXPECT_EQ(page->headline(), "2 items open at login or run in the background");

    QMenu bare;
    page->fillMenu(h.apps.startupItems()[1], bare);
    EXPECT_FALSE(menuAction(bare, QStringLiteral("Show in Files")));
    QMenu login;
    page->fillMenu(withPath, login);
    menuAction(login, QStringLiteral("Show in Files"))->trigger();
    EXPECT_EQ(h.diskCalls, (std::vector<std::string>{"disk.revealInFinder /usr/share/applications/login.desktop"}));

    // Kind and count chips; an unknown kind with no children has none.
    auto chips = [](const BTMItem& item) {
        std::unique_ptr<QWidget> row(StartupListView::makeRow(item, {}, {}));
        QStringList texts;
        for (MiniChip* chip : row->findChildren<MiniChip*>()) texts << chip->content();
        return texts;
    };
    EXPECT_EQ(chips(withPath), (QStringList{"Bundle", "+3"}));
    EXPECT_TRUE(chips(startupItem("x", true, BTMItem::Section::openAtLogin, BTMItem::Kind::unknown)).isEmpty());
}

// MARK: - Updates

AppUpdate pending(std::string name, bool inPlace) {
    AppUpdate update;
    update.id = "apt:" + name;
    update.name = name;
    update.current = "1.0";
    update.latest = "2.0";
    update.source = "APT";
    update.inPlace = inPlace;
    return update;
}

TEST(UpdatesPage, RowButtonsAndMenuReachTheServices) {
    Harness h;
    h.apps.setInstalled({app("gimp"), app("Atlas")});
    h.apps.setUpdates({pending("gimp", true)});
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    ASSERT_EQ(page->sections().size(), 2u);
    EXPECT_TRUE(page->updateAllButton());
    QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QStringLiteral("apt:gimp")), 5000);
    QWidget* row = page->browser()->itemFrame(QStringLiteral("apt:gimp"));
    test::findButton(row, QStringLiteral("Ignore Updates"))->click();
    test::findButton(row, QStringLiteral("Update"))->click();
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"ignore apt:gimp", "update apt:gimp"}));

    QMenu menu;
    page->fillMenu(page->sections()[0].entries[0], menu);
    EXPECT_EQ(menuTexts(menu), (QStringList{"Update", "Ignore Updates", "Show in Files", "Copy Name"}));
    menuAction(menu, QStringLiteral("Show in Files"))->trigger();
    EXPECT_EQ(h.diskCalls, (std::vector<std::string>{"disk.revealInFinder " + app("gimp").bundlePath}));

    // A running update shows its word instead of the button.
    h.apps.setBusy("apt:gimp", "Updating");
    QTRY_VERIFY_WITH_TIMEOUT(page->browser()->itemFrame(QStringLiteral("apt:gimp")) &&
                                 test::findText(page->browser()->itemFrame(QStringLiteral("apt:gimp")),
                                                QStringLiteral("Updating\u2026")),
                             5000);
}

TEST(UpdatesPage, CheckingLineAndEmptyNote) {
    Harness h;
    h.apps.setUpdatesChecking(true);
    auto page = h.show(std::make_unique<UpdatesListView>(h.apps));
    EXPECT_TRUE(page->messageText().startsWith(QStringLiteral("Checking")));
    EXPECT_FALSE(page->updateAllButton());
    h.apps.setUpdatesChecking(false);
    EXPECT_EQ(page->messageText(), QStringLiteral("Everything Vantry can verify is up to date."));
    page->checkButton()->click();
    EXPECT_EQ(h.appsService.calls, (std::vector<std::string>{"check"}));
}

// MARK: - An app's profile

AppFootprint footprintOf(const InstalledApp& owner) {
    AppFootprint footprint;
    footprint.bundlePath = owner.bundlePath;
    for (auto [path, bytes, evidence] : std::vector<std::tuple<std::string, std::int64_t, AttributionEvidence>>{
             {"/h/.config/editor", 100, AttributionEvidence::appPrivateName},
             {"/h/.cache/editor", 200, AttributionEvidence::normalizedName},
             {"/h/.var/app/editor", 400, AttributionEvidence::containerMetadata},
             {"/h/.local/state/editor", 50, AttributionEvidence::normalizedName}}) {
        AttributedPath item;
        item.path = path;
        item.sizeBytes = bytes;
        item.evidence = evidence;
        item.domain = "Application Support";
        footprint.paths.push_back(item);
    }
    return footprint;
}

TEST(AppProfile, MissingAppStartsNoSurveyAndHasNoBar) {
    Harness h;
    auto page = h.show(std::make_unique<AppProfileView>("/nowhere.desktop", h.apps, h.power));
    EXPECT_EQ(page->shown(), AppProfileView::Shown::missing);
    EXPECT_TRUE(test::findText(page->body(), QStringLiteral("This app is no longer installed.")));
    EXPECT_FALSE(page->removalBar());
    QTest::qWait(400);
    EXPECT_TRUE(h.appsService.calls.empty());
}

TEST(AppProfile, SurveysThenSeedsSelectsAllAndRemoves) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    QTRY_COMPARE_WITH_TIMEOUT(h.appsService.calls, (std::vector<std::string>{"survey " + editor.id}), 5000);
    h.apps.insertFootprintScanning(editor.id);
    EXPECT_TRUE(page->waitingRow());
    EXPECT_FALSE(page->searchField());

    h.apps.setFootprint(editor.id, footprintOf(editor));
    h.apps.removeFootprintScanning(editor.id);
    // The bundle and the firm matches are ticked.
    EXPECT_EQ(page->selected(), (std::set<std::string>{editor.bundlePath, "/h/.config/editor", "/h/.var/app/editor"}));
    EXPECT_EQ(page->tallyText()->text().toStdString(), "3/5 \u00B7 " + formatByteCount(1500));
    EXPECT_EQ(page->removeButton()->label(), QStringLiteral("Remove 3"));

    page->selectAllButton()->click();
    EXPECT_EQ(page->selected().size(), 5u);
    EXPECT_EQ(page->selectAllButton()->caption(), QStringLiteral("Deselect all"));
    page->selectAllButton()->click();
    EXPECT_TRUE(page->selected().empty());
    EXPECT_EQ(page->tallyText()->text().toStdString(), "0/5 \u00B7 " + formatByteCount(0));
    EXPECT_FALSE(page->removeButton()->isEnabled());

    page->setSelected({"/h/.cache/editor"});
    page->removeSelected();
    EXPECT_EQ(h.appsService.calls.back(), "remove " + editor.id);
    EXPECT_EQ(h.appsService.removed, (std::vector<std::string>{"/h/.cache/editor"}));
    h.apps.setBusy(editor.id, "Removing");
    EXPECT_EQ(page->removeButton()->label(), QStringLiteral("Removing\u2026"));
    EXPECT_FALSE(page->removeButton()->isEnabled());

    // A smaller footprint drops ticks that are gone and adds none.
    h.apps.clearBusy(editor.id);
    page->setSelected({"/h/.cache/editor", "/h/.config/editor"});
    auto smaller = footprintOf(editor);
    smaller.paths.erase(smaller.paths.begin() + 1);
    h.apps.setFootprint(editor.id, smaller);
    EXPECT_EQ(page->selected(), (std::set<std::string>{"/h/.config/editor"}));
}

TEST(AppProfile, UninstallOpensAFreshReviewOfTheApp) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    // What an earlier review left must not carry over.
    h.apps.setReviewSelection({{"/Other.app"}, {"/h/.cache/other"}, {"/Other.app"}});
    h.apps.setReviewExpanded({"/Other.app"});
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    ASSERT_TRUE(page->uninstallButton());
    EXPECT_TRUE(page->uninstallButton()->isEnabled());
    QTest::mouseClick(page->uninstallButton(), Qt::LeftButton);
    EXPECT_EQ(h.apps.reviewIDs(), std::optional(std::set<std::string>{editor.id}));
    EXPECT_EQ(h.apps.reviewSelection(), UninstallSelection{});
    EXPECT_TRUE(h.apps.reviewExpanded().empty());
    EXPECT_TRUE(h.appsService.removed.empty());
}

TEST(AppProfile, SearchFiltersTheListAndClears) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    h.apps.setFootprint(editor.id, footprintOf(editor));
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    ASSERT_TRUE(page->searchField());
    EXPECT_FALSE(page->clearSearchButton()->isVisibleTo(page.get()));
    QTest::keyClicks(page->searchField(), QStringLiteral("cache"));
    EXPECT_EQ(page->fileList()->query(), "cache");
    EXPECT_TRUE(page->clearSearchButton()->isVisibleTo(page.get()));
    test::click(page->clearSearchButton());
    EXPECT_EQ(page->fileQuery(), "");
    EXPECT_FALSE(page->clearSearchButton()->isVisibleTo(page.get()));
}

TEST(AppProfile, OutOfReachSectionIsSingularOrPlural) {
    Harness h;
    auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    auto footprint = footprintOf(editor);
    for (std::string path : {"/var/lib/editor", "/var/lib/editor-2"}) {
        AttributedPath item;
        item.path = path;
        item.sizeBytes = 10;
        item.domain = "Locked";
        item.requiresPrivilege = true;
        footprint.paths.push_back(item);
    }
    h.apps.setFootprint(editor.id, footprint);
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power));
    page->setOutOfReachDomains({});
    EXPECT_FALSE(page->outOfReachSection());
    page->setOutOfReachDomains({"Locked"});
    ASSERT_TRUE(page->outOfReachNote());
    EXPECT_TRUE(page->outOfReachNote()->text().startsWith(QStringLiteral("The system keeps these")));
    footprint.paths.pop_back();
    h.apps.setFootprint(editor.id, footprint);
    ASSERT_TRUE(page->outOfReachNote());
    EXPECT_TRUE(page->outOfReachNote()->text().startsWith(QStringLiteral("The system keeps this")));
}

TEST(AppProfile, ReceiptTellsWhatTheServiceFreedAndCloses) {
    Harness h;
    const auto editor = app("Editor", 1000);
    h.apps.setInstalled({editor});
    bool closed = false;
    auto page = h.show(std::make_unique<AppProfileView>(editor.id, h.apps, h.power, [&closed] { closed = true; }));
    auto departed = [](std::int64_t gone, std::int64_t trashed) {
        DepartureSums sums;
        if (gone) sums.addGone(gone);
        if (trashed) sums.addTrashed(trashed);
        return sums;
    };
    struct Case {
        const char* what;
        DepartureSums sums;
        bool throughOwner;
        std::string receipt;
    };
    const std::vector<Case> cases{
        {"to the Trash", departed(0, 4242), false,
         "Moved " + formatByteCount(4242) + " to the Trash. You can put it back in Files until you empty it."},
        // The app through its owner, its settings folder in the Trash.
        {"through its owner, settings in the Trash", departed(1000, 24'576), true,
         "Deleted " + formatByteCount(1000) + " for good \u00b7 moved " + formatByteCount(24'576) +
             " to the Trash. You can put it back in Files until you empty it."},
        {"for good", departed(1000, 0), true, "Deleted " + formatByteCount(1000) + " for good. It can't be put back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.apps.setLastRemoval(AppsState::RemovalOutcome{editor.id, c.sums, c.throughOwner});
        h.apps.setInstalled({});
        EXPECT_EQ(page->shown(), AppProfileView::Shown::departed);
        EXPECT_FALSE(page->removalBar());
        EXPECT_EQ(page->receiptText().toStdString(), c.receipt);
    }
    test::findButton(page->body(), QStringLiteral("Done"))->click();
    EXPECT_TRUE(closed);
}

TEST(AppProfile, UpdateBannerOpensTheUpdate) {
    Harness h;
    auto maker = app("Tile Maker", 1000);
    h.apps.setInstalled({maker});
    h.apps.setUpdates({pending("tile-maker", true)});
    auto page = h.show(std::make_unique<AppProfileView>(maker.id, h.apps, h.power));
    ASSERT_TRUE(page->updateBanner());
    test::findButton(page->updateBanner(), QStringLiteral("Update"))->click();
    EXPECT_EQ(h.appsService.calls.back(), "update apt:tile-maker");
}

}  // namespace
}  // namespace vantry
