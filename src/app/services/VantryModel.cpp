/*
 * Creates the feature states, and itself keeps the navigation history, the flags for open sheets
 * and the current toast. Moving between pages shifts sections between a back and a forward stack
 * around the current one. The usual settings writer copies a state's values, lets
 * SettingsPersistence work on the copy, then brings the one affected field into the live state.
 * Some writers also tell the app shell, which may be absent, once the live state is up to date. At
 * launch, loadSettings fills the states from storage in one pass.
 */
#include "app/services/VantryModel.h"

#include "app/services/AppShellServicing.h"

#include "ai/services/AIState.h"
#include "apps/services/AppsState.h"
#include "ask/services/AskState.h"
#include "base/services/StateFields.h"
#include "browsers/services/BrowserState.h"
#include "developer/services/ToolsState.h"
#include "devices/services/DevicesState.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "docket/services/DocketState.h"
#include "feedback/services/FeedbackState.h"
#include "helper/services/MaintenanceState.h"
#include "model/AppDefaults.h"
#include "model/SettingsPersistence.h"
#include "model/services/PowerState.h"
#include "model/services/QuickToolsState.h"
#include "model/services/SettingsState.h"
#include "monitoring/services/FreeingState.h"
#include "model/services/MemoryState.h"
#include "processes/services/ProcessState.h"
#include "system/services/VitalsState.h"
#include "network/services/NetworkTabState.h"
#include "monitoring/OverviewBaselines.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/services/OverviewState.h"
#include "app/services/AutopilotState.h"
#include "app/services/PermissionsState.h"

#include <QTimer>

#include <algorithm>

namespace vantry {

// Each state gets the model as its QObject parent, which ties its lifetime to the model and lets
// the accessors return references without a null check. The body runs after all the initializers,
// so both the overview and the apps state exist when the shared updates are handed over.
VantryModel::VantryModel(QObject* parent)
    : QObject(parent),
      memory_(new MemoryState(this)),
      vitals_(new VitalsState(this)),
      freeing_(new FreeingState(this)),
      process_(new ProcessState(this)),
      disk_(new DiskState(this)),
      diskScan_(new DiskScanState(this)),
      tools_(new ToolsState(this)),
      apps_(new AppsState(this)),
      browsers_(new BrowserState(this)),
      devices_(new DevicesState(this)),
      maintenance_(new MaintenanceState(this)),
      network_(new NetworkTabState(this)),
      ai_(new AIState(this)),
      ask_(new AskState(this)),
      settings_(new SettingsState(this)),
      autopilot_(new AutopilotState(this)),
      power_(new PowerState(this)),
      quickTools_(new QuickToolsState(this)),
      permissions_(new PermissionsState(this)),
      feedback_(new FeedbackState(this)),
      overview_(new OverviewState(this)),
      overviewCards_(new OverviewCardsState(this)),
      docket_(new DocketState(this)) {
    // One reading of the updates waiting for the Overview and the apps pages.
    overview_->shareUpdates(apps_->updatesWaiting());
}

// Nothing is deleted by hand: the states are children of this object, and Qt deletes children in
// the base QObject destructor, after the model's own members are gone.
VantryModel::~VantryModel() = default;

// The interface pointer cannot tell when its object dies, but the QPointer beside it can. Once the
// lifetime object is destroyed this returns null instead of a dangling pointer, so callers should
// ask each time and not keep the result.
AppShellServicing* VantryModel::shell() const { return shellLifetime_ ? shell_ : nullptr; }

// The lifetime must be the QObject whose destruction ends the shell. With a null lifetime, shell()
// returns null even if a shell was given.
void VantryModel::setShell(AppShellServicing* shell, QObject* lifetime) {
    shell_ = shell;
    shellLifetime_ = lifetime;
}

// MARK: - Navigation

void VantryModel::setDesktopSection(DesktopSection section) {
    if (assignIfChanged(desktopSection_, section)) emit navigationChanged();
}

// From the dashboard, navigate(disk) leaves back = [dashboard] and an empty forward stack. goBack
// then gives back = [] and forward = [disk], and goForward restores the first arrangement. Asking
// for the page already shown changes nothing, so repeated clicks neither add duplicates nor lose
// the forward history.
void VantryModel::navigate(DesktopSection section) {
    if (section == desktopSection_) return;
    backStack_.push_back(desktopSection_);
    // Drops from the front, where the oldest entries are. With a limit of 32, a 33rd entry makes
    // the erased range one element long, and the 32 newest stay.
    if (backStack_.size() > kBackStackLimit) {
        backStack_.erase(backStack_.begin(), backStack_.end() - static_cast<std::ptrdiff_t>(kBackStackLimit));
    }
    // A new move starts a new branch, so the pages that were ahead no longer follow from the
    // current one.
    forwardStack_.clear();
    desktopSection_ = section;
    emit navigationChanged();
}

// The signal comes last, after both stacks and the section agree, so a listener that reads them,
// as the menu commands do for Back and Forward, sees the finished move.
void VantryModel::goBack() {
    if (backStack_.empty()) return;
    DesktopSection previous = backStack_.back();
    backStack_.pop_back();
    forwardStack_.push_back(desktopSection_);
    desktopSection_ = previous;
    emit navigationChanged();
}

// Needs no limit check of its own: back and forward moves only shift entries between the stacks,
// so their combined size stays within the limit that navigate enforces.
void VantryModel::goForward() {
    if (forwardStack_.empty()) return;
    DesktopSection next = forwardStack_.back();
    forwardStack_.pop_back();
    backStack_.push_back(desktopSection_);
    desktopSection_ = next;
    emit navigationChanged();
}

// Works on both stacks and the current page, and sends at most one signal at the end. Meant to run
// after the feature flags in the settings state have changed, since it reads them from there.
void VantryModel::pruneHiddenSections() {
    const auto& enabled = settings_->features();
    auto hidden = [&](DesktopSection section) { return !isAllowed(section, enabled); };
    bool changed = false;
    for (auto* stack : {&backStack_, &forwardStack_}) {
        // remove_if moves the kept pages forward in their order and returns the leftover tail.
        // Whether anything was removed has to be read from that tail before erase invalidates its
        // iterators.
        auto removed = std::ranges::remove_if(*stack, hidden);
        changed = changed || !removed.empty();
        stack->erase(removed.begin(), removed.end());
    }
    // Falls back to the dashboard by assigning the field directly. Going through navigate would
    // push the hidden page onto the back stack just cleaned, and would clear the forward stack.
    if (hidden(desktopSection_)) {
        desktopSection_ = DesktopSection::dashboard;
        changed = true;
    }
    if (changed) emit navigationChanged();
}

// MARK: - Presentation

void VantryModel::setTab(PTab tab) {
    if (assignIfChanged(tab_, tab)) emit tabChanged();
}

void VantryModel::setPhase(Phase phase) {
    if (assignIfChanged(phase_, phase)) emit phaseChanged();
}

void VantryModel::setKind(FreeKind kind) {
    // Shares its signal with the phase, so a listener of phaseChanged must read both fields to
    // learn what moved.
    if (assignIfChanged(kind_, kind)) emit phaseChanged();
}

void VantryModel::setShowSettings(bool shown) {
    // All the sheet flags, the settings tab and the overview sheet report through this one signal.
    // A listener has to read the flags again to find out which changed.
    if (assignIfChanged(showSettings_, shown)) emit sheetsChanged();
}

void VantryModel::setShowAbout(bool shown) {
    if (assignIfChanged(showAbout_, shown)) emit sheetsChanged();
}

void VantryModel::setShowTranscripts(bool shown) {
    if (assignIfChanged(showTranscripts_, shown)) emit sheetsChanged();
}

void VantryModel::setShowFeedback(bool shown) {
    if (assignIfChanged(showFeedback_, shown)) emit sheetsChanged();
}

void VantryModel::setSettingsTab(SettingsTab tab) {
    if (assignIfChanged(settingsTab_, tab)) emit sheetsChanged();
}

void VantryModel::setShowBatterySaver(bool shown) {
    if (assignIfChanged(showBatterySaver_, shown)) emit sheetsChanged();
}

void VantryModel::setShowMemoryRescue(bool shown) {
    if (assignIfChanged(showMemoryRescue_, shown)) emit sheetsChanged();
}

void VantryModel::setOverviewSheet(std::optional<OverviewSheet> sheet) {
    if (assignIfChanged(overviewSheet_, std::move(sheet))) emit sheetsChanged();
}

void VantryModel::setNeedsOnboarding(bool needed) {
    // Onboarding and the first-clear card share this signal too.
    if (assignIfChanged(needsOnboarding_, needed)) emit onboardingChanged();
}

void VantryModel::setShowFirstClearCard(bool shown) {
    if (assignIfChanged(showFirstClearCard_, shown)) emit onboardingChanged();
}

// Replaces any toast already showing; there is no queue. The lifetime is read now, so changing
// toastLifetime later affects only toasts shown after that.
void VantryModel::showToast(std::string text, ToastStyle style, std::optional<std::string> icon) {
    ToastMessage message{UUID::random(), std::move(text), style, std::move(icon)};
    // Copied before the message is moved into the member, because the timer needs it to recognise
    // its own toast.
    UUID id = message.id;
    toast_ = std::move(message);
    emit toastChanged();
    // The timer's context is the model, so a clear never outlives it.
    QTimer::singleShot(toastLifetime, this, [this, id] {
        // A toast shown at 0 ms and replaced at 1000 ms has its timer fire at 2200 ms, find
        // another id and leave the newer toast alone. That one is cleared by its own timer at 3200
        // ms. Without the id check the second toast would vanish after 1200 ms.
        if (!toast_ || toast_->id != id) return;
        toast_.reset();
        emit toastChanged();
    });
}

// MARK: - Derived values

bool VantryModel::hasFullDiskAccess() const {
    // Reads the recorded status and asks the system nothing. Any status other than granted counts
    // as no access.
    return permissions_->status(PermissionID::fullDiskAccess) == PermissionStatus::granted;
}

// The order of the tests is the priority: freeing in progress wins over a paused Autopilot, and
// both win over memory health. With Autopilot off, a clogged reading therefore still shows paused.
MenuState VantryModel::menuState() const {
    if (phase_ == Phase::freeing) return MenuState::plunging;
    if (!autopilot_->enabled()) return MenuState::paused;
    switch (memory_->snapshot().health) {
        case Health::backingUp: return MenuState::backingUp;
        case Health::clogged: return MenuState::clogged;
        // A reading that failed shows the calm face: the face never raises
        // an alarm that no reading backs.
        case Health::flowing:
        case Health::unknown: return MenuState::flowing;
    }
    return MenuState::flowing;
}

// MARK: - Settings

void VantryModel::dismissFirstClearCard() {
    // Works on a local so that the member keeps its old value until the setter compares the two.
    // Changing the member first would make the setter see no difference and skip
    // onboardingChanged.
    bool shown = showFirstClearCard_;
    SettingsPersistence::markFirstClearShown(shown);
    setShowFirstClearCard(shown);
}

void VantryModel::savePresentationConfig() {
    SettingsPersistence::savePresentationConfig(quickTools_->values().presentationConfig);
}

void VantryModel::setTemperatureUnit(TempUnit unit) {
    // This copy is the pattern for the setters below: persistence works on the copy, and only the
    // named field is taken from it into the live state. The live object stays unchanged until
    // `set`, which can then still detect a difference.
    SettingsValues values = settings_->values();
    SettingsPersistence::setTemperatureUnit(values, unit);
    settings_->set(&SettingsValues::temperatureUnit, values.temperatureUnit);
}

void VantryModel::setAppearanceMode(AppearanceMode mode) {
    SettingsValues values = settings_->values();
    SettingsPersistence::setAppearanceMode(values, mode);
    settings_->set(&SettingsValues::appearanceMode, values.appearanceMode);
}

void VantryModel::setCardStyle(CardStyle style) {
    SettingsValues values = settings_->values();
    SettingsPersistence::setCardStyle(values, style);
    settings_->set(&SettingsValues::cardStyle, values.cardStyle);
}

void VantryModel::setScanEffect(ScanEffect effect) {
    SettingsValues values = settings_->values();
    SettingsPersistence::setScanEffect(values, effect);
    settings_->set(&SettingsValues::scanEffect, values.scanEffect);
}

void VantryModel::toggleMenuBarOnly() {
    // The copy must be taken before the flip. Both the stored and the live toggle then start from
    // the same value; a copy taken afterwards would start from the opposite one.
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleMenuBarOnly(values);
    settings_->flip(&SettingsValues::menuBarOnly);
    // Read back after the flip, so the shell gets the new value. Without a shell the setting is
    // still stored and flipped.
    if (auto* shell = this->shell()) shell->applyMenuBarOnly(settings_->menuBarOnly());
}

void VantryModel::toggleSkipIntro() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleSkipIntro(values);
    settings_->flip(&SettingsValues::skipIntro);
}

void VantryModel::setPreferredEditor(std::string name) {
    // Persistence comes first because the next line moves the name away; in the other order it
    // would be handed a moved-from string.
    SettingsPersistence::setPreferredEditor(name);
    tools_->setPreferredEditor(std::move(name));
}

// MARK: - Autopilot, maintenance and menu-bar settings

namespace {

// The monitors follow-up of a writer: only while the shell is there.
void followUp(SettingsFollowUp followUp, AppShellServicing* shell) {
    // Other follow-up values need nothing from the shell, so they pass through quietly, as does a
    // missing shell.
    if (followUp == SettingsFollowUp::alertSwitches && shell) shell->alertSwitchesChanged();
}

}  // namespace

void VantryModel::toggleAutopilot() {
    AutopilotValues values = autopilot_->values();
    const SettingsFollowUp next = SettingsPersistence::toggleAutopilot(values);
    autopilot_->flip(&AutopilotValues::enabled);
    // Runs after the flip, so monitors that read their switches again find the new state and not
    // the old one.
    followUp(next, shell());
}

void VantryModel::toggleIdleSchedule() {
    AutopilotValues values = autopilot_->values();
    SettingsPersistence::toggleIdleSchedule(values);
    autopilot_->flip(&AutopilotValues::schedIdle);
}

void VantryModel::toggleTightSchedule() {
    AutopilotValues values = autopilot_->values();
    SettingsPersistence::toggleTightSchedule(values);
    autopilot_->flip(&AutopilotValues::schedTight);
}

void VantryModel::lowerKeepFree() {
    AutopilotValues values = autopilot_->values();
    SettingsPersistence::lowerKeepFree(values);
    // The step and its bounds are applied by SettingsPersistence on the copy. The live state takes
    // the result as it is, so the limits stay in one place.
    autopilot_->set(&AutopilotValues::keepFreeGB, values.keepFreeGB);
}

void VantryModel::raiseKeepFree() {
    AutopilotValues values = autopilot_->values();
    SettingsPersistence::raiseKeepFree(values);
    autopilot_->set(&AutopilotValues::keepFreeGB, values.keepFreeGB);
}

void VantryModel::togglePauseBuilds() {
    AutopilotValues values = autopilot_->values();
    SettingsPersistence::togglePauseDuringBuilds(values);
    autopilot_->flip(&AutopilotValues::pauseDuringBuilds);
}

void VantryModel::togglePreClear() {
    AutopilotValues values = autopilot_->values();
    SettingsPersistence::togglePreClear(values);
    autopilot_->flip(&AutopilotValues::preClearEnabled);
}

void VantryModel::setMaintenanceDryRun(bool dryRun) {
    // The maintenance state exposes this as a single flag, so a plain bool plays the part that the
    // values copy plays in the other setters.
    bool stored = maintenance_->dryRun();
    SettingsPersistence::setMaintenanceDryRun(stored, dryRun);
    maintenance_->setDryRun(stored);
}

void VantryModel::setCacheRemovalPermanent(bool permanent) {
    SettingsValues values = settings_->values();
    SettingsPersistence::setCacheRemovalPermanent(values, permanent);
    settings_->set(&SettingsValues::cacheRemovalPermanent, values.cacheRemovalPermanent);
}

void VantryModel::setAppRemovalPermanent(bool permanent) {
    SettingsValues values = settings_->values();
    SettingsPersistence::setAppRemovalPermanent(values, permanent);
    settings_->set(&SettingsValues::appRemovalPermanent, values.appRemovalPermanent);
}

void VantryModel::setSensitivity(Sensitivity sensitivity) {
    SettingsValues values = settings_->values();
    SettingsPersistence::setSensitivity(values, sensitivity);
    settings_->set(&SettingsValues::sensitivity, values.sensitivity);
}

void VantryModel::toggleClearPackageCaches() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleClearPackageCaches(values);
    settings_->flip(&SettingsValues::clearPackageCaches);
}

void VantryModel::toggleClearBuildArtifacts() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleClearBuildArtifacts(values);
    settings_->flip(&SettingsValues::clearBuildArtifacts);
}

void VantryModel::toggleClearAppCaches() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleClearAppCaches(values);
    settings_->flip(&SettingsValues::clearAppCaches);
}

void VantryModel::addWatchedFolder(const std::string& path) {
    SettingsValues values = settings_->values();
    SettingsPersistence::addWatchedFolder(values, path);
    // Hands over the complete list from the copy, not just the new entry, so live and stored lists
    // come from the same edit.
    settings_->set(&SettingsValues::watchedFolders, values.watchedFolders);
}

void VantryModel::removeWatchedFolder(const std::string& path) {
    SettingsValues values = settings_->values();
    SettingsPersistence::removeWatchedFolder(values, path);
    settings_->set(&SettingsValues::watchedFolders, values.watchedFolders);
}

void VantryModel::setMenuBarDisplay(MenuBarDisplay display) {
    SettingsValues values = settings_->values();
    SettingsPersistence::setMenuBarDisplay(values, display);
    settings_->set(&SettingsValues::menuBarDisplay, values.menuBarDisplay);
}

void VantryModel::toggleNotchAnnouncement() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleNotchAnnouncement(values);
    settings_->flip(&SettingsValues::notchAnnouncement);
}

void VantryModel::toggleBackupAlerts() {
    SettingsValues values = settings_->values();
    const SettingsFollowUp next = SettingsPersistence::toggleBackupAlerts(values);
    settings_->flip(&SettingsValues::backupAlerts);
    // The live switch is already flipped here, so the monitors, when told, read the new setting.
    followUp(next, shell());
}

// Stores and flips only: this switch, like the reclog and awake reminders, passes no follow-up to
// the shell.
void VantryModel::toggleSustainedPressureAlerts() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleSustainedPressureAlerts(values);
    settings_->flip(&SettingsValues::sustainedPressureAlerts);
}

void VantryModel::toggleReclogAlerts() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleReclogAlerts(values);
    settings_->flip(&SettingsValues::reclogAlerts);
}

void VantryModel::toggleAwakeReminders() {
    SettingsValues values = settings_->values();
    SettingsPersistence::toggleAwakeReminders(values);
    settings_->flip(&SettingsValues::awakeReminders);
}

void VantryModel::togglePrivacyAlerts() {
    SettingsValues values = settings_->values();
    const SettingsFollowUp next = SettingsPersistence::togglePrivacyAlerts(values);
    settings_->flip(&SettingsValues::privacyAlerts);
    followUp(next, shell());
}

void VantryModel::toggleBluetoothLowBatteryAlerts() {
    SettingsValues values = settings_->values();
    const SettingsFollowUp next = SettingsPersistence::toggleBluetoothLowBatteryAlerts(values);
    settings_->flip(&SettingsValues::bluetoothLowBatteryAlerts);
    followUp(next, shell());
}

// Unlike the single-field writers, this puts the whole set of quick tool values back. The copy is
// taken immediately before, so the other quick tool values carry over.
void VantryModel::setToolOrder(std::vector<QuickToolID> order) {
    QuickToolsValues values = quickTools_->values();
    SettingsPersistence::setToolOrder(values, std::move(order));
    quickTools_->setValues(values);
}

// Touches storage only. No state in this model is updated and no signal is sent, so a page listing
// these entries has to read them again.
void VantryModel::forgetKeptCommand(const std::string& command) { SettingsPersistence::forgetKeptCommand(command); }

void VantryModel::forgetNeverSuggest(const std::string& app) { SettingsPersistence::forgetNeverSuggest(app); }

// Fills the states through their own setters and not through the toggles or the settings writers
// above, so loading does not write the values back through SettingsPersistence.
void VantryModel::loadSettings() {
    StoredSettings stored = SettingsPersistence::load();
    // The baselines are read from the defaults store on their own and are not part of the stored
    // settings loaded above.
    overview_->setBaselines(OverviewBaselines::load(AppDefaults::store()));
    overviewCards_->setOrder(stored.cardOrder);
    overviewCards_->setHidden(stored.cardsHidden);
    overviewCards_->setArrangement(stored.overviewArrangement);
    quickTools_->setValues(stored.quickTools);
    autopilot_->setValues(stored.autopilot);
    vitals_->setBestHealthDate(stored.bestHealthDate);
    vitals_->setBestHealthToday(static_cast<int>(stored.bestHealthToday));
    tools_->setPreferredEditor(stored.preferredEditor);
    // The flag starts as true, so onboardingChanged is sent here only when the stored value says
    // onboarding is done.
    setNeedsOnboarding(stored.needsOnboarding);
    maintenance_->setDryRun(stored.maintenanceDryRun);
    // Comes last, so whatever responds to the settings being replaced finds the other states
    // already holding their stored values.
    settings_->setValues(stored.settings);
}

}  // namespace vantry
