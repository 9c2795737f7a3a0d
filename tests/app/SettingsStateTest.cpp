// The four settings states: each field tells of its own changes, equal
// writes tell nobody, records and flips always tell; and the loader's
// guards on what it reads.
#include "model/AppDefaults.h"
#include "model/SettingsPersistence.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "platform/Log.h"
#include "app/services/AutopilotState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace settingsStateTest {
namespace {

// Turns the recorded emissions into the list of fields they named, in the order they were sent, so
// one comparison checks which notices came, how many and in what order. The signal's first
// argument must be the Field of the state being watched.
template <class Field>
std::vector<Field> fieldsOf(const QSignalSpy& spy) {
    std::vector<Field> fields;
    for (const auto& arguments : spy) fields.push_back(arguments.at(0).value<Field>());
    return fields;
}

TEST(SettingsStateTest, EachFieldNotifiesOnlyOfItsOwnRealChange) {
    test::ensureApp();
    SettingsState state;
    QSignalSpy fields(&state, &SettingsState::fieldChanged);
    QSignalSpy coarse(&state, &SettingsState::changed);
    using F = SettingsState::Field;

    state.set(&SettingsValues::backupAlerts, true);  // already true
    EXPECT_EQ(fields.count(), 0);
    state.set(&SettingsValues::backupAlerts, false);
    EXPECT_EQ(fieldsOf<F>(fields), std::vector<F>{F::backupAlerts});

    fields.clear();
    state.set(&SettingsValues::watchedFolders, std::vector<std::string>{"/a", "/b"});
    state.set(&SettingsValues::watchedFolders, std::vector<std::string>{"/a", "/b"});  // equal, element by element
    // Vectors compare by position, so the same two folders in another order are a real change and
    // give the second notice.
    state.set(&SettingsValues::watchedFolders, std::vector<std::string>{"/b", "/a"});  // another order
    EXPECT_EQ(fieldsOf<F>(fields), (std::vector<F>{F::watchedFolders, F::watchedFolders}));

    // A flip always notifies; the launch-at-login mirror has its own field.
    fields.clear();
    // Two flips end where they began, at false, yet give two notices. Setting launch-at-login to
    // false gives none because it is false already, so only the write of true is seen.
    state.flip(&SettingsValues::skipIntro);
    state.flip(&SettingsValues::skipIntro);
    state.setLaunchAtLogin(false);
    state.setLaunchAtLogin(true);
    EXPECT_EQ(fieldsOf<F>(fields), (std::vector<F>{F::skipIntro, F::skipIntro, F::launchAtLogin}));
    EXPECT_FALSE(state.values().skipIntro);

    // A whole table: one notice per field that differs, one coarse notice.
    fields.clear();
    coarse.clear();
    SettingsValues values = state.values();
    values.scanEffect = ScanEffect::off;
    values.temperatureUnit = TempUnit::celsius;
    // The notices come with temperatureUnit first although scanEffect was assigned first above:
    // their order is the state's own, not that of the assignments.
    state.setValues(values);
    EXPECT_EQ(fieldsOf<F>(fields), (std::vector<F>{F::temperatureUnit, F::scanEffect}));
    EXPECT_EQ(coarse.count(), 1);
    state.setValues(values);
    EXPECT_EQ(fields.count(), 2);
}

// Records are announced even when an empty one replaces an empty one, while plain values are
// compared first. Of the seven calls below, the unchanged build phase and the unchanged 8 GB stay
// silent, which leaves five notices.
TEST(SettingsStateTest, RecordsAlwaysNotifyAndTheOtherStatesKeepTheRule) {
    test::ensureApp();
    AutopilotState autopilot;
    QSignalSpy autopilotFields(&autopilot, &AutopilotState::fieldChanged);
    autopilot.setTodaySweeps({});
    autopilot.setTodaySweeps({});
    autopilot.setBuildLog({});
    autopilot.appendBuildLog(BuildLogEntry{});
    autopilot.setBuildPhase(BuildPhase::watching);  // unchanged
    autopilot.set(&AutopilotValues::keepFreeGB, std::int64_t{8});  // unchanged
    autopilot.flip(&AutopilotValues::pauseDuringBuilds);
    using A = AutopilotState::Field;
    EXPECT_EQ(fieldsOf<A>(autopilotFields),
              (std::vector<A>{A::todaySweeps, A::todaySweeps, A::buildLog, A::buildLog, A::pauseDuringBuilds}));
    EXPECT_EQ(autopilot.buildLog().size(), 1u);

    PowerState power;
    EXPECT_EQ(power.fanDaemonState(), FanDaemonState::notRegistered);
    QSignalSpy powerFields(&power, &PowerState::fieldChanged);
    power.setFanCapabilities({});
    power.setFanCapabilities({});
    // Writing back the current mode is silent, unlike the repeated empty capabilities before it,
    // which count as a record.
    power.setFanMode(power.fanMode());
    power.setHelperApproved(true);
    using P = PowerState::Field;
    EXPECT_EQ(fieldsOf<P>(powerFields), (std::vector<P>{P::fanCapabilities, P::fanCapabilities, P::helperApproved}));

    // A controllable fan anywhere in the list counts, whatever it says of manual.
    struct Fans {
        std::vector<FanCapability> fans;
        bool controllable;
    };
    // No fans gives false. Two fans with neither marked controllable also give false, although the
    // first is manual. The last list gives true through its second fan, so looking only at the
    // first would fail.
    for (const auto& c : {Fans{{}, false},
                          Fans{{FanCapability{.index = 0, .manual = true}, FanCapability{.index = 1}}, false},
                          Fans{{FanCapability{.index = 0}, FanCapability{.index = 1, .controllable = true, .manual = false}},
                               true}}) {
        power.setFanCapabilities(c.fans);
        EXPECT_EQ(power.hasControllableFan(), c.controllable) << c.fans.size();
    }

    QuickToolsState tools;
    EXPECT_EQ(tools.awakeUntil(), std::nullopt);
    EXPECT_TRUE(tools.values().focusShortcutName.empty());
    QSignalSpy toolFields(&tools, &QuickToolsState::fieldChanged);
    tools.setPresentationConfig(tools.values().presentationConfig);  // in place: always
    // Clearing a time that was never set changes nothing, so the only awakeUntil notice comes from
    // the next line.
    tools.setAwakeUntil(std::nullopt);
    tools.setAwakeUntil(std::chrono::system_clock::now());
    using Q = QuickToolsState::Field;
    EXPECT_EQ(fieldsOf<Q>(toolFields), (std::vector<Q>{Q::presentationConfig, Q::awakeUntil}));
}

// Up to eight tools all stay in the popover. Nine are split into seven and two, so passing the
// limit moves two tools behind More, not one.
TEST(SettingsStateTest, ThePopoverShowsSevenToolsAndTheRestGoBehindMoreOnlyPastEight) {
    test::ensureApp();
    using T = QuickToolID;
    const std::vector<T> all{T::dns, T::ip, T::ports, T::strip, T::mic, T::files, T::present, T::awake, T::eject};
    struct Case {
        std::vector<T> order;
        std::size_t popover;
        std::size_t more;
    };
    const std::vector<Case> cases{
        {all, 7, 2},
        {{all.begin(), all.begin() + 8}, 8, 0},
        {{T::mic, T::eject, T::dns}, 3, 0},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        QuickToolsState tools;
        QuickToolsValues values;
        values.order = c.order;
        tools.setValues(values);
        const auto popover = tools.popoverTools();
        const auto more = tools.moreTools();
        EXPECT_EQ(popover.size(), c.popover) << c.order.size();
        EXPECT_EQ(more.size(), c.more) << c.order.size();
        // Joining both parts must give back the exact order, so no tool is lost, repeated or moved
        // by the split.
        std::vector<T> joined = popover;
        joined.insert(joined.end(), more.begin(), more.end());
        EXPECT_EQ(joined, c.order);
    }
}

TEST(SettingsStateTest, TheLoaderKeepsTheFirstOfARepeatedToolAndLogsAChoiceItDoesNotKnow) {
    test::ensureApp();
    auto& store = AppDefaults::store();
    // This test has no fixture to empty the store, so it does so itself. The log is cleared next
    // so that the count at the end starts from nothing.
    store.removeAll();
    Log::clearRecent();
    // Mic and dns are kept at their first places, their repeats and the unknown name are dropped,
    // and the missing tools fill the list up to nine.
    store.set("vantry.toolOrder", PropertyValue(PropertyValue::Array{"mic", "dns", "mic", "nonsense", "dns"}));
    store.set("vantry.appearance", std::string("sepia"));
    store.set("vantry.tempUnit", std::string("kelvin"));
    store.set("vantry.scanEffect", PropertyValue(3));
    const StoredSettings loaded = SettingsPersistence::load();
    const auto& order = loaded.quickTools.order;
    ASSERT_EQ(order.size(), 9u);
    EXPECT_EQ(order[0], QuickToolID::mic);
    EXPECT_EQ(order[1], QuickToolID::dns);
    EXPECT_EQ(std::count(order.begin(), order.end(), QuickToolID::mic), 1);
    EXPECT_EQ(loaded.settings.appearanceMode, AppearanceMode::system);
    EXPECT_EQ(loaded.settings.temperatureUnit, TempUnit::automatic);
    EXPECT_EQ(loaded.settings.scanEffect, ScanEffect::automatic);
    int unknown = 0;
    // Records are counted by category alone, whatever their text, so another "settings" record
    // logged during this load would break the expected three.
    for (const auto& record : Log::recent()) {
        if (record.category == "settings") ++unknown;
    }
    EXPECT_EQ(unknown, 3);
}

}  // namespace
}  // namespace settingsStateTest
}  // namespace vantry
