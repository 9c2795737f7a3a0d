#include "DelegateHarness.h"

#include "app/services/VantryMenuCommands.h"
#include "app/views/AppMenuBar.h"
#include "disk/services/DiskScanState.h"
#include "model/AppDefaults.h"
#include "model/services/MemoryState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "overview/services/OverviewCardsState.h"

#include "ui/views/WindowUndo.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

namespace vantry {
namespace menuCommandsTest {
namespace {

struct MenuCommandsTest : ::testing::Test {
    MenuCommandsTest() {
        harness.attachWindows();
        harness.callLog.clear();
    }
    test::DelegateHarness harness;
    VantryMenuCommands commands{*harness.delegate};
};

TEST_F(MenuCommandsTest, EnablingFollowsTheModel) {
    auto& model = harness.model();
    QSignalSpy changed(&commands, &VantryMenuCommands::changed);
    EXPECT_FALSE(commands.isEnabled(MenuCommand::reviewSelectedFiles));
    model.diskScan().setSelection({{}, {"caches"}});
    EXPECT_TRUE(commands.isEnabled(MenuCommand::reviewSelectedFiles));

    EXPECT_FALSE(commands.isEnabled(MenuCommand::back));
    EXPECT_FALSE(commands.isEnabled(MenuCommand::forward));
    model.navigate(DesktopSection::clean);
    EXPECT_TRUE(commands.isEnabled(MenuCommand::back));
    model.goBack();
    EXPECT_TRUE(commands.isEnabled(MenuCommand::forward));

    EXPECT_TRUE(commands.isEnabled(MenuCommand::arrangeOverviewCards));
    model.overviewCards().setEditing(true);
    EXPECT_FALSE(commands.isEnabled(MenuCommand::arrangeOverviewCards));

    EXPECT_EQ(commands.isChecked(MenuCommand::keepAwake), false);
    model.quickTools().setAwakeEnabled(true);
    EXPECT_EQ(commands.isChecked(MenuCommand::keepAwake), true);
    EXPECT_FALSE(commands.isChecked(MenuCommand::refresh));
    EXPECT_GE(changed.count(), 5);
}

// The press looks for itself: with an offer published or none yet (a server
// started since the last deep look), it frees through the memory service,
// which answers what it ended or that nothing safe was found.
TEST_F(MenuCommandsTest, FreeUpMemoryAlwaysLooksAtThePressAndBringsTheWindow) {
    auto& model = harness.model();
    struct Case {
        const char* name;
        std::vector<int> offered;
        double gb;
    };
    int windows = 0;
    for (const Case& c : {Case{"an offer published", {42}, 0.1}, Case{"too little offered", {42}, 0.09},
                          Case{"no deep look yet", {}, 0}}) {
        harness.callLog.clear();
        Snapshot reading;
        reading.safeReclaimGB = c.gb;
        reading.safeReclaimPids = c.offered;
        model.memory().setSnapshot(reading);
        commands.perform(MenuCommand::freeUpMemory);
        ASSERT_FALSE(harness.callLog.empty()) << c.name;
        EXPECT_EQ(harness.callLog.back(), "memory.freeUpMemory") << c.name;
        EXPECT_EQ(std::ranges::count(harness.callLog, "memory.freeUpMemory"), 1) << c.name;
        EXPECT_FALSE(model.toast()) << c.name;
        EXPECT_EQ(harness.application.count("window dashboard"), static_cast<std::size_t>(++windows)) << c.name;
    }
}

TEST_F(MenuCommandsTest, EachCommandActsThroughTheDelegate) {
    auto& model = harness.model();
    commands.perform(MenuCommand::refresh);
    EXPECT_EQ(harness.callLog, (std::vector<std::string>{"memory.refresh", "monitoring.vitalsTick",
                                                         "monitoring.scanProcesses(userInteractive)"}));
    harness.callLog.clear();
    commands.perform(MenuCommand::checkForUpdates);
    EXPECT_EQ(harness.callLog, std::vector<std::string>{"updates.checkForUpdates"});

    commands.perform(MenuCommand::settings);
    EXPECT_TRUE(model.showSettings());
    commands.perform(MenuCommand::about);
    EXPECT_TRUE(model.showAbout());
    harness.application.log.clear();
    commands.perform(MenuCommand::batterySaver);
    EXPECT_TRUE(model.showBatterySaver());
    EXPECT_EQ(harness.application.count("window dashboard"), 1u);

    harness.callLog.clear();
    model.setDesktopSection(DesktopSection::clean);
    commands.perform(MenuCommand::scanDisk);
    EXPECT_EQ(model.desktopSection(), DesktopSection::disk);
    EXPECT_EQ(harness.callLog.back(), "disk.scanCategories");

    DiskSelection selection;
    selection.paths = {"/tmp/a"};
    model.diskScan().setSelection(selection);
    model.setDesktopSection(DesktopSection::clean);
    commands.perform(MenuCommand::reviewSelectedFiles);
    EXPECT_EQ(model.desktopSection(), DesktopSection::disk);
    EXPECT_EQ(harness.callLog.back(), "disk.deselectPathsWithoutVerdict");

    model.setDesktopSection(DesktopSection::clean);
    commands.perform(MenuCommand::arrangeOverviewCards);
    EXPECT_EQ(model.desktopSection(), DesktopSection::dashboard);
    EXPECT_TRUE(model.overviewCards().editing());

    commands.perform(MenuCommand::back);
    EXPECT_EQ(model.desktopSection(), DesktopSection::clean);

    commands.go(DesktopSection::leftovers);
    EXPECT_EQ(model.desktopSection(), DesktopSection::leftovers);

    harness.application.log.clear();
    commands.perform(MenuCommand::help);
    EXPECT_EQ(harness.application.log, std::vector<std::string>{"open https://dunmarrow.com/help"});
    commands.perform(MenuCommand::quit);
    EXPECT_EQ(harness.application.quits, 1);
}

// Edit follows the application menu and holds only the front window's Undo,
// named after what it takes back.
TEST_F(MenuCommandsTest, EditUndoActsOnTheFrontWindowsStack) {
    QWidget window;
    AppMenuBar bar(commands, &window);
    const QList<QAction*> menus = bar.actions();
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus[0]->menu()->title(), QStringLiteral("Vantry"));
    EXPECT_EQ(menus[1]->menu()->title(), QStringLiteral("Edit"));
    ASSERT_EQ(menus[1]->menu()->actions().size(), 1);
    QAction* undo = bar.undoAction();
    EXPECT_EQ(menus[1]->menu()->actions().front(), undo);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));

    QUndoStack* stack = WindowUndo::stack(&window);
    stack->setActive(true);
    EXPECT_FALSE(undo->isEnabled());
    int undone = 0;
    struct Command : QUndoCommand {
        explicit Command(int& count) : count_(count) { setText(QStringLiteral("Keep File")); }
        void undo() override { ++count_; }
        int& count_;
    };
    stack->push(new Command(undone));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Keep File"));
    undo->trigger();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(WindowUndo::stack(&window), stack);
}

TEST_F(MenuCommandsTest, TheMenuBarCarriesTheShortcutsAndFollowsTheFlags) {
    AppMenuBar bar(commands);
    EXPECT_EQ(bar.action(MenuCommand::settings)->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_EQ(bar.action(MenuCommand::statusWindow)->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    EXPECT_EQ(bar.action(MenuCommand::keepAwake)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+A")));
    EXPECT_TRUE(bar.action(MenuCommand::keepAwake)->isCheckable());
    EXPECT_FALSE(bar.action(MenuCommand::back)->isEnabled());

    auto pages = [&] {
        QStringList titles;
        bool afterSeparator = false;
        for (QAction* action : bar.goMenu()->actions()) {
            if (action->isSeparator()) afterSeparator = true;
            else if (afterSeparator) titles << action->text() + "|" + action->shortcut().toString();
        }
        return titles;
    };
    auto plain = pages();
    ASSERT_EQ(plain.size(), 14);
    EXPECT_EQ(plain.front(), QStringLiteral("Overview|Ctrl+1"));
    EXPECT_EQ(plain[9], QStringLiteral("Checkup|"));

    harness.model().settings().setFeatures({FeatureFlag::network});
    auto flagged = pages();
    ASSERT_EQ(flagged.size(), 15);
    EXPECT_EQ(flagged[11], QStringLiteral("Network|"));

    harness.model().navigate(DesktopSection::clean);
    EXPECT_TRUE(bar.action(MenuCommand::back)->isEnabled());
    bar.goMenu()->actions().back()->trigger();  // the last page
    EXPECT_EQ(harness.model().desktopSection(), DesktopSection::toolbox);
}

}  // namespace
}  // namespace menuCommandsTest
}  // namespace vantry
