#include "model/SettingsPersistence.h"

#include "model/AppDefaults.h"
#include "model/MergeSavedOrder.h"
#include "model/StoredValues.h"
#include "platform/Log.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace vantry::SettingsPersistence {

namespace {

PreferenceDomain& shared() { return AppDefaults::store(); }

bool readBool(const char* key, bool absent) { return AppDefaults::boolValue(key, absent); }

std::int64_t readInteger(const char* key, std::int64_t absent) {
    auto value = shared().object(key);
    if (!value) return absent;
    return value->integerReading().value_or(0);
}

std::string readString(const char* key, const std::string& absent = {}) {
    return storedString(shared(), key).value_or(absent);
}

// A choice is matched exactly against its stored strings; anything else
// gives the fallback, and a stored value the app does not know is logged.
template <RawEnum E>
E readChoice(const char* key, E fallback) {
    auto text = storedString(shared(), key);
    if (!text) {
        if (shared().hasObject(key)) Log("settings").notice("{} holds no text; the default is used", pub(key));
        return fallback;
    }
    auto known = enumFromRaw<E>(*text);
    if (!known) {
        Log("settings").notice("{} holds \"{}\", which is no choice of this app; the default is used", pub(key),
                               priv(*text));
    }
    return known.value_or(fallback);
}

std::vector<std::string> readStringArray(const char* key) {
    return storedStringArray(shared(), key).value_or(std::vector<std::string>{});
}

void writeBool(const char* key, bool value) { shared().set(key, PropertyValue(value)); }

template <RawEnum E>
void writeChoice(const char* key, E value) {
    shared().set(key, PropertyValue(std::string(rawValue(value))));
}

bool sameCalendarDay(Date a, Date b) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::TimeZone::createDefault(), status));
    if (U_FAILURE(status)) return false;
    auto fields = [&](Date date) {
        calendar->setTime(static_cast<UDate>(
                              std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count()),
                          status);
        return std::array<int32_t, 3>{calendar->get(UCAL_ERA, status), calendar->get(UCAL_YEAR, status),
                                      calendar->get(UCAL_DAY_OF_YEAR, status)};
    };
    const auto first = fields(a);
    const auto second = fields(b);
    return U_SUCCESS(status) && first == second;
}

std::vector<QuickToolID> allTools() {
    const auto all = allCases<QuickToolID>();
    return {all.begin(), all.end()};
}

void forgetEntry(const char* key, const std::string& entry) {
    const auto listed = readStringArray(key);
    std::set<std::string> remaining(listed.begin(), listed.end());
    remaining.erase(entry);
    shared().set(key, stringArrayValue(std::vector<std::string>(remaining.begin(), remaining.end())));
}

}  // namespace

StoredSettings load(Date now) {
    StoredSettings stored;
    SettingsValues& settings = stored.settings;
    AutopilotValues& autopilot = stored.autopilot;

    settings.features = enabledFeatureFlags();
    // The overview baselines (step 2 of the load) belong to the overview's
    // own store.

    const std::vector<MetricDomain> defaultOrder = defaultCardOrder();
    stored.cardOrder = mergeSavedOrder(casesFromRaw<MetricDomain>(readStringArray("vantry.overview.cardOrder")),
                                       defaultOrder);
    if (auto hidden = storedStringArray(shared(), "vantry.overview.cardsHidden")) {
        auto cards = casesFromRaw<MetricDomain>(*hidden);
        stored.cardsHidden = {cards.begin(), cards.end()};
    } else if (shared().hasObject("vantry.overview.cardsHidden")) {
        stored.cardsHidden = {};  // present but not a list of names: nothing named
    } else {
        stored.cardsHidden = defaultHiddenCards();
    }

    OverviewArrangementStore::load(stored.overviewArrangement, stored.cardOrder);

    std::vector<QuickToolID> tools;
    // A tool named twice keeps its first place: the arranger shows each tool once.
    for (QuickToolID tool : casesFromRaw<QuickToolID>(readStringArray("vantry.toolOrder"))) {
        if (std::find(tools.begin(), tools.end(), tool) == tools.end()) tools.push_back(tool);
    }
    if (tools.empty()) {
        stored.quickTools.order = allTools();
    } else {
        for (QuickToolID tool : allTools()) {
            if (std::find(tools.begin(), tools.end(), tool) == tools.end()) tools.push_back(tool);
        }
        stored.quickTools.order = std::move(tools);
    }

    autopilot.enabled = readBool("vantry.autopilot", true);
    autopilot.schedIdle = readBool("vantry.sched.idle", true);
    autopilot.schedTight = readBool("vantry.sched.tight", true);
    autopilot.schedNightly = readBool("vantry.sched.nightly", false);
    autopilot.keepFreeGB = AppDefaults::keepFreeGB();

    settings.sensitivity = readChoice("vantry.sensitivity", Sensitivity::balanced);
    settings.backupAlerts = readBool("vantry.backupAlerts", true);
    settings.menuBarNudge = readBool("vantry.menuBarNudge", false);
    settings.sustainedPressureAlerts = readBool("vantry.sustainedPressureAlerts", false);
    settings.reclogAlerts = readBool("vantry.reclogAlerts", false);

    stored.bestHealthDate = AppDefaults::bestHealthDate();
    stored.bestHealthToday =
        sameCalendarDay(stored.bestHealthDate, now) ? readInteger("vantry.bestHealth.today", 0) : 0;

    autopilot.pauseDuringBuilds = readBool("vantry.pauseBuilds", true);
    autopilot.preClearEnabled = readBool("vantry.preClear", true);
    settings.clearPackageCaches = readBool("vantry.clear.pkg", true);
    settings.clearBuildArtifacts = readBool("vantry.clear.build", true);
    settings.clearAppCaches = readBool("vantry.clear.app", true);
    settings.watchedFolders = readStringArray("vantry.watched");
    stored.preferredEditor = storedPreferredEditor();
    stored.needsOnboarding = !readBool("vantry.onboarded", false);
    stored.quickTools.focusShortcutName = readString("vantry.pres.focusShortcut");
    settings.temperatureUnit = readChoice("vantry.tempUnit", TempUnit::automatic);
    settings.appearanceMode = readChoice("vantry.appearance", AppearanceMode::system);
    AppDefaults::migrateCardStyle();
    settings.cardStyle = readChoice("vantry.cardStyle", CardStyle::flat);
    settings.scanEffect = readChoice("vantry.scanEffect", ScanEffect::automatic);
    settings.cacheRemovalPermanent = readBool("vantry.cacheRemovalPermanent", true);
    settings.appRemovalPermanent = readBool("vantry.appRemovalPermanent", false);
    stored.maintenanceDryRun = readBool("vantry.maintenanceDryRun", false);
    settings.menuBarOnly = readBool("vantry.menuBarOnly", false);
    settings.skipIntro = readBool("vantry.skipIntro", false);
    settings.menuBarDisplay = readChoice("vantry.menuBarDisplay", MenuBarDisplay::runner);
    settings.privacyAlerts = readBool("vantry.privacyAlerts", false);
    settings.bluetoothLowBatteryAlerts = readBool("vantry.btLowBattery", false);
    settings.awakeReminders = readBool("vantry.awakeReminders", true);
    settings.notchAnnouncement = readBool("vantry.notchAnnouncement", true);
    stored.quickTools.presentationConfig = PresentationConfig{
        readBool("vantry.pres.hideIcons", true),
        readBool("vantry.pres.dnd", true),
        readBool("vantry.pres.muteMic", true),
        readBool("vantry.pres.clearClip", false),
    };
    return stored;
}

SettingsFollowUp toggleAutopilot(AutopilotValues& autopilot) {
    autopilot.enabled = !autopilot.enabled;
    writeBool("vantry.autopilot", autopilot.enabled);
    return SettingsFollowUp::alertSwitches;
}

void toggleIdleSchedule(AutopilotValues& autopilot) {
    autopilot.schedIdle = !autopilot.schedIdle;
    writeBool("vantry.sched.idle", autopilot.schedIdle);
}

void toggleTightSchedule(AutopilotValues& autopilot) {
    autopilot.schedTight = !autopilot.schedTight;
    writeBool("vantry.sched.tight", autopilot.schedTight);
}

void raiseKeepFree(AutopilotValues& autopilot) {
    // min(value + 2, 32), without overflowing at the integer limit.
    autopilot.keepFreeGB = autopilot.keepFreeGB >= 30 ? 32 : autopilot.keepFreeGB + 2;
    shared().set("vantry.keepfree", PropertyValue(static_cast<long long>(autopilot.keepFreeGB)));
}

void lowerKeepFree(AutopilotValues& autopilot) {
    // max(value - 2, 4), likewise.
    autopilot.keepFreeGB = autopilot.keepFreeGB <= 6 ? 4 : autopilot.keepFreeGB - 2;
    shared().set("vantry.keepfree", PropertyValue(static_cast<long long>(autopilot.keepFreeGB)));
}

void togglePauseDuringBuilds(AutopilotValues& autopilot) {
    autopilot.pauseDuringBuilds = !autopilot.pauseDuringBuilds;
    writeBool("vantry.pauseBuilds", autopilot.pauseDuringBuilds);
}

void togglePreClear(AutopilotValues& autopilot) {
    autopilot.preClearEnabled = !autopilot.preClearEnabled;
    writeBool("vantry.preClear", autopilot.preClearEnabled);
}

void setSensitivity(SettingsValues& settings, Sensitivity sensitivity) {
    settings.sensitivity = sensitivity;
    writeChoice("vantry.sensitivity", sensitivity);
}

SettingsFollowUp toggleBackupAlerts(SettingsValues& settings) {
    settings.backupAlerts = !settings.backupAlerts;
    writeBool("vantry.backupAlerts", settings.backupAlerts);
    return SettingsFollowUp::alertSwitches;
}

void toggleSustainedPressureAlerts(SettingsValues& settings) {
    settings.sustainedPressureAlerts = !settings.sustainedPressureAlerts;
    writeBool("vantry.sustainedPressureAlerts", settings.sustainedPressureAlerts);
}

void toggleReclogAlerts(SettingsValues& settings) {
    settings.reclogAlerts = !settings.reclogAlerts;
    writeBool("vantry.reclogAlerts", settings.reclogAlerts);
}

void toggleClearPackageCaches(SettingsValues& settings) {
    settings.clearPackageCaches = !settings.clearPackageCaches;
    writeBool("vantry.clear.pkg", settings.clearPackageCaches);
}

void toggleClearBuildArtifacts(SettingsValues& settings) {
    settings.clearBuildArtifacts = !settings.clearBuildArtifacts;
    writeBool("vantry.clear.build", settings.clearBuildArtifacts);
}

void toggleClearAppCaches(SettingsValues& settings) {
    settings.clearAppCaches = !settings.clearAppCaches;
    writeBool("vantry.clear.app", settings.clearAppCaches);
}

void addWatchedFolder(SettingsValues& settings, const std::string& path) {
    auto& folders = settings.watchedFolders;
    if (std::find(folders.begin(), folders.end(), path) != folders.end()) return;
    folders.push_back(path);
    shared().set("vantry.watched", stringArrayValue(folders));
}

void removeWatchedFolder(SettingsValues& settings, const std::string& path) {
    auto& folders = settings.watchedFolders;
    folders.erase(std::remove(folders.begin(), folders.end(), path), folders.end());
    shared().set("vantry.watched", stringArrayValue(folders));
}

void setTemperatureUnit(SettingsValues& settings, TempUnit unit) {
    settings.temperatureUnit = unit;
    writeChoice("vantry.tempUnit", unit);
}

void setAppearanceMode(SettingsValues& settings, AppearanceMode mode) {
    settings.appearanceMode = mode;
    writeChoice("vantry.appearance", mode);
}

void setCardStyle(SettingsValues& settings, CardStyle style) {
    settings.cardStyle = style;
    writeChoice("vantry.cardStyle", style);
}

void setScanEffect(SettingsValues& settings, ScanEffect effect) {
    settings.scanEffect = effect;
    writeChoice("vantry.scanEffect", effect);
}

void setCacheRemovalPermanent(SettingsValues& settings, bool permanent) {
    settings.cacheRemovalPermanent = permanent;
    writeBool("vantry.cacheRemovalPermanent", permanent);
}

void setAppRemovalPermanent(SettingsValues& settings, bool permanent) {
    settings.appRemovalPermanent = permanent;
    writeBool("vantry.appRemovalPermanent", permanent);
}

void setMenuBarDisplay(SettingsValues& settings, MenuBarDisplay display) {
    settings.menuBarDisplay = display;
    writeChoice("vantry.menuBarDisplay", display);
}

SettingsFollowUp toggleMenuBarOnly(SettingsValues& settings) {
    settings.menuBarOnly = !settings.menuBarOnly;
    writeBool("vantry.menuBarOnly", settings.menuBarOnly);
    return SettingsFollowUp::activationPolicy;
}

void toggleSkipIntro(SettingsValues& settings) {
    settings.skipIntro = !settings.skipIntro;
    writeBool("vantry.skipIntro", settings.skipIntro);
}

SettingsFollowUp togglePrivacyAlerts(SettingsValues& settings) {
    settings.privacyAlerts = !settings.privacyAlerts;
    writeBool("vantry.privacyAlerts", settings.privacyAlerts);
    return SettingsFollowUp::alertSwitches;
}

SettingsFollowUp toggleBluetoothLowBatteryAlerts(SettingsValues& settings) {
    settings.bluetoothLowBatteryAlerts = !settings.bluetoothLowBatteryAlerts;
    writeBool("vantry.btLowBattery", settings.bluetoothLowBatteryAlerts);
    return SettingsFollowUp::alertSwitches;
}

void toggleAwakeReminders(SettingsValues& settings) {
    settings.awakeReminders = !settings.awakeReminders;
    writeBool("vantry.awakeReminders", settings.awakeReminders);
}

void toggleNotchAnnouncement(SettingsValues& settings) {
    settings.notchAnnouncement = !settings.notchAnnouncement;
    writeBool("vantry.notchAnnouncement", settings.notchAnnouncement);
}

void setMaintenanceDryRun(bool& dryRun, bool value) {
    dryRun = value;
    writeBool("vantry.maintenanceDryRun", value);
}

std::string storedPreferredEditor() { return readString("vantry.editor"); }

void setPreferredEditor(const std::string& name) { shared().set("vantry.editor", PropertyValue(name)); }

void setToolOrder(QuickToolsValues& quickTools, std::vector<QuickToolID> order) {
    quickTools.order = std::move(order);
    shared().set("vantry.toolOrder", stringArrayValue(rawNames<QuickToolID>(quickTools.order)));
}

void savePresentationConfig(const PresentationConfig& config) {
    writeBool("vantry.pres.hideIcons", config.hideDesktopIcons);
    writeBool("vantry.pres.dnd", config.doNotDisturb);
    writeBool("vantry.pres.muteMic", config.muteMic);
    writeBool("vantry.pres.clearClip", config.clearClipboard);
}

void markFirstClearShown(bool& showFirstClearCard) {
    if (showFirstClearCard) showFirstClearCard = false;
    writeBool("vantry.firstClearShown", true);
}

void forgetKeptCommand(const std::string& command) { forgetEntry("vantry.kept.commands", command); }

void forgetNeverSuggest(const std::string& app) { forgetEntry("vantry.never.suggest", app); }

namespace {

std::vector<std::string> learnedEntries(const char* key) {
    const auto listed = readStringArray(key);
    const std::set<std::string> unique(listed.begin(), listed.end());
    return {unique.begin(), unique.end()};
}

}  // namespace

std::vector<std::string> keptCommands() { return learnedEntries("vantry.kept.commands"); }

std::vector<std::string> neverSuggest() { return learnedEntries("vantry.never.suggest"); }

}  // namespace vantry::SettingsPersistence
