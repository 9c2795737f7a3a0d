/*
 * Checks how settings travel between a key-value store and the plain structs the app works on. A
 * test either plants raw values under string keys and calls load(), or passes a struct to a writer
 * and then looks at the raw key, so each direction can be checked apart from the other. The tests
 * reach one store through AppDefaults::store(), which the fixture sets up before each of them.
 * Load is expected to mend what it reads: unknown names, wrong types and out-of-range numbers end
 * as usable values.
 */
#include "model/MergeSavedOrder.h"
#include "model/SettingsPersistence.h"
#include "model/StoredValues.h"
#include "model/AppDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace settingsPersistenceTest {
namespace {

namespace Settings = SettingsPersistence;
using namespace std::chrono_literals;

// Builds the array form in which lists are stored. An empty list gives an empty array, which
// load() tells apart from an absent key.
PropertyValue names(std::initializer_list<const char*> list) {
    PropertyValue::Array array;
    for (const char* name : list) array.emplace_back(name);
    return PropertyValue(std::move(array));
}

class SettingsPersistenceTest : public ::testing::Test {
protected:
    // The standard domain is emptied too because feature flags are read from there: a
    // Feature.developer set by one test would otherwise show up in the settings another test
    // loads.
    void SetUp() override {
        AppDefaults::useTestSuite();
        PreferenceDomain::standard()->removeAll();
    }
    PreferenceDomain& shared() { return AppDefaults::store(); }
    // Reads the raw value under a key without load(), to show what a writer stored. It is empty
    // when the key is absent, so dereferencing it needs a key that was written.
    std::optional<PropertyValue> stored(const char* key) { return shared().object(key); }
};

// With nothing stored, load() must equal freshly constructed tables. The literal checks pin some
// defaults as well, since a changed default would alter both sides of the table comparison and
// pass unseen.
TEST_F(SettingsPersistenceTest, EmptyDefaultsGiveTheTableValues) {
    auto loaded = Settings::load();
    EXPECT_EQ(loaded.settings, SettingsValues{});
    EXPECT_EQ(loaded.autopilot, AutopilotValues{});
    EXPECT_TRUE(loaded.settings.backupAlerts);
    EXPECT_EQ(loaded.settings.sensitivity, Sensitivity::balanced);
    EXPECT_EQ(loaded.autopilot.keepFreeGB, 8);
    EXPECT_TRUE(loaded.needsOnboarding);
    EXPECT_FALSE(loaded.maintenanceDryRun);
    EXPECT_EQ(loaded.preferredEditor, "");
    EXPECT_EQ(loaded.bestHealthDate, distantPast());
    EXPECT_EQ(loaded.bestHealthToday, 0);
    EXPECT_EQ(loaded.quickTools.order,
              (std::vector<QuickToolID>{QuickToolID::dns, QuickToolID::ip, QuickToolID::ports, QuickToolID::strip,
                                        QuickToolID::mic, QuickToolID::files, QuickToolID::present,
                                        QuickToolID::awake, QuickToolID::eject}));
    EXPECT_EQ(loaded.quickTools.presentationConfig, (PresentationConfig{true, true, true, false}));
    EXPECT_EQ(loaded.cardOrder, defaultCardOrder());
    EXPECT_EQ(loaded.cardsHidden, defaultHiddenCards());
    EXPECT_EQ(loaded.overviewArrangement.widgetOrder.front(), BentoWidget::space);  // migrated from the cards
}

// Saved entries keep their places and the rest follow in default order. For the tools, eject and
// dns stay in front, teleport is dropped as unknown, and the seven missing ones are appended from
// ip to awake.
TEST_F(SettingsPersistenceTest, StoredListsAreReconciledWithWhatTheAppKnows) {
    shared().set("vantry.toolOrder", names({"eject", "teleport", "dns"}));
    shared().set("vantry.overview.cardOrder", names({"speed", "speed", "storage"}));
    // A stored empty array means that no card is hidden; with the key absent, defaultHiddenCards()
    // would apply.
    shared().set("vantry.overview.cardsHidden", names({}));
    auto loaded = Settings::load();
    EXPECT_EQ(loaded.quickTools.order,
              (std::vector<QuickToolID>{QuickToolID::eject, QuickToolID::dns, QuickToolID::ip, QuickToolID::ports,
                                        QuickToolID::strip, QuickToolID::mic, QuickToolID::files,
                                        QuickToolID::present, QuickToolID::awake}));
    // Asserted so that a short list stops the test before the indexing below. The repeated speed
    // counts once, which puts storage second.
    ASSERT_EQ(loaded.cardOrder.size(), 15u);
    EXPECT_EQ(loaded.cardOrder[0], MetricDomain::speed);
    EXPECT_EQ(loaded.cardOrder[1], MetricDomain::storage);
    EXPECT_EQ(loaded.cardOrder[2], MetricDomain::sleep);
    EXPECT_EQ(loaded.cardOrder[3], MetricDomain::battery);
    EXPECT_TRUE(loaded.cardsHidden.empty());
}

// Matching is by exact string, without case folding or trimming: "Eager" and "eager " both fall
// back to balanced.
TEST_F(SettingsPersistenceTest, ChoicesMatchTheirStoredStringsExactly) {
    struct Case {
        const char* stored;
        Sensitivity loaded;
    } cases[] = {{"eager", Sensitivity::eager}, {"Eager", Sensitivity::balanced}, {"eager ", Sensitivity::balanced},
                 {"relaxed", Sensitivity::relaxed}};
    for (const auto& c : cases) {
        shared().set("vantry.sensitivity", PropertyValue(c.stored));
        EXPECT_EQ(Settings::load().settings.sensitivity, c.loaded) << c.stored;
    }
    shared().set("vantry.sensitivity", PropertyValue(2));  // not a string
    shared().set("vantry.menuBarDisplay", PropertyValue("Metrics"));
    shared().set("vantry.scanEffect", PropertyValue("off"));
    shared().set("vantry.tempUnit", PropertyValue("fahrenheit"));
    auto loaded = Settings::load();
    EXPECT_EQ(loaded.settings.sensitivity, Sensitivity::balanced);
    EXPECT_EQ(loaded.settings.menuBarDisplay, MenuBarDisplay::runner);
    EXPECT_EQ(loaded.settings.scanEffect, ScanEffect::off);
    EXPECT_EQ(loaded.settings.temperatureUnit, TempUnit::fahrenheit);
}

// The first load both returns flat for a stored liquid and writes flat back to the key.
TEST_F(SettingsPersistenceTest, TheCardStyleMigratesOnceToFlat) {
    shared().set("vantry.cardStyle", PropertyValue("liquid"));
    auto first = Settings::load();
    EXPECT_EQ(first.settings.cardStyle, CardStyle::flat);
    EXPECT_EQ(*stored("vantry.cardStyle")->asString(), "flat");

    // Liquid chosen after the migration must survive. The key then holds the same string as at the
    // start yet loads differently, so something besides that value has to mark the migration as
    // done.
    Settings::setCardStyle(first.settings, CardStyle::liquid);
    EXPECT_EQ(Settings::load().settings.cardStyle, CardStyle::liquid);
}

// A step is bounded only in its own direction: 31 raised gives 33 and is cut to 32, 5 lowered
// gives 3 and is lifted to 4, but 40 lowered gives 38, still above the range. The int64 extremes
// check that a step does not wrap, as adding 2 to the maximum would overflow.
TEST_F(SettingsPersistenceTest, KeepFreeStepsByTwoBetweenFourAndThirtyTwo) {
    struct Case {
        std::int64_t from;
        bool raise;
        std::int64_t to;
    } cases[] = {{30, true, 32}, {31, true, 32}, {32, true, 32}, {40, true, 32}, {5, false, 4},
                 {4, false, 4},  {40, false, 38}, {8, true, 10}, {std::numeric_limits<std::int64_t>::max(), true, 32},
                 {std::numeric_limits<std::int64_t>::min(), false, 4}};
    for (const auto& c : cases) {
        AutopilotValues autopilot;
        autopilot.keepFreeGB = c.from;
        c.raise ? Settings::raiseKeepFree(autopilot) : Settings::lowerKeepFree(autopilot);
        EXPECT_EQ(autopilot.keepFreeGB, c.to) << c.from;
        EXPECT_EQ(*stored("vantry.keepfree")->asInteger(), c.to);
    }
    // A stored value outside the stepper's range is brought inside on load.
    shared().set("vantry.keepfree", PropertyValue(40));
    EXPECT_EQ(Settings::load().autopilot.keepFreeGB, 32);
    shared().set("vantry.keepfree", PropertyValue(1));
    EXPECT_EQ(Settings::load().autopilot.keepFreeGB, 4);
}

// The clock is read once and passed to load(), so the stored dates and the day they are compared
// with come from one instant.
TEST_F(SettingsPersistenceTest, BestHealthCountsOnlyOnTheSameDay) {
    const auto now = std::chrono::system_clock::now();
    shared().set("vantry.bestHealth.today", PropertyValue(87));
    // The date is stored in whole seconds, so the clock's finer part is cut off here and again in
    // the last comparison.
    shared().set("vantry.bestHealth.date", PropertyValue(PropertyValue::Date(
                                               std::chrono::time_point_cast<std::chrono::seconds>(now - 24h))));
    EXPECT_EQ(Settings::load(now).bestHealthToday, 0);
    shared().set("vantry.bestHealth.date",
                 PropertyValue(PropertyValue::Date(std::chrono::time_point_cast<std::chrono::seconds>(now))));
    auto loaded = Settings::load(now);
    EXPECT_EQ(loaded.bestHealthToday, 87);
    EXPECT_EQ(loaded.bestHealthDate, std::chrono::time_point_cast<std::chrono::seconds>(now));
}

// Folders are compared as plain strings, so a trailing slash makes another folder. The key is
// removed between steps so that its presence afterwards shows whether the call wrote anything.
TEST_F(SettingsPersistenceTest, WatchedFoldersAddOnceAndRemoveEveryCopy) {
    SettingsValues settings;
    Settings::addWatchedFolder(settings, "/home/me/Projects");
    shared().remove("vantry.watched");
    Settings::addWatchedFolder(settings, "/home/me/Projects");  // already listed: nothing written
    EXPECT_FALSE(stored("vantry.watched").has_value());
    Settings::addWatchedFolder(settings, "/home/me/Projects/");
    EXPECT_EQ(settings.watchedFolders, (std::vector<std::string>{"/home/me/Projects", "/home/me/Projects/"}));

    shared().remove("vantry.watched");
    Settings::removeWatchedFolder(settings, "/elsewhere");  // rewritten unchanged
    EXPECT_EQ(storedStringArray(shared(), "vantry.watched"), settings.watchedFolders);

    // The duplicate is pushed straight into the struct because addWatchedFolder would refuse it.
    // Removal then has to take both the first and the last entry.
    settings.watchedFolders.push_back("/home/me/Projects");
    Settings::removeWatchedFolder(settings, "/home/me/Projects");
    EXPECT_EQ(storedStringArray(shared(), "vantry.watched"), (std::vector<std::string>{"/home/me/Projects/"}));
    EXPECT_EQ(Settings::load().settings.watchedFolders, (std::vector<std::string>{"/home/me/Projects/"}));
}

// The writers change one loaded set of values in memory and in the store, and a fresh load is
// compared with it. A writer that changed a field without storing it would leave the old value in
// the reloaded table.
TEST_F(SettingsPersistenceTest, EveryWriterRoundTripsThroughALoad) {
    auto loaded = Settings::load();
    EXPECT_EQ(Settings::toggleAutopilot(loaded.autopilot), SettingsFollowUp::alertSwitches);
    Settings::toggleIdleSchedule(loaded.autopilot);
    Settings::toggleTightSchedule(loaded.autopilot);
    Settings::togglePauseDuringBuilds(loaded.autopilot);
    Settings::togglePreClear(loaded.autopilot);
    Settings::raiseKeepFree(loaded.autopilot);
    Settings::setSensitivity(loaded.settings, Sensitivity::eager);
    EXPECT_EQ(Settings::toggleBackupAlerts(loaded.settings), SettingsFollowUp::alertSwitches);
    Settings::toggleSustainedPressureAlerts(loaded.settings);
    Settings::toggleReclogAlerts(loaded.settings);
    Settings::toggleClearPackageCaches(loaded.settings);
    Settings::toggleClearBuildArtifacts(loaded.settings);
    Settings::toggleClearAppCaches(loaded.settings);
    Settings::setTemperatureUnit(loaded.settings, TempUnit::celsius);
    Settings::setAppearanceMode(loaded.settings, AppearanceMode::dark);
    Settings::setScanEffect(loaded.settings, ScanEffect::light);
    Settings::setCacheRemovalPermanent(loaded.settings, false);
    Settings::setAppRemovalPermanent(loaded.settings, true);
    Settings::setMenuBarDisplay(loaded.settings, MenuBarDisplay::metrics);
    EXPECT_EQ(Settings::toggleMenuBarOnly(loaded.settings), SettingsFollowUp::activationPolicy);
    Settings::toggleSkipIntro(loaded.settings);
    EXPECT_EQ(Settings::togglePrivacyAlerts(loaded.settings), SettingsFollowUp::alertSwitches);
    EXPECT_EQ(Settings::toggleBluetoothLowBatteryAlerts(loaded.settings), SettingsFollowUp::alertSwitches);
    Settings::toggleAwakeReminders(loaded.settings);
    Settings::toggleNotchAnnouncement(loaded.settings);
    Settings::setMaintenanceDryRun(loaded.maintenanceDryRun, true);
    // Two of the nine tools are given and stored as they are. The later load supplies the other
    // seven in its result, with dns third, and leaves the key at two names.
    Settings::setToolOrder(loaded.quickTools, {QuickToolID::eject, QuickToolID::mic});
    Settings::savePresentationConfig(PresentationConfig{false, true, false, true});

    // What was saved is read back from the file, not from memory.
    ASSERT_TRUE(std::filesystem::is_regular_file(shared().filePath()));
    shared().reloadForTesting();
    auto reloaded = Settings::load();
    EXPECT_EQ(reloaded.autopilot, loaded.autopilot);
    EXPECT_FALSE(reloaded.autopilot.enabled);
    EXPECT_EQ(reloaded.autopilot.keepFreeGB, 10);
    EXPECT_EQ(reloaded.settings, loaded.settings);
    EXPECT_TRUE(reloaded.settings.menuBarOnly);
    EXPECT_TRUE(reloaded.maintenanceDryRun);
    EXPECT_EQ(reloaded.quickTools.order[0], QuickToolID::eject);
    EXPECT_EQ(reloaded.quickTools.order[1], QuickToolID::mic);
    EXPECT_EQ(reloaded.quickTools.order[2], QuickToolID::dns);
    EXPECT_EQ(reloaded.quickTools.presentationConfig, (PresentationConfig{false, true, false, true}));
    EXPECT_EQ(storedStringArray(shared(), "vantry.toolOrder"), (std::vector<std::string>{"eject", "mic"}));
    EXPECT_EQ(*stored("vantry.tempUnit")->asString(), "celsius");
}

// A toggle back to the default must store an explicit false, not leave the key out.
TEST_F(SettingsPersistenceTest, TogglesWriteAlsoWhenTheyLandOnTheDefault) {
    SettingsValues settings;
    settings.skipIntro = true;
    Settings::toggleSkipIntro(settings);
    ASSERT_TRUE(stored("vantry.skipIntro").has_value());
    EXPECT_FALSE(*stored("vantry.skipIntro")->asBool());
    Settings::setAppearanceMode(settings, AppearanceMode::system);
    EXPECT_EQ(*stored("vantry.appearance")->asString(), "system");
}

TEST_F(SettingsPersistenceTest, OnboardingEditorAndFlagsComeFromTheirKeys) {
    shared().set("vantry.onboarded", PropertyValue(true));
    shared().set("vantry.editor", PropertyValue("code"));
    shared().set("vantry.pres.focusShortcut", PropertyValue("Deep Work"));
    // Feature flags are read from the app's own domain, never the test suite.
    shared().set("Feature.network", PropertyValue(true));
    PreferenceDomain::standard()->set("Feature.developer", PropertyValue(true));
    auto loaded = Settings::load();
    EXPECT_FALSE(loaded.needsOnboarding);
    EXPECT_EQ(loaded.preferredEditor, "code");
    EXPECT_EQ(loaded.quickTools.focusShortcutName, "Deep Work");
    // Set equality proves both halves: developer came from the standard domain, and network, set
    // in the shared store, was ignored.
    EXPECT_EQ(loaded.settings.features, std::set<FeatureFlag>{FeatureFlag::developer});
}

TEST_F(SettingsPersistenceTest, FirstClearCardAndLearnedPreferences) {
    bool showFirstClearCard = true;
    // The flag is passed by reference and cleared, while the key records the opposite sense: shown
    // is true.
    Settings::markFirstClearShown(showFirstClearCard);
    EXPECT_FALSE(showFirstClearCard);
    EXPECT_TRUE(*stored("vantry.firstClearShown")->asBool());

    shared().set("vantry.kept.commands", names({"node", "cargo", "node"}));
    Settings::forgetKeptCommand("node");
    EXPECT_EQ(storedStringArray(shared(), "vantry.kept.commands"), (std::vector<std::string>{"cargo"}));
    shared().remove("vantry.never.suggest");
    Settings::forgetNeverSuggest("Safari");  // written also when absent
    EXPECT_EQ(storedStringArray(shared(), "vantry.never.suggest"), std::vector<std::string>{});
}

// From saved 3, 9, 3, 1 and known 1, 2, 3, the second 3 is dropped and the missing 2 is appended.
// The 9 stays although it is not known, so the merge alone does not filter out unknown entries.
TEST_F(SettingsPersistenceTest, MergeKeepsSavedOrderThenAppendsTheMissing) {
    EXPECT_EQ(mergeSavedOrder<int>({}, {1, 2, 3}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mergeSavedOrder<int>({3, 9, 3, 1}, {1, 2, 3}), (std::vector<int>{3, 9, 1, 2}));
}

}  // namespace
}  // namespace settingsPersistenceTest
}  // namespace vantry
