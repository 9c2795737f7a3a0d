/*
 * Checks the toolchain detail view and the Docker tab in both directions. Going in, a test writes
 * to a tools state and reads the rows, texts and buttons that result. Coming out, it triggers menu
 * items, clicks or keys and compares the recorded calls, such as "removeImage sha256:abc". Reading
 * those calls also clears them, so each comparison covers only what happened since the one before,
 * and a test drops the calls made by showing a view before it acts.
 */
#include "ToolsPageFixture.h"

namespace vantry {
namespace toolsTabsTest {
namespace {

using test::RecordingTools;

// Adds to the page fixture what is needed to test the detail view by itself, without the page
// around it.
class ToolchainDetailTest : public ToolsPageTest {
protected:
    // A reversible item gets no upgrade at all, while any other gets a brew upgrade in two forms:
    // one string with the name quoted for a shell, and one split into arguments. The id doubles as
    // the path and is what the recorded remove calls show.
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
    // The overrides go in before the view is shown, so that its actions reach the fixture's
    // recorded services and motion is reduced. Showing it is left to the caller, since that is
    // what starts the listing.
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
    // Stores an empty list under the key, which differs from having no key: the toolchain now
    // counts as listed. The view says there is nothing to list, and a second view on the same
    // state does not ask again.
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
        // Row 0 is reversible and up to date, row 1 is outdated but has no upgrade, row 2 can be
        // upgraded but is not outdated, and row 3 is both. The checks below rely on this order.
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
    // The pill needs an outdated item that also has an upgrade, so of the four only row 3 shows
    // it. Row 2 still offers Update in its menu, which depends on the upgrade alone.
    EXPECT_FALSE(rows[1]->updatePill());
    EXPECT_FALSE(rows[2]->action("Remove"));
    EXPECT_TRUE(rows[2]->action("Uninstall\u2026"));
    EXPECT_TRUE(rows[2]->action("Update"));
    EXPECT_FALSE(rows[2]->updatePill());
    EXPECT_TRUE(rows[3]->updatePill());
    // A size this small must not appear in its raw form. The check says nothing about what is
    // shown in its place.
    EXPECT_FALSE(test::findText(rows[2], "0.005 GB"));
    bool outdatedChip = false;
    for (auto* chip : rows[1]->findChildren<MiniChip*>()) outdatedChip |= chip->content() == "outdated";
    EXPECT_TRUE(outdatedChip);

    // Remove on a reversible item acts at once, without asking, and the recorded call lacks the
    // word "permanent" that the confirmed uninstall below carries.
    rows[0]->action("Remove")->trigger();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"removeToolPackage /home/dev/.pyenv/versions/3.12.2"}));
    // The destructive item asks inline; confirming removes for good.
    rows[2]->action("Uninstall\u2026")->trigger();
    EXPECT_EQ(view->confirmingRemove(), rows[2]->package().id);
    // Rows are looked up again after the change, since the question belongs to the row as it is
    // now shown.
    auto confirming = rowsOf<ToolPackageRow>(view.get());
    ASSERT_TRUE(confirming[2]->confirm());
    EXPECT_TRUE(test::findText(confirming[2], "Remove wget? Reinstallable."));
    confirming[2]->confirm()->confirmButton()->click();
    EXPECT_FALSE(view->confirmingRemove());
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"removeToolPackage permanent /home/dev/.pyenv/versions/wget"}));

    // The busy map is keyed by the package id. The label is stored without its ellipsis, which the
    // row adds, and the menu stays in place but is disabled.
    state.setPkgBusy({{rows[3]->package().id, "Updating"}});
    auto busy = rowsOf<ToolPackageRow>(view.get());
    EXPECT_FALSE(busy[3]->updatePill());
    EXPECT_FALSE(busy[3]->menu()->isEnabled());
    EXPECT_TRUE(test::findText(busy[3], "Updating\u2026"));
}

TEST_F(ToolchainDetailTest, TheInstallFieldInstallsTheTrimmedVersionAndNothingWhileOneRuns) {
    EXPECT_EQ(ToolchainDetailView::installPrompt("nvm"), "Install a Node version (e.g. 22 or 20.11.0)\u2026");
    // No prompt means that versions cannot be installed here, and the view then has no field at
    // all, as the next check shows for conda.
    EXPECT_FALSE(ToolchainDetailView::installPrompt("conda"));
    auto conda = detail("conda");
    EXPECT_FALSE(conda->installField());

    auto view = detail("nvm");
    view->show();
    // Showing the view asks for the toolchain's list; that call is dropped so that only installs
    // are compared below.
    callsAndClear();
    QLineEdit* field = view->installField();
    ASSERT_TRUE(field);
    // Spaces alone trim to nothing: the button stays disabled, and Return neither installs nor
    // clears the field.
    QTest::keyClicks(field, "  ");
    EXPECT_FALSE(view->installButton()->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "  ");
    // The two spaces are still in the field, and typing would add to them.
    field->clear();
    QTest::keyClicks(field, " 20.11.0 ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"installVersion nvm 20.11.0"}));
    EXPECT_TRUE(field->text().isEmpty());

    // A version install is tracked under "ver:" plus the toolchain id, unlike packages, which use
    // their own id.
    state.setBusy({{"ver:nvm", "Installing 20.11.0"}});
    EXPECT_FALSE(view->installButton()->isVisible());
    EXPECT_TRUE(test::findText(view.get(), "Installing 20.11.0\u2026"));
    QTest::keyClicks(field, "22");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(callsAndClear().empty());
    // Return while an install runs is ignored and the typed version is kept, so it can be sent
    // once the install is done.
    EXPECT_EQ(field->text(), "22");
}

}  // namespace
}  // namespace toolsTabsTest
}  // namespace vantry

namespace vantry {
namespace toolsTabsTest {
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
    // With no runtime available, the scanning flag decides between "none found" and "checking".
    // Once one is available, the running flag picks the summary, and the name in it follows the
    // command-line tool: "podman" gives "Podman running".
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
        // A state of its own for each case, used in place of the fixture's, so that nothing set
        // for one case carries over to the next.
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
        // The last case has images, so there is no note to look for and only its summary and prune
        // button are checked. For the others only the first 30 characters are compared, for
        // example "Docker is installed but its da"; a change later in the sentence goes unnoticed.
        if (!c.note.isEmpty()) {
            const auto texts = test::shownTexts(&view);
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(c.note.left(30)); }))
                << c.what;
        }
        // The button has to be absent, not just hidden, when there is nothing to prune.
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
    // Takes the first action by position, so an action placed ahead of the removal in this menu
    // would break the test.
    images[0]->menu()->rowMenu()->actions().at(0)->trigger();
    ASSERT_TRUE(view->pendingConfirmation());
    EXPECT_TRUE(test::findText(view.get(), "Remove image nginx:latest?"));
    // Asking alone must not send anything. The call is recorded only after confirm below.
    EXPECT_TRUE(callsAndClear().empty());
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"removeImage sha256:abc"}));

    // Keyed by the container's id. A busy container row loses both its toggle and its menu, where
    // a busy package row keeps its menu and disables it.
    state.setBusy({{"f00", "Stopping api"}});
    containers = rowsOf<ContainerRow>(view.get());
    EXPECT_FALSE(containers[0]->toggle());
    EXPECT_FALSE(containers[0]->menu());
    EXPECT_TRUE(test::findText(containers[0], "Stopping api\u2026"));

    // Found by object name, as in the test above. The container is still busy at this point, and
    // that does not hold pruning back.
    auto* prune = view->findChild<QAbstractButton*>("prune");
    ASSERT_TRUE(prune);
    prune->click();
    EXPECT_TRUE(test::findText(view.get(), "Prune unused Docker data?"));
    view->pendingConfirmation()->confirm();
    EXPECT_EQ(callsAndClear(), (std::vector<std::string>{"pruneDocker"}));
}

}  // namespace
}  // namespace toolsTabsTest
}  // namespace vantry
