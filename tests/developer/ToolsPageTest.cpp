/*
 * Drives the tools page through its widgets and checks what it shows and which requests reach the
 * fake services. A test fills the state objects, builds and shows a page, picks a tab, then
 * clicks, types or triggers a row action. State set after the page exists must show at once, since
 * most checks follow without a wait. Showing the page or changing tab can itself make requests, so
 * tests empty the record before the step they measure, or look only at its last entry.
 */
#include "ToolsPageFixture.h"

namespace vantry {
namespace toolsPageTest {
namespace {

using test::RecordingTools;

// Builds the outer developer page, which hosts the tools page as its content. The cast gives null
// for any other widget, so it proves which page was made.
TEST_F(ToolsPageTest, TheDeveloperPageShowsTheToolsPageWhenItHasTheToolsState) {
    SettingsState settings;
    DesktopDeveloperView developer({&disk, &settings, "/home/dev", &state});
    auto* view = qobject_cast<DesktopToolsView*>(developer.content());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->tab(), ToolsSubTab::languages);
    view->setTab(ToolsSubTab::global);
    // Going to another tab and back replaces the content, so the pointer held in view must not be
    // used after this; the check below asks for the content again.
    developer.setTab(DevSubTab::config);
    developer.setTab(DevSubTab::tools);
    // Made anew: its state starts over.
    EXPECT_EQ(qobject_cast<DesktopToolsView*>(developer.content())->tab(), ToolsSubTab::languages);
}

// Record checks here compare the whole list, so one request too many fails as surely as a missing
// one.
TEST_F(ToolsPageTest, EachShowingReadsHomebrewAndDockerAgainAndTheRescanFollowsTheTab) {
    auto view = page();
    view->show();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"disk.scanDeveloperTools"}));
    // With a tool held, the return to the languages tab further down asks for nothing, unlike
    // Homebrew and Docker, which are read on each visit.
    disk.setDevTools({DevToolEntry{"nvm", "Node (nvm)", "shippingbox", "", 1, std::nullopt, "/home/dev/.nvm", "nvm ls"}});
    view->setTab(ToolsSubTab::homebrew);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"refreshBrew"}));
    view->setTab(ToolsSubTab::docker);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"refreshContainers"}));
    // Held data is read again all the same: a terminal may have changed it.
    state.setContainers({ContainerInstance{"f00", "api", "x", "Up", true, "docker"}});
    state.setBrewItems({BrewItem{"formula:jq", "jq", "1.7.1", false, false, "1.7.1"}});
    view->setTab(ToolsSubTab::languages);
    EXPECT_TRUE(callsAndClear().empty());
    view->setTab(ToolsSubTab::docker);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"refreshContainers"}));
    view->setTab(ToolsSubTab::homebrew);
    view->hide();
    // Drops the read made by switching to Homebrew just before, so that what remains comes from
    // showing the page again on that tab.
    callsAndClear();
    view->show();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"refreshBrew"}));
    const std::pair<ToolsSubTab, std::string> rescans[] = {
        {ToolsSubTab::languages, "disk.scanDeveloperTools"},
        {ToolsSubTab::global, "disk.scanDeveloperTools"},
        {ToolsSubTab::homebrew, "refreshBrew"},
        {ToolsSubTab::docker, "refreshContainers"},
    };
    for (const auto& [tab, call] : rescans) {
        view->setTab(tab);
        // Changing tab may make a request of its own; clearing here leaves only what the click
        // caused.
        callsAndClear();
        test::click(view->rescanButton());
        EXPECT_EQ(callsAndClear(), (std::vector<std::string>{call})) << rawValue(tab);
    }
    // "Check updates" is there on the Global tools tab only.
    view->setTab(ToolsSubTab::global);
    EXPECT_TRUE(view->checkButton()->isVisible());
    test::click(view->checkButton());
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"checkGlobalUpdates"}));
    view->setTab(ToolsSubTab::languages);
    // A running check must not bring the button back on a tab that does not offer it.
    state.setCliChecking(true);
    EXPECT_FALSE(view->checkButton()->isVisible());
    // A Homebrew read running makes the rescan busy on every tab.
    state.setBrewScanning(true);
    EXPECT_TRUE(view->rescanButton()->isScanning());
}

// The tab labels are compared as a full list, so an added, renamed or moved tab fails here. The
// label differs from the value in places: the languages tab reads "Runtimes".
TEST_F(ToolsPageTest, NoSimulatorsTabIsOfferedEvenWhereAnotherSystemsSimulatorToolIs) {
    // A system root that holds the other system's simulator tool changes nothing.
    test::TempFolder root;
    root.write("usr/bin/xcrun");
    // Set before the page is built, so the page is made with this root already in place.
    test::ScopedSystemRoot scoped(root.path());
    auto view = page();
    view->show();
    std::vector<QString> labels;
    for (const auto& item : view->subTabs()->items()) labels.push_back(item.label);
    EXPECT_EQ(labels, (std::vector<QString>{"Runtimes", "Global tools", "Homebrew", "Docker"}));
    // The raw name must not turn into a tab either, or a value passed in as text could still
    // select one.
    EXPECT_FALSE(toolsSubTabFromRaw("Simulators"));
    // Visits each tab in turn, because the text could sit in the content of a tab and not only in
    // the tab bar.
    for (const auto& item : view->subTabs()->items()) {
        view->setTab(item.value);
        EXPECT_FALSE(test::findText(view.get(), "Simulators")) << item.label.toStdString();
    }
}

// The page has no services, so showing it starts no scan and each text follows from the state set
// here. The empty text, the scanning text and the rows replace one another.
TEST_F(ToolsPageTest, RuntimesShowTheirCountRowsAndPlaceholders) {
    auto view = page(false);
    view->show();
    EXPECT_TRUE(test::findText(view.get(), "0 languages on your PATH"));
    EXPECT_TRUE(test::findText(view.get(), "No language runtimes found on PATH."));
    disk.setDevScanning(true);
    EXPECT_TRUE(test::findText(view.get(), "Detecting runtimes\u2026"));
    // The scanning flag is still on, yet rows and count appear: found runtimes win over the
    // placeholder.
    disk.setRuntimes({runtime("node", "nvm", "nvm"), runtime("ruby", "Homebrew", std::nullopt)});
    EXPECT_TRUE(test::findText(view.get(), "2 languages on your PATH"));
    const auto rows = rowsOf<RuntimeRow>(view.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->toolTip(), "Manage versions \u00B7 double-click for the full profile");
    EXPECT_EQ(rows[1]->toolTip(), "Full profile");
    EXPECT_EQ(rows[0]->accessibleName(), "Node 1.2.3, nvm");
    // No version number: only the name and the source chip.
    EXPECT_FALSE(test::findText(rows[1], "\u2014"));
    EXPECT_TRUE(test::findText(rows[0], "~/.x/bin/node"));
    // Offered for the runtime whose source is Homebrew, and not for the one that nvm manages.
    // Triggering it only changes the tab.
    EXPECT_TRUE(rows[1]->action("Manage in Homebrew"));
    EXPECT_FALSE(rows[0]->action("Manage in Homebrew"));
    rows[1]->action("Manage in Homebrew")->trigger();
    EXPECT_EQ(view->tab(), ToolsSubTab::homebrew);
}

// A single click and a double click on the same row lead to different sheets, and a double click
// begins with a click. The row therefore holds the first click back until the double click time
// has passed.
TEST_F(ToolsPageTest, AClickWaitsForTheDoubleClickTimeAndADoubleClickOpensOnlyTheProfile) {
    disk.setRuntimes({runtime("node", "nvm", "nvm"), runtime("python", "system", std::nullopt)});
    auto view = page();
    view->show();
    auto rows = rowsOf<RuntimeRow>(view.get());
    ASSERT_EQ(rows.size(), 2u);

    QTest::mouseClick(rows[0], Qt::LeftButton, {}, rows[0]->rect().center());
    // Checked straight after the click: the sheet must not open yet.
    EXPECT_FALSE(view->inspected());
    // The extra 2000 milliseconds are slack for a slow machine. On a timeout the macro leaves the
    // test, so the dereference below is not reached with an empty value.
    QTRY_VERIFY_WITH_TIMEOUT(view->inspected().has_value(), QApplication::styleHints()->mouseDoubleClickInterval() + 2000);
    EXPECT_EQ(*view->inspected(), "nvm");
    ASSERT_TRUE(view->toolchainSheet());
    EXPECT_FALSE(view->profileSheet());
    EXPECT_TRUE(view->toolchainSheet()->findChild<ToolchainDetailView*>()->isVisibleTo(view.get()));
    // Clearing the inspected toolchain closes its sheet, which lets the next part start from a
    // page with no sheet.
    view->inspect(std::nullopt);
    EXPECT_FALSE(view->toolchainSheet());

    // Press, release, then the second press as a double click.
    QTest::mouseClick(rows[0], Qt::LeftButton, {}, rows[0]->rect().center());
    QTest::mouseDClick(rows[0], Qt::LeftButton, {}, rows[0]->rect().center());
    // Waits past the double click time, so that a click still pending would have fired by now.
    // Checking at once would pass even if the double click had failed to cancel it.
    QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() + 100);
    EXPECT_FALSE(view->inspected());
    ASSERT_TRUE(view->profileSheet());
    auto* profile = view->profileSheet()->findChild<ProfileSheet*>();
    EXPECT_TRUE(view->profileSheet() == profile || profile == nullptr);
    EXPECT_TRUE(test::findText(view->profileSheet(), "nvm runtime"));
    EXPECT_TRUE(test::findButton(view->profileSheet(), "Manage versions"));
    // Closed so that the profile awaited below can only come from the click on the second row.
    view->closeProfile();

    // Without a version manager a click opens the profile, whose one action reveals the full path.
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(view->profileSheet() != nullptr, QApplication::styleHints()->mouseDoubleClickInterval() + 2000);
    EXPECT_FALSE(test::findButton(view->profileSheet(), "Manage versions"));
    auto* reveal = test::findButton(view->profileSheet(), "Show in Files");
    ASSERT_TRUE(reveal);
    reveal->click();
    const auto calls = callsAndClear();
    // The record also holds the request made by showing the page, so the reveal is searched for
    // instead of comparing the whole list. The path is the full one, not the shortened form with a
    // tilde.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "disk.revealInFinder /home/dev/.x/bin/python"), calls.end());
}

// The pending toolchain is a request that the page uses up. It moves to the languages tab, opens
// the sheet and empties the value, all before the setter returns, so the same request cannot open
// the sheet twice.
TEST_F(ToolsPageTest, APendingToolchainOpensItsSheetOverRuntimesOnce) {
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    state.setPendingToolchain("pyenv");
    EXPECT_FALSE(state.pendingToolchain());
    EXPECT_EQ(view->tab(), ToolsSubTab::languages);
    EXPECT_EQ(view->inspected(), "pyenv");
    view->inspect(std::nullopt);
    // Setting it to empty is a change as well and must open nothing.
    state.setPendingToolchain(std::nullopt);
    EXPECT_FALSE(view->toolchainSheet());
}

// Capitals sort before small letters by code point, Z being 90 and e 101, so "Zed" comes before
// "eslint". Sections are sorted by manager first, which puts all npm rows ahead of yarn whatever
// order the packages arrived in.
TEST_F(ToolsPageTest, GlobalPackagesAreGroupedByManagerInCodePointOrder) {
    state.setGlobalPackages({package("yarn", "zod"), package("npm", "typescript"), package("npm", "Zed"),
                             package("npm", "eslint", "2.0.0"), package("yarn", "a-tool", "1.0.0")});
    EXPECT_EQ(DesktopToolsView::presentGlobalManagers(state.globalPackages()), (std::vector<std::string>{"npm", "yarn"}));
    // The two lists differ: presentGlobalManagers names only managers that have packages, while
    // globalManagers includes bun, npm, pnpm and yarn in any case and sorts in others it meets,
    // here cargo.
    EXPECT_EQ(DesktopToolsView::globalManagers({package("cargo", "x")}),
              (std::vector<std::string>{"bun", "cargo", "npm", "pnpm", "yarn"}));
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    EXPECT_TRUE(test::findText(view.get(), "5 global CLIs"));
    std::vector<std::string> order;
    for (auto* row : rowsOf<GlobalRow>(view.get())) order.push_back(row->package().id);
    EXPECT_EQ(order, (std::vector<std::string>{"npm:Zed", "npm:eslint", "npm:typescript", "yarn:a-tool", "yarn:zod"}));
    const auto rows = rowsOf<GlobalRow>(view.get());
    // An update only when latest differs from the version.
    EXPECT_TRUE(rows[1]->updatePill());
    EXPECT_TRUE(rows[1]->action("Update"));
    EXPECT_FALSE(rows[3]->updatePill());
    EXPECT_FALSE(rows[3]->action("Update"));
    rows[1]->action("Copy uninstall command")->trigger();
    EXPECT_EQ(callsAndClear().back(), "disk.copyToPasteboard npm rm -g 'eslint'");
    test::click(rows[1]->updatePill());
    EXPECT_EQ(callsAndClear().back(), "upgradeGlobal npm:eslint");
}

// With no services nothing is scanned, so the placeholder changes only through the flag. The
// install field must stay in place while a scan runs and the list is empty.
TEST_F(ToolsPageTest, GlobalPlaceholdersFollowTheScan) {
    auto view = page(false);
    view->show();
    view->setTab(ToolsSubTab::global);
    EXPECT_TRUE(test::findText(view.get(), "0 global CLIs"));
    EXPECT_TRUE(test::findText(view.get(), "No globally-installed CLIs found."));
    disk.setDevScanning(true);
    EXPECT_TRUE(test::findText(view.get(), "Scanning global packages\u2026"));
    EXPECT_TRUE(view->installField());
}

// Two maps can mark a row as busy. One is keyed by package id, "npm:eslint", the other by
// "global:" and the bare name, without the manager.
TEST_F(ToolsPageTest, ARowShowsItsBusyLabelInPlaceOfItsControls) {
    state.setGlobalPackages({package("npm", "eslint", "2.0.0"), package("npm", "prettier")});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    auto rows = rowsOf<GlobalRow>(view.get());
    ASSERT_EQ(rows.size(), 2u);
    state.setGlobalsBusy({{"npm:eslint", "Updating"}});
    // Gives eslint an entry in both maps and prettier in this one only, so the first row tests
    // which map wins and the second tests the fallback.
    state.setBusy({{"global:eslint", "Installing eslint"}, {"global:prettier", "Installing prettier"}});
    // The same rows, updated in place; globalsBusy wins over an install key.
    EXPECT_EQ(rowsOf<GlobalRow>(view.get()), rows);
    EXPECT_EQ(rows[0]->busyLabel(), "Updating");
    EXPECT_EQ(rows[1]->busyLabel(), "Installing prettier");
    EXPECT_FALSE(rows[0]->menu());
    EXPECT_FALSE(rows[0]->updatePill());
    // The row adds the ellipsis when it draws the label; the stored label has none.
    EXPECT_TRUE(test::findText(rows[0], "Updating\u2026"));
    // Once both maps are empty, the menu and the update pill must come back on the same rows.
    state.setGlobalsBusy({});
    state.setBusy({});
    EXPECT_TRUE(rows[0]->menu());
    EXPECT_TRUE(rows[0]->updatePill());
}

// Blank input is refused on both paths, the button and the Return key. The spaces then stay in the
// field, since only an accepted name empties it.
TEST_F(ToolsPageTest, TheInstallFieldTrimsAndEmptiesAndABlankNameInstallsNothing) {
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    callsAndClear();
    QLineEdit* field = view->installField();
    ASSERT_TRUE(field);
    EXPECT_FALSE(view->installButton()->isEnabled());
    QTest::keyClicks(field, "   ");
    EXPECT_FALSE(view->installButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(callsAndClear().empty());
    EXPECT_EQ(field->text(), "   ");
    field->clear();
    // The manager is picked by its text, so the test does not depend on its place in the picker.
    view->managerPicker()->setCurrentIndex(view->managerPicker()->findText("yarn"));
    QTest::keyClicks(field, "  prettier\t");
    EXPECT_TRUE(view->installButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    // Exactly one request is expected, with the spaces around the name gone and the picked manager
    // in front.
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"installGlobal yarn prettier"}));
    EXPECT_TRUE(field->text().isEmpty());
    // Without services the field still empties.
    auto bare = page(false);
    bare->show();
    bare->setTab(ToolsSubTab::global);
    QTest::keyClicks(bare->installField(), "eslint");
    QTest::keyClick(bare->installField(), Qt::Key_Return);
    EXPECT_TRUE(bare->installField()->text().isEmpty());
    EXPECT_TRUE(callsAndClear().empty());
}

// Asking to uninstall sends nothing by itself; the request leaves only when the dialog is
// confirmed. The record is checked before and after Escape to show that neither step sends it.
TEST_F(ToolsPageTest, UninstallAsksFirstAndEscapeCancels) {
    state.setGlobalPackages({package("npm", "eslint")});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    auto rows = rowsOf<GlobalRow>(view.get());
    ASSERT_EQ(rows.size(), 1u);
    callsAndClear();
    rows[0]->action("Uninstall")->trigger();
    ASSERT_TRUE(view->pendingConfirmation());
    EXPECT_TRUE(callsAndClear().empty());
    // The window is made active and the dialog focused first, so that Escape is handled as it
    // would be for a user.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->pendingConfirmation()->setFocus();
    QTest::keyClick(view->pendingConfirmation(), Qt::Key_Escape);
    // Either outcome counts as closed: the page may have let go of the dialog or merely hidden it.
    EXPECT_TRUE(view->pendingConfirmation() == nullptr || view->pendingConfirmation()->isHidden());
    EXPECT_TRUE(callsAndClear().empty());

    // Opens the question a second time, now by calling the page directly, which also shows that a
    // cancelled question does not block a later one.
    view->askUninstallGlobal(rows[0]->package());
    ASSERT_TRUE(view->pendingConfirmation());
    EXPECT_TRUE(test::findText(view.get(), "Uninstall eslint?"));
    EXPECT_TRUE(test::findText(view.get(), "Removes the global npm package eslint from disk \u2014 permanent."));
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"uninstallGlobal npm:eslint"}));
}

// ToolCommands gives no uninstall command for names that are not plain, such as "x;rm -rf ~". This
// is the page's side of that rule: with text and arguments both empty, the row menu and the
// profile must offer neither the action nor a command to copy.
TEST_F(ToolsPageTest, APackageWithoutAnUninstallCommandOffersNone) {
    GlobalPackage odd = package("yarn", "x;rm");
    odd.uninstall.clear();
    odd.uninstallArguments.clear();
    state.setGlobalPackages({odd});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    auto rows = rowsOf<GlobalRow>(view.get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->action("Uninstall"));
    EXPECT_FALSE(rows[0]->action("Copy uninstall command"));
    // The profile is built apart from the row, so it needs its own check; a missing command must
    // remove the row of text as well as the action.
    const ProfileData profile = view->globalProfile(odd);
    for (const auto& action : profile.actions) EXPECT_NE(action.label, "Uninstall");
    for (const auto& row : profile.rows) EXPECT_NE(row.label, "Uninstall");
}

// The page is never shown here, because the profile data is made from the package alone. An empty
// latest counts as unknown, just like none, and "1.0.0" equals the installed version, so only
// "1.1.0" adds the two entries.
TEST_F(ToolsPageTest, TheGlobalProfileListsLatestAndUpdateOnlyWhenNewerIsKnown) {
    auto view = page();
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, false}, {"", false}, {"1.0.0", false}, {"1.1.0", true}};
    for (const auto& [latest, update] : cases) {
        const ProfileData data = view->globalProfile(package("npm", "eslint", latest));
        std::vector<std::string> labels;
        for (const auto& row : data.rows) labels.push_back(row.label);
        std::vector<std::string> actions;
        for (const auto& action : data.actions) actions.push_back(action.label);
        using Texts = std::vector<std::string>;
        // The order is part of the check: Latest stands between Version and Uninstall, and Update
        // comes before Uninstall.
        const Texts expectedLabels = update ? Texts{"Manager", "Version", "Latest", "Uninstall"}
                                            : Texts{"Manager", "Version", "Uninstall"};
        const Texts expectedActions = update ? Texts{"Update", "Uninstall"} : Texts{"Uninstall"};
        EXPECT_EQ(labels, expectedLabels);
        EXPECT_EQ(actions, expectedActions);
        EXPECT_EQ(data.subtitle, "Global npm package");
        // The uninstall row is last with or without an update, so its value can be read from the
        // back.
        EXPECT_EQ(data.rows.back().value, "npm rm -g 'eslint'");
    }
}

}  // namespace
}  // namespace toolsPageTest
}  // namespace vantry
