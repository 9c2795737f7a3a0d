#pragma once

#include "base/Dates.h"
#include "model/FeatureFlag.h"
#include "model/MetricDomain.h"
#include "model/OverviewArrangement.h"
#include "model/PresentationConfig.h"
#include "model/QuickToolID.h"
#include "model/SettingsChoices.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The stored settings, grouped by the observable state each lands in. The
// initial values are what an absent key gives.

// SettingsState (launchAtLogin is not stored here: it mirrors the login item).
struct SettingsValues {
    bool backupAlerts = true;
    bool menuBarNudge = false;
    bool sustainedPressureAlerts = false;
    bool reclogAlerts = false;
    Sensitivity sensitivity = Sensitivity::balanced;
    std::vector<std::string> watchedFolders;
    bool clearPackageCaches = true;
    bool clearBuildArtifacts = true;
    bool clearAppCaches = true;
    TempUnit temperatureUnit = TempUnit::automatic;
    AppearanceMode appearanceMode = AppearanceMode::system;
    CardStyle cardStyle = CardStyle::flat;
    ScanEffect scanEffect = ScanEffect::automatic;
    bool cacheRemovalPermanent = true;
    bool appRemovalPermanent = false;
    bool menuBarOnly = false;
    bool skipIntro = false;
    MenuBarDisplay menuBarDisplay = MenuBarDisplay::runner;
    bool privacyAlerts = false;
    bool bluetoothLowBatteryAlerts = false;
    bool awakeReminders = true;
    bool notchAnnouncement = true;
    std::set<FeatureFlag> features;
    friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

// AutopilotState.
struct AutopilotValues {
    bool enabled = true;
    bool schedIdle = true;
    bool schedTight = true;
    bool schedNightly = false;
    std::int64_t keepFreeGB = 8;
    bool pauseDuringBuilds = true;
    bool preClearEnabled = true;
    friend bool operator==(const AutopilotValues&, const AutopilotValues&) = default;
};

// QuickToolsState.
struct QuickToolsValues {
    std::vector<QuickToolID> order;
    std::string focusShortcutName;
    PresentationConfig presentationConfig{true, true, true, false};
    friend bool operator==(const QuickToolsValues&, const QuickToolsValues&) = default;
};

// Everything the launch reads in one go.
struct StoredSettings {
    SettingsValues settings;
    AutopilotValues autopilot;
    QuickToolsValues quickTools;
    bool maintenanceDryRun = false;   // MaintenanceState.dryRun
    std::string preferredEditor;      // ToolsState.preferredEditor
    bool needsOnboarding = true;      // the central model
    Date bestHealthDate = distantPast();  // VitalsState
    std::int64_t bestHealthToday = 0;     // VitalsState
    std::vector<MetricDomain> cardOrder;  // OverviewCardsState.order
    std::set<MetricDomain> cardsHidden;   // OverviewCardsState.hidden
    OverviewArrangement overviewArrangement;
};

// What the caller must do after a writer, beyond the write itself.
enum class SettingsFollowUp {
    none,
    alertSwitches,     // prime the monitors' baselines and note the alert switches
    activationPolicy,  // menu-bar-only changed: accessory or regular app
};

// The settings table: one defaults key per setting in the shared store (the
// feature flags alone in the app's own domain). `load` reads it once per
// launch; each writer changes the value it is given and then writes its key,
// also when the value did not change. Main thread only.
namespace SettingsPersistence {

// Reads the whole table, with the overview arrangement and the one-time card
// style migration. `now` decides whether the best-health date is today.
StoredSettings load(Date now = std::chrono::system_clock::now());

SettingsFollowUp toggleAutopilot(AutopilotValues& autopilot);
void toggleIdleSchedule(AutopilotValues& autopilot);
void toggleTightSchedule(AutopilotValues& autopilot);
void raiseKeepFree(AutopilotValues& autopilot);
void lowerKeepFree(AutopilotValues& autopilot);
void togglePauseDuringBuilds(AutopilotValues& autopilot);
void togglePreClear(AutopilotValues& autopilot);

void setSensitivity(SettingsValues& settings, Sensitivity sensitivity);
SettingsFollowUp toggleBackupAlerts(SettingsValues& settings);
void toggleSustainedPressureAlerts(SettingsValues& settings);
void toggleReclogAlerts(SettingsValues& settings);
void toggleClearPackageCaches(SettingsValues& settings);
void toggleClearBuildArtifacts(SettingsValues& settings);
void toggleClearAppCaches(SettingsValues& settings);
void addWatchedFolder(SettingsValues& settings, const std::string& path);
void removeWatchedFolder(SettingsValues& settings, const std::string& path);
void setTemperatureUnit(SettingsValues& settings, TempUnit unit);
void setAppearanceMode(SettingsValues& settings, AppearanceMode mode);
void setCardStyle(SettingsValues& settings, CardStyle style);
void setScanEffect(SettingsValues& settings, ScanEffect effect);
void setCacheRemovalPermanent(SettingsValues& settings, bool permanent);
void setAppRemovalPermanent(SettingsValues& settings, bool permanent);
void setMenuBarDisplay(SettingsValues& settings, MenuBarDisplay display);
SettingsFollowUp toggleMenuBarOnly(SettingsValues& settings);
void toggleSkipIntro(SettingsValues& settings);
SettingsFollowUp togglePrivacyAlerts(SettingsValues& settings);
SettingsFollowUp toggleBluetoothLowBatteryAlerts(SettingsValues& settings);
void toggleAwakeReminders(SettingsValues& settings);
void toggleNotchAnnouncement(SettingsValues& settings);

void setMaintenanceDryRun(bool& dryRun, bool value);
// "vantry.editor": the editor's name, "" for the system's default (and for
// a stored value that is not text).
std::string storedPreferredEditor();
void setPreferredEditor(const std::string& name);
void setToolOrder(QuickToolsValues& quickTools, std::vector<QuickToolID> order);
void savePresentationConfig(const PresentationConfig& config);
void markFirstClearShown(bool& showFirstClearCard);

// For the learned-preferences view: drop every copy of one entry from
// "vantry.kept.commands" / "vantry.never.suggest" (written back also when it
// was not listed).
void forgetKeptCommand(const std::string& command);
void forgetNeverSuggest(const std::string& app);
// Those two lists as the view shows them: each entry once, in ascending
// byte order; an absent key reads as empty.
std::vector<std::string> keptCommands();
std::vector<std::string> neverSuggest();

}  // namespace SettingsPersistence

}  // namespace vantry
