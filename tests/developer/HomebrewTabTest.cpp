// The Homebrew tab and its install sheet, driven offscreen over a recording
// tools service.
#include "ToolsPageFixture.h"

#include "apps/RecordingAppsService.h"
#include "apps/services/AppsState.h"
#include "ui/views/IconTile.h"
#include "ui/views/Spinner.h"

#include <QImage>
#include <QLabel>

namespace vantry {
namespace homebrewTabTest {
namespace {

BrewItem brew(const std::string& name, bool cask, bool outdated) {
    BrewItem item;
    item.id = std::string(cask ? "cask:" : "formula:") + name;
    item.name = name;
    item.version = "1.0";
    item.isCask = cask;
    item.outdated = outdated;
    item.latest = outdated ? "1.1" : "";
    return item;
}

TEST_F(ToolsPageTest, TheHomebrewTabFiltersSectionsSelectsAndConfirmsRemovals) {
    state.setBrewItems({brew("wget", false, true), brew("jq", false, false), brew("firefox", true, false)});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::homebrew);
    callsAndClear();
    EXPECT_TRUE(test::findText(view.get(), "3 installed \u00B7 1 outdated"));
    EXPECT_TRUE(test::findText(view.get(), "OUTDATED \u00B7 1"));
    EXPECT_TRUE(test::findText(view.get(), "INSTALLED \u00B7 2"));
    EXPECT_EQ(HomebrewTab::shownItems(state.brewItems(), "  J\t").size(), 1u);
    view->setBrewFilter(" FIRE ");
    auto rows = rowsOf<BrewRow>(view.get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->item().name, "firefox");
    view->setBrewFilter("");

    auto* all = view->findChild<QAbstractButton*>("updateAll");
    ASSERT_TRUE(all);
    all->click();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"upgradeAllBrew"}));

    // A click selects; the bulk bar follows the selection; an id no longer listed is left out.
    rows = rowsOf<BrewRow>(view.get());
    QTest::mouseClick(rows[0], Qt::LeftButton, {}, QPoint(rows[0]->width() / 2, rows[0]->height() / 2));
    EXPECT_EQ(view->selectedBrew(), (std::set<std::string>{"formula:wget"}));
    ASSERT_TRUE(view->bulkBar());
    view->setSelectedBrew({"formula:wget", "formula:jq", "formula:gone"});
    EXPECT_EQ(view->selectedBrewItems().size(), 2u);
    view->askUninstallSelectedBrew();
    EXPECT_TRUE(test::findText(view.get(), "Uninstall 2 Homebrew items?"));
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"uninstallBrew formula:wget", "uninstallBrew formula:jq"}));
    EXPECT_TRUE(view->selectedBrew().empty());
    EXPECT_FALSE(view->bulkBar());

    // "Update selected" updates only the outdated ones and clears the selection.
    view->setSelectedBrew({"formula:wget", "cask:firefox"});
    view->updateSelectedBrew();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"upgradeBrew formula:wget"}));
    EXPECT_TRUE(view->selectedBrew().empty());

    view->askRemoveBrew(brew("firefox", true, false));
    EXPECT_TRUE(test::findText(view.get(),
                               "Uninstalls the Homebrew cask firefox from disk \u2014 permanent, not moved to Trash."));
    view->pendingConfirmation()->cancel();
    EXPECT_TRUE(callsAndClear().empty());

    const ProfileData outdated = view->brewProfile(brew("wget", false, true));
    EXPECT_EQ(outdated.rows.size(), 3u);
    EXPECT_EQ(outdated.actions.front().label, "Update");
    const ProfileData current = view->brewProfile(brew("jq", false, false));
    EXPECT_EQ(current.rows.size(), 2u);
    ASSERT_EQ(current.actions.size(), 1u);
    EXPECT_EQ(current.actions.front().label, "Remove");

    state.setBusy({{"formula:wget", "Updating wget"}});
    rows = rowsOf<BrewRow>(view.get());
    EXPECT_FALSE(rows[0]->menu());
    EXPECT_TRUE(test::findText(rows[0], "Updating wget\u2026"));
}

TEST_F(ToolsPageTest, TheHomebrewTabSaysWhyItIsEmpty) {
    auto view = page(false);
    view->show();
    view->setTab(ToolsSubTab::homebrew);
    EXPECT_TRUE(test::findText(view.get(), "Nothing installed via Homebrew."));
    EXPECT_TRUE(test::findText(view.get(), "0 installed \u00B7 0 outdated"));
    // Without brew the tab says so, and why it lists nothing, with no count.
    state.setBrewInstalled(false);
    EXPECT_TRUE(test::findText(view.get(), "Homebrew isn't installed on this computer."));
    EXPECT_TRUE(test::findText(view.get(),
                               "There is no brew on the search path, so this tab has no formulae or casks to list. "
                               "What apt, flatpak and snap installed is on the Installed page."));
    EXPECT_FALSE(test::findText(view.get(), "0 installed \u00B7 0 outdated"));
    state.setBrewScanning(true);
    EXPECT_TRUE(test::findText(view.get(), "Reading formulae & casks\u2026"));
}

// The centre of a label's picture; black when it shows none.
QColor pictureCentre(const QLabel* label) {
    const QImage image = label->pixmap().toImage();
    return image.isNull() ? QColor(Qt::black) : image.pixelColor(image.width() / 2, image.height() / 2);
}

std::vector<QLabel*> pictures(const QWidget* root) {
    std::vector<QLabel*> found;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (!label->pixmap().isNull()) found.push_back(label);
    return found;
}

TEST_F(ToolsPageTest, ACaskShowsItsInstalledAppsIconAndTheAppsAreReadAgainWhenStale) {
    // An installed app named like the cask, its entry's icon a red square.
    test::TempFolder folder;
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(QColor(220, 20, 20));
    const std::string png = folder.path() + "/firefox.png";
    ASSERT_TRUE(red.save(QString::fromStdString(png)));
    const std::string entry =
        folder.write("firefox.desktop", "[Desktop Entry]\nType=Application\nName=Firefox\nIcon=" + png + "\n");
    AppsState apps;
    apps.setInstalled({InstalledApp("firefox", "Firefox", entry, std::nullopt, "127.0", 0, 0, {}, std::nullopt,
                                    std::nullopt, false, false, "", false, std::nullopt)});
    test::RecordingApps appsService;
    services.apps = &appsService;
    state.setBrewItems({brew("firefox", true, false), brew("jq", false, false)});

    DesktopToolsView view(state, disk, "/home/dev", &apps);
    KitEnvironment::setOverrides(&view, {.reduceMotion = true, .services = &services});
    view.resize(1000, 760);
    view.show();
    EXPECT_EQ(appsService.staleChecks, 1);
    view.setTab(ToolsSubTab::homebrew);
    EXPECT_EQ(appsService.staleChecks, 2);

    auto rows = rowsOf<BrewRow>(&view);
    ASSERT_EQ(rows.size(), 2u);
    const BrewRow* cask = rows[0]->item().isCask ? rows[0] : rows[1];
    const BrewRow* formula = cask == rows[0] ? rows[1] : rows[0];
    ASSERT_EQ(pictures(cask).size(), 1u);
    EXPECT_EQ(pictureCentre(pictures(cask).front()), QColor(220, 20, 20));
    EXPECT_TRUE(formula->findChild<IconTile*>());
    EXPECT_TRUE(pictures(formula).empty());

    const ProfileData caskProfile = view.brewProfile(cask->item());
    ASSERT_TRUE(caskProfile.icon);
    EXPECT_EQ(caskProfile.icon->pixmap(32, 32).toImage().pixelColor(16, 16), QColor(220, 20, 20));
    EXPECT_FALSE(view.brewProfile(formula->item()).icon);

    // The install sheet's cask results show the same icon.
    view.showInstall(true);
    auto* panel = view.installSheet()->findChild<BrewInstallPanel*>();
    ASSERT_TRUE(panel);
    state.setBrewSearchCasks({"firefox"});
    state.setBrewSearchResults({"firefox", "wget"});
    const auto shown = pictures(panel);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(pictureCentre(shown.front()), QColor(220, 20, 20));
    services.apps = nullptr;
}

TEST_F(ToolsPageTest, TheInstallSheetSpinsWhileASearchRuns) {
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::homebrew);
    view->showInstall(true);
    auto* panel = view->installSheet()->findChild<BrewInstallPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->searchingSpinner()->isVisibleTo(panel));
    state.setBrewSearching(true);
    EXPECT_TRUE(panel->searchingSpinner()->isVisibleTo(panel));
    EXPECT_TRUE(test::findText(panel, "Searching\u2026"));
    state.setBrewSearching(false);
    EXPECT_FALSE(panel->searchingSpinner()->isVisibleTo(panel));
    EXPECT_TRUE(test::findText(panel, "Type at least 2 characters, then Search."));
}

TEST_F(ToolsPageTest, TheInstallSheetSendsTheSearchAfterTheLastEditAndDropsRepeats) {
    state.setBrewItems({brew("wget", false, true), brew("jq", false, false)});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::homebrew);
    view->showInstall(true);
    ASSERT_TRUE(view->installSheet());
    auto* panel = view->installSheet()->findChild<BrewInstallPanel*>();
    ASSERT_TRUE(panel);
    callsAndClear();
    // Typing holds the search back; only the text after the last edit is sent.
    QTest::keyClicks(panel->field(), "wg");
    QTest::keyClicks(panel->field(), "et");
    EXPECT_TRUE(panel->searchPending());
    EXPECT_TRUE(callsAndClear().empty());
    QTRY_VERIFY_WITH_TIMEOUT(!panel->searchPending(), 5000);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"searchBrew wget"}));
    // The same text again, after an edit that restores it, is not sent twice.
    QTest::keyClick(panel->field(), Qt::Key_Backspace);
    QTest::keyClicks(panel->field(), "t");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->searchPending(), 5000);
    EXPECT_TRUE(callsAndClear().empty());
    // Under two characters the results are emptied without a search.
    state.setBrewSearchResults({"x"});
    panel->field()->clear();
    QTest::keyClicks(panel->field(), "w");
    QTRY_VERIFY_WITH_TIMEOUT(!panel->searchPending(), 5000);
    EXPECT_TRUE(callsAndClear().empty());
    EXPECT_TRUE(state.brewSearchResults().empty());
    EXPECT_FALSE(panel->searchButton()->isEnabled());
    QTest::keyClicks(panel->field(), " ");
    EXPECT_FALSE(panel->searchButton()->isEnabled());
    QTest::keyClick(panel->field(), Qt::Key_Backspace);
    // Results: Install for a new name, "installed" or Update for an installed one.
    state.setBrewSearchCasks({"wget-gui"});
    state.setBrewSearchResults({"wget", "jq", "wget-gui"});
    EXPECT_TRUE(test::findText(panel, "installed"));
    auto* install = test::findButton(panel, "Install");
    ASSERT_TRUE(install);
    install->click();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"installBrew cask wget-gui"}));
    state.setBusy({{"brew:wget-gui", "Installing wget-gui"}});
    EXPECT_TRUE(test::findText(panel, "Installing wget-gui\u2026"));
    // Return still asks the service, which then searches nothing.
    QTest::keyClick(panel->field(), Qt::Key_Return);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"searchBrew w"}));
}

}  // namespace
}  // namespace homebrewTabTest
}  // namespace vantry
