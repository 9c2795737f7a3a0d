#include "DelegateHarness.h"

#include "app/services/LiveServiceCalls.h"
#include "app/services/VantryMenuCommands.h"
#include "model/services/QuickToolsState.h"
#include "quicktools/services/QuickToolsService.h"
#include "app/views/StatusMenu.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace quickToolsWiringTest {
namespace {

QAction* named(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
    }
    return nullptr;
}

QMenu* keepAwakeMenu(const QMenu& menu) {
    QAction* parent = named(menu, QStringLiteral("Keep Awake"));
    return parent ? parent->menu() : nullptr;
}

// The quick tools service is built once and sits in the container; the menu
// command and the status menu switch Keep Awake through it.
TEST(QuickToolsWiringTest, TheMenuCommandAndTheStatusMenuActThroughTheOneService) {
    test::DelegateHarness harness;
    harness.attachWindows();
    auto& delegate = *harness.delegate;
    QuickToolsService& tools = delegate.quickTools();
    EXPECT_EQ(&delegate.quickTools(), &tools);
    EXPECT_EQ(delegate.services().quickTools, static_cast<QuickToolsServicing*>(&tools));
    QuickToolsState& state = harness.model().quickTools();
    auto& launches = harness.awakeLauncher->launches;

    VantryMenuCommands commands(delegate);
    commands.perform(MenuCommand::keepAwake);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_TRUE(state.awakeEnabled());
    commands.perform(MenuCommand::keepAwake);
    EXPECT_TRUE(*launches[0].ended);
    EXPECT_FALSE(state.awakeEnabled());

    QMenu menu;
    StatusMenu::build(delegate, menu);
    QMenu* awake = keepAwakeMenu(menu);
    ASSERT_TRUE(awake);
    named(*awake, QStringLiteral("One hour"))->trigger();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[1].arguments.back(), "3600");
    EXPECT_EQ(state.awakeConfig().duration, AwakeDuration::hour);
    EXPECT_TRUE(state.awakeUntil().has_value());

    QMenu rebuilt;
    StatusMenu::build(delegate, rebuilt);
    awake = keepAwakeMenu(rebuilt);
    ASSERT_TRUE(awake);
    named(*awake, QStringLiteral("Turn Off"))->trigger();
    EXPECT_TRUE(*launches[1].ended);
    EXPECT_FALSE(state.awakeEnabled());
}

// The quit's step ends the child without a word; the launch's and the
// activation's step read the switches back.
TEST(QuickToolsWiringTest, TheLiveStepsStopKeepAwakeQuietlyAndReadTheSwitchesBack) {
    test::DelegateHarness harness;
    auto& delegate = *harness.delegate;
    QuickToolsState& state = harness.model().quickTools();
    LiveServiceCalls live(delegate);

    state.setAwakeConfig({.system = true, .display = false, .duration = AwakeDuration::hour});
    delegate.setKeepAwake(true);
    ASSERT_EQ(harness.awakeLauncher->launches.size(), 1u);
    live.stopQuickTools();
    EXPECT_TRUE(*harness.awakeLauncher->launches[0].ended);
    harness.awakeLauncher->launches[0].exited();
    EXPECT_TRUE(harness.notifications->posted.empty());
    EXPECT_FALSE(harness.model().toast());

    // No pactl here (every tool is missing): the microphone switch keeps its value.
    state.setMicMuted(true);
    state.setHiddenFilesShown(true);
    live.refreshQuickToolSwitches();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state.hiddenFilesShown(); }, 10'000));
    EXPECT_TRUE(state.micMuted());
    EXPECT_FALSE(harness.model().toast());
}

// Quitting when no quick tool was used makes the service only to stop it.
TEST(QuickToolsWiringTest, AQuitWithNothingUsedStartsNothing) {
    test::DelegateHarness harness;
    LiveServiceCalls live(*harness.delegate);
    live.stopQuickTools();
    EXPECT_TRUE(harness.awakeLauncher->launches.empty());
    EXPECT_FALSE(harness.model().quickTools().awakeEnabled());
    EXPECT_FALSE(harness.model().toast());
}

}  // namespace
}  // namespace quickToolsWiringTest
}  // namespace vantry
