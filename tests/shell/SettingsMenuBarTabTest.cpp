#include "SettingsTabsFixture.h"

#include "FakeShellServices.h"

#include "model/AppDefaults.h"
#include "app/views/MenuBarSettingsTab.h"
#include "app/views/ToggleSwitch.h"

#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace settingsMenuBarTabTest {
namespace {

using namespace settingstabstest;

// MARK: - Menu Bar

TEST_F(SettingsTabsTest, TheMenuBarTabStartsFromTheDefaultsAndEverySwitchIsStored) {
    auto window = open(SettingsTab::menuBar);
    auto* tab = body<MenuBarSettingsTab>(*window);
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->displayPicker()->selected(), 0);
    EXPECT_EQ(tab->noTrayLine(), nullptr);
    const std::array<bool, 7> fresh{true, true, false, false, true, false, false};
    const std::array<const char*, 7> keys{"vantry.notchAnnouncement",   "vantry.backupAlerts", "vantry.sustainedPressureAlerts",
                                          "vantry.reclogAlerts",        "vantry.awakeReminders",
                                          "vantry.privacyAlerts",       "vantry.btLowBattery"};
    for (std::size_t index = 0; index < 7; ++index) {
        ToggleSwitch* control = tab->alertSwitches()[index];
        EXPECT_EQ(control->isOn(), fresh[index]) << keys[index];
        control->click();
        EXPECT_EQ(control->isOn(), !fresh[index]) << keys[index];
        EXPECT_EQ(storedBool(keys[index]), !fresh[index]) << keys[index];
        EXPECT_EQ(control->accessibleName(), tab->alertRows()[index]->titleText()->text());
    }
    // Backup, privacy and Bluetooth alerts have the monitors read their switches.
    EXPECT_EQ(fake.count("alertSwitchesChanged"), 3u);
    pickSegment(tab->displayPicker(), 1);
    EXPECT_EQ(reloaded().settings.menuBarDisplay, MenuBarDisplay::metrics);
    AppDefaults::store().set("vantry.menuBarDisplay", std::string("ticker"));
    EXPECT_EQ(reloaded().settings.menuBarDisplay, MenuBarDisplay::runner);
}

TEST_F(SettingsTabsTest, TheNotificationsBannerShowsOnlyWhileNotificationsAreRecordedOff) {
    auto window = open(SettingsTab::menuBar);
    auto* tab = body<MenuBarSettingsTab>(*window);
    EXPECT_EQ(tab->notificationsBanner(), nullptr);  // never probed
    auto& state = model.permissions();
    state.record(PermissionID::notifications, PermissionStatus::notDetermined);
    EXPECT_EQ(tab->notificationsBanner(), nullptr);
    state.record(PermissionID::notifications, PermissionStatus::denied);
    ASSERT_TRUE(tab->notificationsBanner());
    tab->openNotificationSettingsButton()->click();
    EXPECT_EQ(fake.count("openSettings notifications"), 1u);
    state.record(PermissionID::notifications, PermissionStatus::granted);
    EXPECT_EQ(tab->notificationsBanner(), nullptr);
}

TEST_F(SettingsTabsTest, WithoutATrayDisplayAndTheArrangerAreDisabledAndKeepTheirValues) {
    model.setMenuBarDisplay(MenuBarDisplay::metrics);
    auto window = open(SettingsTab::menuBar, MenuBarHost{nullptr, [] { return false; }});
    auto* tab = body<MenuBarSettingsTab>(*window);
    ASSERT_TRUE(tab->noTrayLine());
    EXPECT_FALSE(tab->displayPicker()->isEnabled());
    EXPECT_FALSE(tab->arranger()->isEnabled());
    EXPECT_EQ(tab->displayPicker()->selected(), 1);
    // No registrar: both recorders are disabled and say why.
    for (auto* recorder : {tab->openRecorder(), tab->awakeRecorder()}) {
        EXPECT_FALSE(recorder->field()->isEnabled());
        EXPECT_EQ(recorder->detail()->text(), GlobalShortcutRegistrar::kAbsentReason);
    }
}

// A shortcut backend that takes every combination.
class TakingBackend final : public GlobalShortcutBackend {
public:
    void bind(const std::vector<GlobalShortcutBinding>&, std::function<void(Refusals)> done) override { done({}); }
};

TEST_F(SettingsTabsTest, ARecordedShortcutGoesToTheRegistrarAndIsStored) {
    GlobalShortcutRegistrar::Backends backends;
    backends.portalOffered = [](std::function<void(bool)> answer) { answer(true); };
    backends.portal = [] { return std::make_unique<TakingBackend>(); };
    GlobalShortcutRegistrar registrar(AppDefaults::storePointer(), std::move(backends));
    registrar.registerHandler("openVantry", "Open Vantry", [] {});
    registrar.registerHandler("toggleAwake", "Turn Keep Awake on or off", [] {});
    registrar.start();
    auto window = open(SettingsTab::menuBar, MenuBarHost{&registrar, {}});
    auto* recorder = body<MenuBarSettingsTab>(*window)->openRecorder();
    EXPECT_TRUE(recorder->field()->isEnabled());
    EXPECT_TRUE(recorder->field()->keySequence().isEmpty());  // nothing until the user records

    recorder->field()->setFocus();
    QTest::keyClick(recorder->field(), Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !registrar.keys("openVantry").isEmpty(); }, 5'000));
    EXPECT_EQ(registrar.keys("openVantry"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    AppDefaults::store().reloadForTesting();
    EXPECT_TRUE(AppDefaults::store().object("vantry.shortcut.openVantry"));
    EXPECT_TRUE(registrar.keys("toggleAwake").isEmpty());

    // A plain letter would take the key from every app: refused, with the reason.
    auto* awake = body<MenuBarSettingsTab>(*window)->awakeRecorder();
    awake->field()->setFocus();
    QTest::keyClick(awake->field(), Qt::Key_K);
    ASSERT_TRUE(QTest::qWaitFor([&] { return awake->detail()->isVisibleTo(window.get()); }, 5'000));
    EXPECT_FALSE(awake->detail()->text().isEmpty());
    EXPECT_TRUE(registrar.keys("toggleAwake").isEmpty());
}

}  // namespace
}  // namespace settingsMenuBarTabTest
}  // namespace vantry
