#pragma once

#include "developer/views/SheetScrim.h"
#include "developer/views/ToolsPageActions.h"
#include "developer/views/ToolsRows.h"
#include "model/BrewItem.h"
#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"
#include "model/GlobalPackage.h"
#include "model/SimDevice.h"
#include "model/RuntimeInfo.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/ProfileData.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SegmentBar.h"
#include "ui/views/VantryButton.h"

#include <QLineEdit>

#include <QPointer>
#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QVBoxLayout;

namespace vantry {

class DiskState;
class ToolsServicing;
class ToolsState;

// The Developer page's Tools sub-page: the runtimes on the search path
// (a click opens the version manager's sheet or the runtime's profile), the
// global command-line packages (install by name, update, uninstall after a
// confirmation, profile), and the Homebrew, Docker and Simulators tabs
// (Simulators only where xcrun is). It reads the disk state's runtimes and developer
// tools and the tools state; coming on screen and each tab change load what
// is still empty; a toolchain another page asked for opens its sheet once.
// Actions go through the services of the environment; without them they do
// nothing. The page's own state starts over each time it is made.
class DesktopToolsView : public QWidget, public ToolsPageActions {
    Q_OBJECT
public:
    DesktopToolsView(ToolsState& tools, DiskState& disk, std::string home, QWidget* parent = nullptr);

    QWidget* pageWidget() override { return this; }

    // The tabs the bar offers: Simulators only where /usr/bin/xcrun is (through the system root).
    static std::vector<ToolsSubTab> visibleTabs();

    ToolsSubTab tab() const { return tab_; }
    void setTab(ToolsSubTab tab) override;

    // The two loading steps of the page's hooks.
    void loadVisibleTab();
    void openPendingToolchain();
    // What the header's buttons do.
    void checkUpdates();
    void rescanVisibleTab();

    // Runtimes.
    void openRuntime(const RuntimeInfo& runtime) override;
    void openRuntimeProfile(const RuntimeInfo& runtime) override;
    ProfileData runtimeProfile(const RuntimeInfo& runtime);
    void revealPath(const std::string& path) override;

    // Global packages.
    static std::vector<std::string> presentGlobalManagers(const std::vector<GlobalPackage>& packages);
    static std::vector<std::string> globalManagers(const std::vector<GlobalPackage>& packages);
    // The manager's packages by name (code-point order, stable).
    static std::vector<GlobalPackage> sectionPackages(const std::vector<GlobalPackage>& packages,
                                                      const std::string& manager);
    ProfileData globalProfile(const GlobalPackage& package);
    void openGlobalProfile(const GlobalPackage& package) override;
    void updateGlobal(const GlobalPackage& package) override;
    void copyText(const std::string& text) override;
    void askUninstallGlobal(const GlobalPackage& package) override;
    void installGlobal();
    const std::string& globalManager() const { return globalManager_; }
    void setGlobalManager(std::string manager);

    // Containers: the removals and the prune ask first; Start/Stop acts at once.
    void askPrune() override;
    void askRemoveImage(const ContainerImage& image) override;
    void askRemoveContainer(const ContainerInstance& container) override;
    void toggleContainer(const ContainerInstance& container) override;
    // Simulators: both deletions ask first.
    void askDeleteSimulator(const SimDevice& device) override;
    void askDeleteUnavailableSimulators(int count) override;

    // Homebrew: the selection, the filter and the actions of its rows and bulk bar.
    const std::set<std::string>& selectedBrew() const { return selectedBrew_; }
    void setSelectedBrew(std::set<std::string> ids) override;
    void toggleBrewSelection(const std::string& id) override;
    // The items of the tools state whose id is selected, in list order.
    std::vector<BrewItem> selectedBrewItems() const;
    void setBrewFilter(const QString& filter);
    void updateAllBrew() override;
    void upgradeBrewItem(const BrewItem& item) override;
    void updateSelectedBrew() override;
    void askRemoveBrew(const BrewItem& item) override;
    void askUninstallSelectedBrew() override;
    ProfileData brewProfile(const BrewItem& item) override;
    QWidget* bulkBar() const { return bulkBar_; }
    // The Homebrew install sheet, opened by the tab's "Install" pill.
    void showInstall(bool shown) override;
    QWidget* installSheet() const { return installOverlay_ ? installOverlay_->sheet() : nullptr; }

    // The sheets: the toolchain sheet (one at a time), the profile sheet.
    const std::optional<std::string>& inspected() const { return inspected_; }
    void inspect(std::optional<std::string> toolId);
    void showProfile(ProfileData data) override;
    void closeProfile();
    QWidget* toolchainSheet() const;
    QWidget* profileSheet() const;
    ConfirmationDialog* pendingConfirmation() const { return confirmation_; }

    std::string abbreviated(const std::string& path) const override;

    SegmentBar<ToolsSubTab>* subTabs() const { return subTabs_; }
    RescanButton* checkButton() const { return check_; }
    RescanButton* rescanButton() const { return rescan_; }
    QLineEdit* installField() const { return globalName_; }
    VantryButton* installButton() const { return install_; }
    KitChoiceButton* managerPicker() const { return picker_; }
    QWidget* content() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* page);
    void refreshHeader();
    void rebuild();
    void refreshGlobalsInPlace();
    QWidget* runtimesBody();
    QWidget* globalBody();
    QWidget* installBar();
    QWidget* placeholderBody();
    void refreshInstallButton();
    void placeSheets();
    void refreshBulkBar();
    void confirm(const QString& title, const QString& message, const QString& confirmLabel,
                 std::function<void(ToolsServicing&)> run);

    ToolsState& tools_;
    DiskState& disk_;
    std::string home_;
    ToolsSubTab tab_ = ToolsSubTab::languages;
    std::optional<std::string> inspected_;
    std::string globalManager_ = "npm";
    std::vector<GlobalPackage> shownGlobals_;
    std::set<std::string> selectedBrew_;
    QString brewFilter_;

    QVBoxLayout* page_ = nullptr;
    QPointer<SegmentBar<ToolsSubTab>> subTabs_;
    QPointer<RescanButton> check_;
    QPointer<RescanButton> rescan_;
    QPointer<QWidget> content_;
    QPointer<QLineEdit> globalName_;
    QPointer<VantryButton> install_;
    QPointer<KitChoiceButton> picker_;
    std::vector<QPointer<GlobalRow>> globalRows_;
    QPointer<SheetScrim> toolchainOverlay_;
    QPointer<SheetScrim> profileOverlay_;
    QPointer<SheetScrim> installOverlay_;
    QPointer<ConfirmationDialog> confirmation_;
    QPointer<QWidget> bulkBar_;
    QPointer<QWidget> filter_;
};

}  // namespace vantry
