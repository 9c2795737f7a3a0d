#include "SettingsTabsFixture.h"

#include "FakeShellServices.h"

#include "model/AppDefaults.h"
#include "app/views/AutopilotSettingsTab.h"
#include "ui/views/Hairline.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace settingsAutopilotTabTest {
namespace {

using namespace settingstabstest;

// MARK: - Autopilot

TEST_F(SettingsTabsTest, WithAutopilotOffTheScheduleAndMemoryOptionsAreDisabledAndFaded) {
    auto window = open(SettingsTab::autopilot);
    auto* tab = body<AutopilotSettingsTab>(*window);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->autopilotSwitch()->isOn());
    EXPECT_TRUE(tab->scheduleGroup()->isEnabled());
    EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(tab->scheduleGroup()), 1.0);

    tab->autopilotSwitch()->click();
    EXPECT_FALSE(model.autopilot().enabled());
    EXPECT_EQ(fake.count("alertSwitchesChanged"), 1u);
    for (QWidget* group : {tab->scheduleGroup(), tab->memoryGroup()}) {
        EXPECT_FALSE(group->isEnabled());
        EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(group), 0.55);
    }
    // The header switch still works, and turns them back on at once.
    tab->autopilotSwitch()->click();
    EXPECT_TRUE(tab->memoryGroup()->isEnabled());
    EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(tab->memoryGroup()), 1.0);

    QTest::mouseClick(tab->idleChip(), Qt::LeftButton);
    EXPECT_FALSE(tab->idleChip()->isSelected());
    tab->preClearSwitch()->click();
    const StoredSettings stored = reloaded();
    EXPECT_FALSE(stored.autopilot.schedIdle);
    EXPECT_FALSE(stored.autopilot.preClearEnabled);

    // Nightly is never selected nor pressed, and speaks as one element.
    AutopilotValues values = model.autopilot().values();
    values.schedNightly = true;
    model.autopilot().setValues(values);
    EXPECT_FALSE(tab->nightly()->chip()->isSelected());
    EXPECT_FALSE(tab->nightly()->chip()->isEnabled());
    QAccessibleInterface* nightly = QAccessible::queryAccessibleInterface(tab->nightly());
    EXPECT_EQ(nightly->text(QAccessible::Name), "Nightly");
    EXPECT_EQ(nightly->text(QAccessible::Value), "Coming soon, not yet active");
    EXPECT_EQ(nightly->childCount(), 0);

    // The disk stepper shows the stored value, is disabled and says it is a preview.
    EXPECT_EQ(tab->keepFreeStepper()->value(), 8);
    EXPECT_FALSE(tab->keepFreeStepper()->isEnabled());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tab->keepFreeStepper())->text(QAccessible::Value),
              "Preview, disk autopilot not enabled yet");
    EXPECT_DOUBLE_EQ(AutopilotSettingsTab::opacityOf(tab->diskGroup()), 0.7);
}

TEST_F(SettingsTabsTest, TodaysSweepsAreListedUnderASeparatorEach) {
    auto window = open(SettingsTab::autopilot);
    auto* tab = body<AutopilotSettingsTab>(*window);
    ASSERT_TRUE(tab->noSweepsLine());
    EXPECT_EQ(tab->noSweepsLine()->text(), "No memory sweeps yet today.");
    EXPECT_TRUE(tab->sweepRows().isEmpty());

    test::ScopedEnv zone("TZ", "UTC");
    ::tzset();
    const Date day = std::chrono::sys_days{std::chrono::year{2026} / 12 / 18};
    model.autopilot().setTodaySweeps({
        AutopilotSweep{UUID::random(), day + std::chrono::hours(15) + std::chrono::minutes(5), "Idle sweep \u00B7 orphans + leftovers", 1.6},
        AutopilotSweep{UUID::random(), day + std::chrono::hours(9), "<b>Tight</b> sweep", 0.3},
    });
    EXPECT_EQ(tab->noSweepsLine(), nullptr);
    EXPECT_EQ(tab->sweepRows(), (QStringList{"Idle sweep \u00B7 orphans + leftovers  3:05 \u00B7 1.6 GB",
                                             "<b>Tight</b> sweep  9:00 \u00B7 300 MB"}));

    // Under each sweep, the processes it ended.
    AutopilotSweep swept{UUID::random(), day + std::chrono::hours(16), "Idle sweep \u00B7 idle servers", 1.2};
    swept.ended = {{"Vite dev server", 4242, 98765, 0.9}, {"node", 4250, 98800, 0.3}};
    model.autopilot().setTodaySweeps({swept});
    EXPECT_EQ(tab->sweepRows(),
              (QStringList{"Idle sweep \u00B7 idle servers  4:00 \u00B7 1.2 GB\n  Ended Vite dev server \u00B7 pid 4242 \u00B7 " +
                           QString::fromStdString(formatSizeGB(0.9)) + "\n  Ended node \u00B7 pid 4250 \u00B7 " +
                           QString::fromStdString(formatSizeGB(0.3))}));
}

TEST_F(SettingsTabsTest, WhatAutopilotProtectsIsListedOnceSortedAndRemovable) {
    auto& store = AppDefaults::store();
    store.set("vantry.kept.commands", stringArrayValue({"vite", "node", "vite", "cargo"}));
    store.set("vantry.never.suggest", stringArrayValue({"/Applications/Slack.app", "org.gnome.Calculator"}));
    auto window = open(SettingsTab::autopilot);
    auto* learned = body<AutopilotSettingsTab>(*window)->learned();
    EXPECT_EQ(learned->kept(), (QStringList{"cargo", "node", "vite"}));
    EXPECT_EQ(learned->never(), (QStringList{"/Applications/Slack.app", "org.gnome.Calculator"}));
    EXPECT_EQ(learned->separatorCount(), 4);  // five rows
    QApplication::processEvents();  // rows made while shown show on the next turn
    const QString shown = texts(learned);
    EXPECT_TRUE(shown.contains("Slack")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Slack.app"));
    auto buttons = learned->removeButtons();
    ASSERT_EQ(buttons.size(), 5);
    EXPECT_EQ(buttons.at(0)->accessibleName(), "Stop protecting cargo");
    EXPECT_EQ(buttons.at(3)->accessibleName(), "Stop protecting Slack");

    buttons.at(2)->click();  // vite, stored twice
    store.reloadForTesting();
    EXPECT_EQ(storedStringArray(store, "vantry.kept.commands"), (std::vector<std::string>{"cargo", "node"}));
    EXPECT_EQ(learned->kept(), (QStringList{"cargo", "node"}));
    for (auto* button : learned->removeButtons()) button->click();
    store.reloadForTesting();
    EXPECT_EQ(storedStringArray(store, "vantry.never.suggest"), std::vector<std::string>{});
    ASSERT_TRUE(learned->emptyLine());
    EXPECT_TRUE(learned->emptyLine()->text().startsWith("Nothing protected yet"));
}

// A removed entry's row closes over with the spring (its rule with it) while
// the rest redraws; under Reduce Motion it goes at once.
TEST_F(SettingsTabsTest, ARemovedProtectionClosesItsRowOrGoesAtOnceUnderReduceMotion) {
    auto& store = AppDefaults::store();
    for (const bool reduceMotion : {false, true}) {
        store.set("vantry.kept.commands", stringArrayValue({"cargo", "node", "vite"}));
        store.set("vantry.never.suggest", stringArrayValue({}));
        auto window = open(SettingsTab::autopilot);
        setReduceMotion(*window, reduceMotion);
        auto* learned = body<AutopilotSettingsTab>(*window)->learned();
        learned->load();
        ASSERT_EQ(learned->removeButtons().size(), 3);
        learned->removeButtons().at(1)->click();  // node
        EXPECT_EQ(learned->kept(), (QStringList{"cargo", "vite"}));
        EXPECT_EQ(learned->removeButtons().size(), 2) << "a closing row offers nothing";
        EXPECT_EQ(learned->separatorCount(), 1);
        QWidget* leaving = leavingRow(learned);
        if (reduceMotion) {
            EXPECT_EQ(leaving, nullptr);
            continue;
        }
        ASSERT_TRUE(leaving);
        EXPECT_EQ(leaving->parentWidget()->layout()->indexOf(leaving), 1) << "under cargo";
        EXPECT_EQ(leaving->findChildren<Hairline*>().size(), 1);
        const int start = leaving->maximumHeight();
        closeTo(*leaving, 0.5);
        EXPECT_LT(leaving->maximumHeight(), start);
        closeTo(*leaving, 1.0);
        EXPECT_TRUE(ChildSwap::isRetired(leaving));
    }
}

}  // namespace
}  // namespace settingsAutopilotTabTest
}  // namespace vantry
