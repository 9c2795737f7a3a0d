// The Tools page driven offscreen: what it loads, the runtime rows' click
// and double click, the global packages' sections, rows, install field,
// busy marks and confirmation, and the toolchain sheet.
#include "developer/RecordingTools.h"
#include "developer/services/ToolsState.h"
#include "developer/views/DesktopDeveloperView.h"
#include "developer/views/BrewInstallPanel.h"
#include "developer/views/ContainersTab.h"
#include "developer/views/DesktopToolsView.h"
#include "developer/views/HomebrewTab.h"
#include "developer/views/SimulatorsTab.h"
#include "developer/views/ToolchainDetailView.h"
#include "developer/views/ToolsRows.h"
#include "disk/services/DiskState.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/InlineConfirm.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MiniChip.h"
#include "ui/views/ProfileSheet.h"
#include "ui/views/RowMenu.h"
#include "ui/views/SegmentBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QStyleHints>
#include <QTest>

namespace vantry {
namespace {

using test::RecordingTools;

template <class Row>
std::vector<Row*> rowsOf(const QWidget* root) {
    std::vector<Row*> rows;
    for (Row* row : root->findChildren<Row*>())
        if (row->isVisibleTo(root->window())) rows.push_back(row);
    return rows;
}

RuntimeInfo runtime(const std::string& id, const std::string& source, std::optional<std::string> manager) {
    RuntimeInfo info;
    info.id = id;
    info.name = id == "node" ? "Node" : id == "python" ? "Python" : "Ruby";
    info.symbol = "hexagon";
    info.version = id == "ruby" ? "\u2014" : "1.2.3";
    info.path = "/home/dev/.x/bin/" + id;
    info.source = source;
    info.managerToolId = std::move(manager);
    return info;
}

GlobalPackage package(const std::string& manager, const std::string& name, std::optional<std::string> latest = {}) {
    GlobalPackage p;
    p.id = manager + ":" + name;
    p.name = name;
    p.manager = manager;
    p.version = "1.0.0";
    p.uninstall = manager + " rm -g '" + name + "'";
    p.uninstallArguments = {manager, "rm", "-g", name};
    p.latest = std::move(latest);
    return p;
}

class ToolsPageTest : public ::testing::Test {
protected:
    ToolsPageTest() {
        test::ensureApp();
        services.disk = &diskService;
        services.tools = &tools;
    }

    std::unique_ptr<DesktopToolsView> page(bool withServices = true) {
        auto view = std::make_unique<DesktopToolsView>(state, disk, "/home/dev");
        if (withServices) KitEnvironment::setOverrides(view.get(), {.reduceMotion = true, .services = &services});
        view->resize(1000, 760);
        return view;
    }

    std::vector<std::string> callsAndClear() {
        std::vector<std::string> all = diskCalls;
        all.insert(all.end(), tools.calls.begin(), tools.calls.end());
        diskCalls.clear();
        tools.calls.clear();
        return all;
    }

    DiskState disk;
    ToolsState state;
    std::vector<std::string> diskCalls;
    test::FakeDiskService diskService{diskCalls};
    RecordingTools tools;
    AppServices services;
};

TEST_F(ToolsPageTest, TheDeveloperPageShowsTheToolsPageWhenItHasTheToolsState) {
    SettingsState settings;
    DesktopDeveloperView developer({&disk, &settings, "/home/dev", &state});
    auto* view = qobject_cast<DesktopToolsView*>(developer.content());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->tab(), ToolsSubTab::languages);
    view->setTab(ToolsSubTab::global);
    developer.setTab(DevSubTab::config);
    developer.setTab(DevSubTab::tools);
    // Made anew: its state starts over.
    EXPECT_EQ(qobject_cast<DesktopToolsView*>(developer.content())->tab(), ToolsSubTab::languages);
}

TEST_F(ToolsPageTest, ComingOnScreenLoadsWhatIsEmptyAndTheRescanFollowsTheTab) {
    auto view = page();
    view->show();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"disk.scanDeveloperTools"}));
    disk.setDevTools({DevToolEntry{"nvm", "Node (nvm)", "shippingbox", "", 1, std::nullopt, "/home/dev/.nvm", "nvm ls"}});
    view->setTab(ToolsSubTab::homebrew);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"refreshBrew"}));
    view->setTab(ToolsSubTab::docker);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"refreshContainers"}));
    state.setContainers({ContainerInstance{"f00", "api", "x", "Up", true, "docker"}});
    view->setTab(ToolsSubTab::languages);
    view->setTab(ToolsSubTab::docker);
    EXPECT_TRUE(callsAndClear().empty());
    const std::pair<ToolsSubTab, std::string> rescans[] = {
        {ToolsSubTab::languages, "disk.scanDeveloperTools"},
        {ToolsSubTab::global, "disk.scanDeveloperTools"},
        {ToolsSubTab::homebrew, "refreshBrew"},
        {ToolsSubTab::docker, "refreshContainers"},
        {ToolsSubTab::simulators, "refreshSimulators"},
    };
    for (const auto& [tab, call] : rescans) {
        view->setTab(tab);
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
    state.setCliChecking(true);
    EXPECT_FALSE(view->checkButton()->isVisible());
    // A Homebrew read running makes the rescan busy on every tab.
    state.setBrewScanning(true);
    EXPECT_TRUE(view->rescanButton()->isScanning());
}

TEST_F(ToolsPageTest, TheSimulatorsTabIsOfferedOnlyWhereXcrunIs) {
    test::TempFolder root;
    test::ScopedSystemRoot scoped(root.path());
    auto tabs = DesktopToolsView::visibleTabs();
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), ToolsSubTab::simulators), 0);
    EXPECT_EQ(tabs.size(), 4u);
    root.write("usr/bin/xcrun");
    tabs = DesktopToolsView::visibleTabs();
    EXPECT_EQ(tabs.back(), ToolsSubTab::simulators);
}

TEST_F(ToolsPageTest, RuntimesShowTheirCountRowsAndPlaceholders) {
    auto view = page(false);
    view->show();
    EXPECT_TRUE(test::findText(view.get(), "0 languages on your PATH"));
    EXPECT_TRUE(test::findText(view.get(), "No language runtimes found on PATH."));
    disk.setDevScanning(true);
    EXPECT_TRUE(test::findText(view.get(), "Detecting runtimes\u2026"));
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
    EXPECT_TRUE(rows[1]->action("Manage in Homebrew"));
    EXPECT_FALSE(rows[0]->action("Manage in Homebrew"));
    rows[1]->action("Manage in Homebrew")->trigger();
    EXPECT_EQ(view->tab(), ToolsSubTab::homebrew);
}

TEST_F(ToolsPageTest, AClickWaitsForTheDoubleClickTimeAndADoubleClickOpensOnlyTheProfile) {
    disk.setRuntimes({runtime("node", "nvm", "nvm"), runtime("python", "system", std::nullopt)});
    auto view = page();
    view->show();
    auto rows = rowsOf<RuntimeRow>(view.get());
    ASSERT_EQ(rows.size(), 2u);

    QTest::mouseClick(rows[0], Qt::LeftButton, {}, rows[0]->rect().center());
    EXPECT_FALSE(view->inspected());
    QTRY_VERIFY_WITH_TIMEOUT(view->inspected().has_value(), QApplication::styleHints()->mouseDoubleClickInterval() + 2000);
    EXPECT_EQ(*view->inspected(), "nvm");
    ASSERT_TRUE(view->toolchainSheet());
    EXPECT_FALSE(view->profileSheet());
    EXPECT_TRUE(view->toolchainSheet()->findChild<ToolchainDetailView*>()->isVisibleTo(view.get()));
    view->inspect(std::nullopt);
    EXPECT_FALSE(view->toolchainSheet());

    // Press, release, then the second press as a double click.
    QTest::mouseClick(rows[0], Qt::LeftButton, {}, rows[0]->rect().center());
    QTest::mouseDClick(rows[0], Qt::LeftButton, {}, rows[0]->rect().center());
    QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() + 100);
    EXPECT_FALSE(view->inspected());
    ASSERT_TRUE(view->profileSheet());
    auto* profile = view->profileSheet()->findChild<ProfileSheet*>();
    EXPECT_TRUE(view->profileSheet() == profile || profile == nullptr);
    EXPECT_TRUE(test::findText(view->profileSheet(), "nvm runtime"));
    EXPECT_TRUE(test::findButton(view->profileSheet(), "Manage versions"));
    view->closeProfile();

    // Without a version manager a click opens the profile, whose one action reveals the full path.
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(view->profileSheet() != nullptr, QApplication::styleHints()->mouseDoubleClickInterval() + 2000);
    EXPECT_FALSE(test::findButton(view->profileSheet(), "Manage versions"));
    auto* reveal = test::findButton(view->profileSheet(), "Show in Files");
    ASSERT_TRUE(reveal);
    reveal->click();
    const auto calls = callsAndClear();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "disk.revealInFinder /home/dev/.x/bin/python"), calls.end());
}

TEST_F(ToolsPageTest, APendingToolchainOpensItsSheetOverRuntimesOnce) {
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    state.setPendingToolchain("pyenv");
    EXPECT_FALSE(state.pendingToolchain());
    EXPECT_EQ(view->tab(), ToolsSubTab::languages);
    EXPECT_EQ(view->inspected(), "pyenv");
    view->inspect(std::nullopt);
    state.setPendingToolchain(std::nullopt);
    EXPECT_FALSE(view->toolchainSheet());
}

TEST_F(ToolsPageTest, GlobalPackagesAreGroupedByManagerInCodePointOrder) {
    state.setGlobalPackages({package("yarn", "zod"), package("npm", "typescript"), package("npm", "Zed"),
                             package("npm", "eslint", "2.0.0"), package("yarn", "a-tool", "1.0.0")});
    EXPECT_EQ(DesktopToolsView::presentGlobalManagers(state.globalPackages()), (std::vector<std::string>{"npm", "yarn"}));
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

TEST_F(ToolsPageTest, ARowShowsItsBusyLabelInPlaceOfItsControls) {
    state.setGlobalPackages({package("npm", "eslint", "2.0.0"), package("npm", "prettier")});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::global);
    auto rows = rowsOf<GlobalRow>(view.get());
    ASSERT_EQ(rows.size(), 2u);
    state.setGlobalsBusy({{"npm:eslint", "Updating"}});
    state.setBusy({{"global:eslint", "Installing eslint"}, {"global:prettier", "Installing prettier"}});
    // The same rows, updated in place; globalsBusy wins over an install key.
    EXPECT_EQ(rowsOf<GlobalRow>(view.get()), rows);
    EXPECT_EQ(rows[0]->busyLabel(), "Updating");
    EXPECT_EQ(rows[1]->busyLabel(), "Installing prettier");
    EXPECT_FALSE(rows[0]->menu());
    EXPECT_FALSE(rows[0]->updatePill());
    EXPECT_TRUE(test::findText(rows[0], "Updating\u2026"));
    state.setGlobalsBusy({});
    state.setBusy({});
    EXPECT_TRUE(rows[0]->menu());
    EXPECT_TRUE(rows[0]->updatePill());
}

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
    view->managerPicker()->setCurrentIndex(view->managerPicker()->findText("yarn"));
    QTest::keyClicks(field, "  prettier\t");
    EXPECT_TRUE(view->installButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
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
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->pendingConfirmation()->setFocus();
    QTest::keyClick(view->pendingConfirmation(), Qt::Key_Escape);
    EXPECT_TRUE(view->pendingConfirmation() == nullptr || view->pendingConfirmation()->isHidden());
    EXPECT_TRUE(callsAndClear().empty());

    view->askUninstallGlobal(rows[0]->package());
    ASSERT_TRUE(view->pendingConfirmation());
    EXPECT_TRUE(test::findText(view.get(), "Uninstall eslint?"));
    EXPECT_TRUE(test::findText(view.get(), "Removes the global npm package eslint from disk \u2014 permanent."));
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"uninstallGlobal npm:eslint"}));
}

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
    const ProfileData profile = view->globalProfile(odd);
    for (const auto& action : profile.actions) EXPECT_NE(action.label, "Uninstall");
    for (const auto& row : profile.rows) EXPECT_NE(row.label, "Uninstall");
}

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
        const Texts expectedLabels = update ? Texts{"Manager", "Version", "Latest", "Uninstall"}
                                            : Texts{"Manager", "Version", "Uninstall"};
        const Texts expectedActions = update ? Texts{"Update", "Uninstall"} : Texts{"Uninstall"};
        EXPECT_EQ(labels, expectedLabels);
        EXPECT_EQ(actions, expectedActions);
        EXPECT_EQ(data.subtitle, "Global npm package");
        EXPECT_EQ(data.rows.back().value, "npm rm -g 'eslint'");
    }
}

class ToolchainDetailTest : public ToolsPageTest {
protected:
    ToolPackage item(const std::string& name, bool reversible, std::string detail = "", double sizeGB = 0) {
        ToolPackage p;
        p.id = "/home/dev/.pyenv/versions/" + name;
        p.name = name;
        p.detail = std::move(detail);
        p.sizeGB = sizeGB;
        p.path = p.id;
        p.reversible = reversible;
        if (!reversible) {
            p.upgradeCommand = "brew upgrade '" + name + "'";
            p.upgradeArguments = {"brew", "upgrade", name};
        }
        return p;
    }
    std::unique_ptr<ToolchainDetailView> detail(const std::string& toolId) {
        auto view = std::make_unique<ToolchainDetailView>(state, disk, toolId, "/home/dev");
        KitEnvironment::setOverrides(view.get(), {.reduceMotion = true, .services = &services});
        view->resize(480, 700);
        return view;
    }
};

TEST_F(ToolchainDetailTest, ShowingItListsTheToolchainOnlyOnce) {
    auto view = detail("pyenv");
    view->show();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"loadToolPackages pyenv"}));
    state.setToolPackagesLoading(true);
    EXPECT_TRUE(test::findText(view.get(), "Listing\u2026"));
    state.changeToolPackages([](auto& map) { map["pyenv"] = {}; });
    state.setToolPackagesLoading(false);
    EXPECT_TRUE(test::findText(view.get(), "Nothing to list here. Use Show in Files above to inspect it."));
    auto again = detail("pyenv");
    again->show();
    EXPECT_TRUE(callsAndClear().empty());
}

TEST_F(ToolchainDetailTest, RowsShowSizesMarksAndTheMenuTheItemAllows) {
    ToolPackage outdatedNoUpgrade = item("3.10.0", true);
    outdatedNoUpgrade.outdated = true;
    ToolPackage brew = item("wget", false, "1.24", 0.005);
    ToolPackage brewOutdated = item("jq", false, "1.7", 0.01);
    brewOutdated.outdated = true;
    state.changeToolPackages([&](auto& map) {
        map["pyenv"] = {item("3.12.2", true, "in use", 0.5), outdatedNoUpgrade, brew, brewOutdated};
    });
    auto view = detail("pyenv");
    view->show();
    EXPECT_TRUE(test::findText(view.get(), "4 items"));
    auto rows = rowsOf<ToolPackageRow>(view.get());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[0]->action("Remove"));
    EXPECT_TRUE(rows[0]->action("Delete permanently"));
    EXPECT_FALSE(rows[0]->action("Update"));
    EXPECT_FALSE(rows[1]->updatePill());
    EXPECT_FALSE(rows[2]->action("Remove"));
    EXPECT_TRUE(rows[2]->action("Uninstall\u2026"));
    EXPECT_TRUE(rows[2]->action("Update"));
    EXPECT_FALSE(rows[2]->updatePill());
    EXPECT_TRUE(rows[3]->updatePill());
    EXPECT_FALSE(test::findText(rows[2], "0.005 GB"));
    bool outdatedChip = false;
    for (auto* chip : rows[1]->findChildren<MiniChip*>()) outdatedChip |= chip->content() == "outdated";
    EXPECT_TRUE(outdatedChip);

    rows[0]->action("Remove")->trigger();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"removeToolPackage /home/dev/.pyenv/versions/3.12.2"}));
    // The destructive item asks inline; confirming removes for good.
    rows[2]->action("Uninstall\u2026")->trigger();
    EXPECT_EQ(view->confirmingRemove(), rows[2]->package().id);
    auto confirming = rowsOf<ToolPackageRow>(view.get());
    ASSERT_TRUE(confirming[2]->confirm());
    EXPECT_TRUE(test::findText(confirming[2], "Remove wget? Reinstallable."));
    confirming[2]->confirm()->confirmButton()->click();
    EXPECT_FALSE(view->confirmingRemove());
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"removeToolPackage permanent /home/dev/.pyenv/versions/wget"}));

    state.setPkgBusy({{rows[3]->package().id, "Updating"}});
    auto busy = rowsOf<ToolPackageRow>(view.get());
    EXPECT_FALSE(busy[3]->updatePill());
    EXPECT_FALSE(busy[3]->menu()->isEnabled());
    EXPECT_TRUE(test::findText(busy[3], "Updating\u2026"));
}

TEST_F(ToolchainDetailTest, TheInstallFieldInstallsTheTrimmedVersionAndNothingWhileOneRuns) {
    EXPECT_EQ(ToolchainDetailView::installPrompt("nvm"), "Install a Node version (e.g. 22 or 20.11.0)\u2026");
    EXPECT_FALSE(ToolchainDetailView::installPrompt("conda"));
    auto conda = detail("conda");
    EXPECT_FALSE(conda->installField());

    auto view = detail("nvm");
    view->show();
    callsAndClear();
    QLineEdit* field = view->installField();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "  ");
    EXPECT_FALSE(view->installButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "  ");
    field->clear();
    QTest::keyClicks(field, " 20.11.0 ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"installVersion nvm 20.11.0"}));
    EXPECT_TRUE(field->text().isEmpty());

    state.setBusy({{"ver:nvm", "Installing 20.11.0"}});
    EXPECT_FALSE(view->installButton()->isVisible());
    EXPECT_TRUE(test::findText(view.get(), "Installing 20.11.0\u2026"));
    QTest::keyClicks(field, "22");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(callsAndClear().empty());
    EXPECT_EQ(field->text(), "22");
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

TEST_F(ToolsPageTest, TheDockerTabSaysWhichRuntimeAnsweredAndWhatItHolds) {
    struct Case {
        const char* what;
        bool available;
        bool running;
        std::string cli;
        bool scanning;
        bool images;
        QString summary;
        QString note;
        bool prune;
    };
    const Case cases[] = {
        {"nothing", false, false, "", false, false, "no runtime",
         "No container runtime found. Vantry supports Docker and Podman.", false},
        {"checking", false, false, "", true, false, "no runtime", "Checking containers\u2026", false},
        {"docker stopped", true, false, "docker", false, false, "Docker stopped",
         "Docker is installed but its daemon isn't running \u2014 start it (`systemctl start docker`), then rescan.", false},
        {"running, empty", true, true, "docker", false, false, "Docker running", "No images or containers.", false},
        {"podman with images", true, true, "podman", false, true, "Podman running", "", true},
    };
    for (const auto& c : cases) {
        ToolsState tools;
        tools.setDockerAvailable(c.available);
        tools.setDockerRunning(c.running);
        tools.setContainerCli(c.cli);
        tools.setDockerScanning(c.scanning);
        if (c.images) tools.setContainerImages({ContainerImage{"abc", "nginx:latest", "1GB", "2 weeks ago", c.cli}});
        EXPECT_EQ(ContainersTab::runtimeSummary(tools), c.summary) << c.what;
        DesktopToolsView view(tools, disk, "/home/dev");
        view.resize(1000, 700);
        view.setTab(ToolsSubTab::docker);
        view.show();
        if (!c.note.isEmpty()) {
            const auto texts = test::shownTexts(&view);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(c.note.left(30)); }))
                << c.what;
        }
        EXPECT_EQ(view.findChild<QWidget*>("prune") != nullptr, c.prune) << c.what;
    }
}

TEST_F(ToolsPageTest, ContainerRowsActOrAskAndShowTheirBusyLabel) {
    state.setDockerAvailable(true);
    state.setDockerRunning(true);
    state.setContainerCli("docker");
    state.setContainerImages({ContainerImage{"sha256:abc", "nginx:latest", "1GB", "", "docker"}});
    state.setContainers({ContainerInstance{"f00", "api", "nginx", "Up 2 hours", true, "docker"},
                         ContainerInstance{"b4r", "db", "pg", "Exited", false, "docker"}});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::docker);
    callsAndClear();
    auto containers = rowsOf<ContainerRow>(view.get());
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(static_cast<QAbstractButton*>(containers[0]->toggle())->text(), "Stop");
    EXPECT_EQ(static_cast<QAbstractButton*>(containers[1]->toggle())->text(), "Start");
    test::click(containers[1]->toggle());
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"toggleContainer b4r"}));
    auto images = rowsOf<ImageRow>(view.get());
    ASSERT_EQ(images.size(), 1u);
    images[0]->menu()->rowMenu()->actions().at(0)->trigger();
    ASSERT_TRUE(view->pendingConfirmation());
    EXPECT_TRUE(test::findText(view.get(), "Remove image nginx:latest?"));
    EXPECT_TRUE(callsAndClear().empty());
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"removeImage sha256:abc"}));

    state.setBusy({{"f00", "Stopping api"}});
    containers = rowsOf<ContainerRow>(view.get());
    EXPECT_FALSE(containers[0]->toggle());
    EXPECT_FALSE(containers[0]->menu());
    EXPECT_TRUE(test::findText(containers[0], "Stopping api\u2026"));

    auto* prune = view->findChild<QAbstractButton*>("prune");
    ASSERT_TRUE(prune);
    prune->click();
    EXPECT_TRUE(test::findText(view.get(), "Prune unused Docker data?"));
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"pruneDocker"}));
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

TEST_F(ToolsPageTest, TheSimulatorsTabGroupsByRuntimeWarnsOfUnavailableOnesAndAsksBeforeDeleting) {
    state.setSimRuntimes({SimRuntime{"r17", "iOS 17.2", "17.2", true}});
    state.setSimSizeGB(0.04);
    state.setSimDevices({SimDevice{"u1", "iPhone 15", "iOS 17.2", "Booted", true},
                         SimDevice{"u2", "Apple Vision Pro", "iOS 17.2", "Shutdown", true},
                         SimDevice{"u3", "iPad", "iOS 16.0", "Shutdown", false}});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::simulators);
    callsAndClear();
    EXPECT_TRUE(test::findText(view.get(), "3 devices \u00B7 1 runtimes"));
    state.setSimSizeGB(0.05);
    EXPECT_FALSE(test::findText(view.get(), "3 devices \u00B7 1 runtimes"));
    std::vector<std::string> order;
    for (auto* row : rowsOf<SimulatorRow>(view.get())) order.push_back(row->device().name);
    // Groups by runtime text, names in plain order inside each.
    EXPECT_EQ(order, (std::vector<std::string>{"iPad", "Apple Vision Pro", "iPhone 15"}));
    EXPECT_TRUE(test::findText(view.get(), "iOS 17.2 \u00B7 2"));
    auto* removeAll = view->findChild<QAbstractButton*>("deleteUnavailable");
    ASSERT_TRUE(removeAll);
    removeAll->click();
    EXPECT_TRUE(test::findText(view.get(), "Delete 1 unavailable simulator?"));
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"deleteUnavailableSimulators"}));
    auto rows = rowsOf<SimulatorRow>(view.get());
    rows[2]->menu()->rowMenu()->actions().at(1)->trigger();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"disk.copyToPasteboard u1"}));
    rows[2]->menu()->rowMenu()->actions().at(0)->trigger();
    EXPECT_TRUE(test::findText(view.get(), "Delete simulator iPhone 15?"));
    view->pendingConfirmation()->cancel();
    EXPECT_TRUE(callsAndClear().empty());

    state.setSimDevices({SimDevice{"u1", "iPhone 15", "iOS 17.2", "Booted", true}});
    for (auto* button : view->findChildren<QAbstractButton*>("deleteUnavailable"))
        EXPECT_FALSE(button->isVisibleTo(view.get()));
    state.setSimDevices({});
    state.setSimScanning(true);
    EXPECT_TRUE(test::findText(view.get(), "Reading simulators\u2026"));
}

}  // namespace
}  // namespace vantry

namespace vantry {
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
    state.setBrewInstalled(false);
    EXPECT_TRUE(test::findText(view.get(), "Homebrew isn't installed."));
    state.setBrewScanning(true);
    EXPECT_TRUE(test::findText(view.get(), "Reading formulae & casks\u2026"));
}

}  // namespace
}  // namespace vantry

namespace vantry {
namespace {

TEST_F(ToolsPageTest, TheInstallSheetSendsTheSearch350msAfterTheLastEditAndDropsRepeats) {
    state.setBrewItems({brew("wget", false, true), brew("jq", false, false)});
    auto view = page();
    view->show();
    view->setTab(ToolsSubTab::homebrew);
    view->showInstall(true);
    ASSERT_TRUE(view->installSheet());
    auto* panel = view->installSheet()->findChild<BrewInstallPanel*>();
    ASSERT_TRUE(panel);
    callsAndClear();
    QTest::keyClicks(panel->field(), "wg");
    QTest::keyClicks(panel->field(), "et");
    QTest::qWait(150);
    EXPECT_TRUE(callsAndClear().empty());
    QTRY_COMPARE_WITH_TIMEOUT(callsAndClear(), (std::vector<std::string>{"searchBrew wget"}), 2000);
    // The same text again, after an edit that restores it, is not sent twice.
    QTest::keyClick(panel->field(), Qt::Key_Backspace);
    QTest::keyClicks(panel->field(), "t");
    QTest::qWait(500);
    EXPECT_TRUE(callsAndClear().empty());
    // Under two characters the results are emptied without a search.
    state.setBrewSearchResults({"x"});
    panel->field()->clear();
    QTest::keyClicks(panel->field(), "w");
    QTest::qWait(500);
    EXPECT_TRUE(callsAndClear().empty());
    EXPECT_TRUE(state.brewSearchResults().empty());
    EXPECT_FALSE(panel->searchButton()->isEnabled());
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
    QTest::keyClick(panel->field(), Qt::Key_Return);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"searchBrew w"}));
}

}  // namespace
}  // namespace vantry
