/*
 * Drives a VantryModel through its public calls and checks what it reports afterwards. Navigation
 * is read from the page shown and the back and forward stacks, while signal spies count the
 * changes, so that a call which alters nothing has to stay silent. The menu state and disk grant
 * are derived from smaller state objects, which the tests write to before asking the model. The
 * settings test uses the shared defaults store, which outlives a model and is emptied before and
 * after.
 */
#include "app/services/VantryModel.h"

#include "model/AppDefaults.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "model/services/MemoryState.h"
#include "system/services/VitalsState.h"
#include "overview/services/OverviewCardsState.h"
#include "app/services/AutopilotState.h"
#include "app/services/PermissionsState.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace vantryModelTest {
namespace {

using enum DesktopSection;

struct ModelTest : ::testing::Test {
    ModelTest() { test::ensureApp(); }
    VantryModel model;
};

TEST_F(ModelTest, NavigatingRecordsHistoryBoundedTo32) {
    const std::array pages{clean, disk, apps, updates};
    // Neighbouring entries differ, also across the wrap from updates to clean, so each of the 40
    // calls is a real move and leaves one page behind. The first eight departures, the starting
    // dashboard among them, fall off the old end.
    for (int step = 0; step < 40; ++step) model.navigate(pages[static_cast<std::size_t>(step) % pages.size()]);
    ASSERT_EQ(model.backStack().size(), 32u);
    // The 32 most recently left pages, oldest first: steps 8..39 left the
    // page of the step before them.
    EXPECT_EQ(model.backStack().front(), pages[7 % pages.size()]);
    // 38 % 4 is 2, so the newest entry is apps; the oldest, 7 % 4 = 3, is updates. The visit made
    // at step 39 is still on show and so not recorded yet.
    EXPECT_EQ(model.backStack().back(), pages[38 % pages.size()]);
    EXPECT_TRUE(model.forwardStack().empty());
}

TEST_F(ModelTest, BackAndForwardMoveBetweenTheStacks) {
    model.navigate(clean);
    model.navigate(disk);
    model.goBack();
    EXPECT_EQ(model.desktopSection(), clean);
    EXPECT_EQ(model.forwardStack(), std::vector<DesktopSection>{disk});
    QSignalSpy navigation(&model, &VantryModel::navigationChanged);
    model.navigate(clean);  // the page shown: nothing changes, the forward stack stays
    EXPECT_EQ(model.forwardStack(), std::vector<DesktopSection>{disk});
    EXPECT_EQ(navigation.count(), 0);
    model.goForward();
    EXPECT_EQ(model.desktopSection(), disk);
    EXPECT_EQ(model.backStack(), (std::vector<DesktopSection>{dashboard, clean}));
    model.goBack();
    model.navigate(apps);  // a new page drops what lay ahead
    EXPECT_TRUE(model.forwardStack().empty());
    model.goForward();
    EXPECT_EQ(model.desktopSection(), apps);
}

TEST_F(ModelTest, BackOnAnEmptyStackChangesNothing) {
    QSignalSpy navigation(&model, &VantryModel::navigationChanged);
    model.goBack();
    model.goForward();
    EXPECT_EQ(model.desktopSection(), dashboard);
    EXPECT_EQ(navigation.count(), 0);
}

TEST_F(ModelTest, PruningLeavesAHiddenPageWithoutRecordingTheMove) {
    model.settings().setFeatures({FeatureFlag::developer, FeatureFlag::network});
    model.navigate(developer);
    model.navigate(network);
    model.navigate(clean);
    model.goBack();  // on network, forward holds clean
    model.navigate(developer);
    model.settings().setFeatures({FeatureFlag::network});
    // Back holds dashboard, developer, network at this point. Pruning moves off developer without
    // adding it, and takes the older developer entry out as well, so going back cannot land on a
    // page whose flag is off.
    model.pruneHiddenSections();
    EXPECT_EQ(model.desktopSection(), dashboard);
    EXPECT_EQ(model.backStack(), (std::vector<DesktopSection>{dashboard, network}));
    EXPECT_TRUE(model.forwardStack().empty());
}

TEST_F(ModelTest, ObservedFieldsNotifyOnlyOnAChange) {
    QSignalSpy sheets(&model, &VantryModel::sheetsChanged);
    model.setShowSettings(true);
    model.setShowSettings(true);
    EXPECT_EQ(sheets.count(), 1);
    QSignalSpy navigation(&model, &VantryModel::navigationChanged);
    model.setDesktopSection(clean);
    model.setDesktopSection(clean);
    EXPECT_EQ(navigation.count(), 1);
    EXPECT_TRUE(model.backStack().empty());  // set directly: no history
}

TEST_F(ModelTest, AToastClearsAfterItsLifetimeUnlessReplaced) {
    model.toastLifetime = std::chrono::milliseconds(300);
    model.showToast("Paused", ToastStyle::info, "hourglass");
    QTest::qWait(150);
    // Looks the same, is another toast: the first one's clear must leave it.
    model.showToast("Paused", ToastStyle::info, "hourglass");
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    // Waiting runs the event loop, which the clearing needs. The second toast is due about 300 ms
    // after the timer starts, so the bound of 250 leaves some slack and still lies well past the
    // first toast's end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.toast(); }, 10'000));
    EXPECT_GE(sinceSecond.elapsed(), 250);  // the first clear would have come at about 150
}

TEST_F(ModelTest, FullDiskAccessIsOnlyARecordedGrant) {
    EXPECT_FALSE(model.hasFullDiskAccess());
    // A refusal and an unanswered question both count as no access, the same as having no record
    // at all.
    for (auto status : {PermissionStatus::denied, PermissionStatus::notDetermined}) {
        model.permissions().record(PermissionID::fullDiskAccess, status);
        EXPECT_FALSE(model.hasFullDiskAccess());
    }
    model.permissions().record(PermissionID::fullDiskAccess, PermissionStatus::granted);
    EXPECT_TRUE(model.hasFullDiskAccess());
}

TEST_F(ModelTest, MenuStateFollowsTheFreeUpThenAutopilotThenHealth) {
    struct Case {
        Phase phase;
        bool autopilot;
        Health health;
        MenuState expected;
    };
    const Case cases[]{
        {Phase::freeing, false, Health::clogged, MenuState::plunging},
        {Phase::overview, false, Health::clogged, MenuState::paused},
        {Phase::overview, true, Health::flowing, MenuState::flowing},
        {Phase::freed, true, Health::backingUp, MenuState::backingUp},
        {Phase::overview, true, Health::clogged, MenuState::clogged},
        {Phase::overview, true, Health::unknown, MenuState::flowing},
    };
    // One model serves the whole table, so each row sets all three inputs and nothing carries
    // over. The rows place freeing above a switched-off autopilot, and that above health; freed no
    // longer counts as freeing, and an unknown health reads as flowing.
    for (const auto& c : cases) {
        model.setPhase(c.phase);
        auto values = model.autopilot().values();
        values.enabled = c.autopilot;
        model.autopilot().setValues(values);
        Snapshot reading = model.memory().snapshot();
        reading.health = c.health;
        model.memory().setSnapshot(reading);
        EXPECT_EQ(model.menuState(), c.expected);
    }
}

TEST(ModelSettingsTest, LoadingFillsTheStatesFromTheDefaults) {
    test::ensureApp();
    auto& store = AppDefaults::store();
    store.removeAll();
    {
        VantryModel model;
        model.loadSettings();
        EXPECT_TRUE(model.needsOnboarding());
        EXPECT_TRUE(model.settings().values().backupAlerts);
        EXPECT_EQ(model.quickTools().values().order.size(), 9u);
        EXPECT_EQ(model.overviewCards().order(), OverviewCardsState::defaultOrder());
        EXPECT_EQ(model.autopilot().values().keepFreeGB, 8);
    }
    store.set("vantry.onboarded", true);
    store.set("vantry.menuBarOnly", true);
    store.set("vantry.keepfree", 12);
    // The name "nope" matches no tool and is dropped on loading, so dns moves up from index 2 to
    // index 1.
    store.set("vantry.toolOrder", PropertyValue(PropertyValue::Array{"eject", "nope", "dns"}));
    {
        // A new model has loaded nothing yet, so what it reports below comes from the values just
        // stored.
        VantryModel model;
        QSignalSpy settings(&model.settings(), &SettingsState::changed);
        model.loadSettings();
        EXPECT_FALSE(model.needsOnboarding());
        EXPECT_TRUE(model.settings().menuBarOnly());
        EXPECT_EQ(model.autopilot().values().keepFreeGB, 12);
        ASSERT_GE(model.quickTools().values().order.size(), 2u);
        EXPECT_EQ(model.quickTools().values().order[0], QuickToolID::eject);
        EXPECT_EQ(model.quickTools().values().order[1], QuickToolID::dns);
        // The whole load gives one settings signal, not one for each stored value.
        EXPECT_EQ(settings.count(), 1);
    }
    store.removeAll();
}

}  // namespace
}  // namespace vantryModelTest
}  // namespace vantry
