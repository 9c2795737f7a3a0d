#pragma once

#include "model/DesktopSection.h"
#include "model/QuickToolID.h"
#include "model/NavigationSelections.h"
#include "model/SettingsChoices.h"
#include "model/SettingsTab.h"
#include "model/ToastMessage.h"
#include "overview/OverviewSheet.h"
#include "platform/MemoryCondition.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <optional>
#include <functional>
#include <string>
#include <vector>

namespace vantry {

class AIState;
class AppShellServicing;
class AppsState;
class AskState;
class AutopilotState;
class BrowserState;
class DevicesState;
class DiskScanState;
class DiskState;
class DocketState;
class FeedbackState;
class FreeingState;
class MaintenanceState;
class MemoryState;
class NetworkTabState;
class OverviewCardsState;
class OverviewState;
class PermissionsState;
class PowerState;
class ProcessState;
class QuickToolsState;
class SettingsState;
class ToolsState;
class VitalsState;

// The one observable root of the app: every feature's state, made with the
// model and never replaced, and the app-wide navigation and presentation
// state. Every view and service holds the same instance. Main thread only.
//
// Observed fields notify only when a write changes them. `popoverVisible`
// and `dashboardVisible` are plain: the polling jobs and ticks read them and
// nothing redraws when they change.
class VantryModel : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kBackStackLimit = 32;

    explicit VantryModel(QObject* parent = nullptr);
    ~VantryModel() override;

    // The application delegate, set by the launch; empty before that and
    // after the delegate is gone.
    AppShellServicing* shell() const;
    void setShell(AppShellServicing* shell, QObject* lifetime);

    MemoryState& memory() const { return *memory_; }
    VitalsState& vitals() const { return *vitals_; }
    FreeingState& freeing() const { return *freeing_; }
    ProcessState& process() const { return *process_; }
    DiskState& disk() const { return *disk_; }
    DiskScanState& diskScan() const { return *diskScan_; }
    ToolsState& tools() const { return *tools_; }
    AppsState& apps() const { return *apps_; }
    BrowserState& browsers() const { return *browsers_; }
    DevicesState& devices() const { return *devices_; }
    MaintenanceState& maintenance() const { return *maintenance_; }
    NetworkTabState& network() const { return *network_; }
    AIState& ai() const { return *ai_; }
    AskState& ask() const { return *ask_; }
    SettingsState& settings() const { return *settings_; }
    AutopilotState& autopilot() const { return *autopilot_; }
    PowerState& power() const { return *power_; }
    QuickToolsState& quickTools() const { return *quickTools_; }
    PermissionsState& permissions() const { return *permissions_; }
    FeedbackState& feedback() const { return *feedback_; }
    OverviewState& overview() const { return *overview_; }
    OverviewCardsState& overviewCards() const { return *overviewCards_; }
    DocketState& docket() const { return *docket_; }

    // Navigation. Setting the section directly leaves the history alone.
    DesktopSection desktopSection() const { return desktopSection_; }
    void setDesktopSection(DesktopSection section);
    const std::vector<DesktopSection>& backStack() const { return backStack_; }
    const std::vector<DesktopSection>& forwardStack() const { return forwardStack_; }
    // Shows the page and records where the user came from.
    void navigate(DesktopSection section);
    void goBack();
    void goForward();
    // Drops pages of switched-off features from the history and leaves such
    // a page if it is shown (not recorded in the history).
    void pruneHiddenSections();

    PTab tab() const { return tab_; }
    void setTab(PTab tab);
    Phase phase() const { return phase_; }
    void setPhase(Phase phase);
    FreeKind kind() const { return kind_; }
    void setKind(FreeKind kind);

    bool showSettings() const { return showSettings_; }
    void setShowSettings(bool shown);
    bool showAbout() const { return showAbout_; }
    void setShowAbout(bool shown);
    // The AI page's transcripts browser.
    bool showTranscripts() const { return showTranscripts_; }
    void setShowTranscripts(bool shown);
    bool showFeedback() const { return showFeedback_; }
    void setShowFeedback(bool shown);
    SettingsTab settingsTab() const { return settingsTab_; }
    void setSettingsTab(SettingsTab tab);
    bool showBatterySaver() const { return showBatterySaver_; }
    void setShowBatterySaver(bool shown);
    bool showMemoryRescue() const { return showMemoryRescue_; }
    void setShowMemoryRescue(bool shown);
    // The metric or profile sheet the overview opened; nothing when none is.
    const std::optional<OverviewSheet>& overviewSheet() const { return overviewSheet_; }
    void setOverviewSheet(std::optional<OverviewSheet> sheet);

    bool needsOnboarding() const { return needsOnboarding_; }
    void setNeedsOnboarding(bool needed);
    bool showFirstClearCard() const { return showFirstClearCard_; }
    void setShowFirstClearCard(bool shown);
    // Lowers the first-clear card for good ("vantry.firstClearShown").
    void dismissFirstClearCard();

    // Writes the four presentation options of the quick tools state.
    void savePresentationConfig();

    // Plain flags kept by window routing and the status item.
    bool popoverVisible = false;
    bool dashboardVisible = false;
    // Plain: the computer's name as the pages say it; none asks the system.
    std::function<std::string()> computerName;

    const std::optional<ToastMessage>& toast() const { return toast_; }
    // Shows a toast and clears it after the toast lifetime unless another
    // toast has replaced it meanwhile.
    void showToast(std::string text, ToastStyle style, std::optional<std::string> icon = std::nullopt);
    std::chrono::milliseconds toastLifetime{2200};

    // Full Disk Access is recorded as granted.
    bool hasFullDiskAccess() const;
    // What the status item shows.
    MenuState menuState() const;

    // Reads every stored setting into the states, once per launch.
    void loadSettings();

    // The settings the settings window changes: each changes its field (a
    // setter only when the value differs, a toggle always) and writes its
    // key at once, also when the value did not change.
    void setTemperatureUnit(TempUnit unit);
    void setAppearanceMode(AppearanceMode mode);
    void setCardStyle(CardStyle style);
    void setScanEffect(ScanEffect effect);
    // Also tells the app shell, while there is one, to show or drop the dock presence.
    void toggleMenuBarOnly();
    void toggleSkipIntro();
    // The editor configuration files open in ("" is the system's default).
    void setPreferredEditor(std::string name);

    // Autopilot. Turning it on or off also has the alerting monitors read
    // their switches again (through the app shell, while there is one); the
    // keep-free steps go by 2 GB between 4 and 32.
    void toggleAutopilot();
    void toggleIdleSchedule();
    void toggleTightSchedule();
    void lowerKeepFree();
    void raiseKeepFree();
    void togglePauseBuilds();
    void togglePreClear();

    // Maintenance.
    void setMaintenanceDryRun(bool dryRun);
    void setCacheRemovalPermanent(bool permanent);
    void setAppRemovalPermanent(bool permanent);
    void setSensitivity(Sensitivity sensitivity);
    void toggleClearPackageCaches();
    void toggleClearBuildArtifacts();
    void toggleClearAppCaches();
    // Appends a folder not listed yet (exact text); removes every copy of one.
    // Both write the whole list.
    void addWatchedFolder(const std::string& path);
    void removeWatchedFolder(const std::string& path);

    // The menu-bar item, alerts and quick tools. The backup, privacy and
    // Bluetooth alerts also have the alerting monitors read their switches again.
    void setMenuBarDisplay(MenuBarDisplay display);
    void toggleNotchAnnouncement();
    void toggleBackupAlerts();
    void toggleSustainedPressureAlerts();
    void toggleReclogAlerts();
    void toggleAwakeReminders();
    void togglePrivacyAlerts();
    void toggleBluetoothLowBatteryAlerts();
    void setToolOrder(std::vector<QuickToolID> order);

    // What Autopilot was told to leave alone: every copy of the entry goes
    // from its stored list.
    void forgetKeptCommand(const std::string& command);
    void forgetNeverSuggest(const std::string& app);

signals:
    void navigationChanged();
    void tabChanged();
    void phaseChanged();
    void sheetsChanged();
    void onboardingChanged();
    void toastChanged();

private:
    QPointer<QObject> shellLifetime_;
    AppShellServicing* shell_ = nullptr;

    MemoryState* memory_;
    VitalsState* vitals_;
    FreeingState* freeing_;
    ProcessState* process_;
    DiskState* disk_;
    DiskScanState* diskScan_;
    ToolsState* tools_;
    AppsState* apps_;
    BrowserState* browsers_;
    DevicesState* devices_;
    MaintenanceState* maintenance_;
    NetworkTabState* network_;
    AIState* ai_;
    AskState* ask_;
    SettingsState* settings_;
    AutopilotState* autopilot_;
    PowerState* power_;
    QuickToolsState* quickTools_;
    PermissionsState* permissions_;
    FeedbackState* feedback_;
    OverviewState* overview_;
    OverviewCardsState* overviewCards_;
    DocketState* docket_;

    PTab tab_ = PTab::status;
    DesktopSection desktopSection_ = DesktopSection::dashboard;
    std::vector<DesktopSection> backStack_;
    std::vector<DesktopSection> forwardStack_;
    Phase phase_ = Phase::overview;
    FreeKind kind_ = FreeKind::cache;
    bool showSettings_ = false;
    bool showAbout_ = false;
    bool showTranscripts_ = false;
    bool showFeedback_ = false;
    SettingsTab settingsTab_ = SettingsTab::general;
    bool showBatterySaver_ = false;
    bool showMemoryRescue_ = false;
    std::optional<OverviewSheet> overviewSheet_;
    bool needsOnboarding_ = true;
    bool showFirstClearCard_ = false;
    std::optional<ToastMessage> toast_;
};

}  // namespace vantry
