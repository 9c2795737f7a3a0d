#pragma once

#include "developer/views/BrewSelection.h"
#include "developer/views/GlobalToolsTab.h"
#include "developer/views/ToolsConfirmations.h"
#include "developer/views/ToolsPageActions.h"
#include "developer/views/ToolsSheets.h"
#include "model/BrewItem.h"
#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"
#include "model/GlobalPackage.h"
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

class AppsState;
class DiskState;
class ToolsState;

// The Developer page's Tools sub-page: the runtimes on the search path
// (a click opens the version manager's sheet or the runtime's profile), the
// global command-line packages (install by name, update, uninstall after a
// confirmation, profile), and the Homebrew and Docker tabs. It reads the
// disk state's runtimes and developer tools and the tools state; coming on screen and each tab change load what
// is still empty; a toolchain another page asked for opens its sheet once.
// Actions go through the services of the environment; without them they do
// nothing. The page's own state starts over each time it is made. The page
// composes the Global tools tab, the Homebrew selection, the sheets and the
// confirmations; none of them knows the page beyond what it is handed.
class DesktopToolsView : public QWidget, public ToolsPageActions {
    Q_OBJECT
public:
    // `apps`, when given, names the casks' icons after the installed apps.
    DesktopToolsView(ToolsState& tools, DiskState& disk, std::string home, const AppsState* apps = nullptr,
                     QWidget* parent = nullptr);

    QWidget* pageWidget() override { return this; }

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
    const std::string& globalManager() const { return globals_.manager(); }
    void setGlobalManager(std::string manager);

    // Containers: the removals and the prune ask first; Start/Stop acts at once.
    void askPrune() override;
    void askRemoveImage(const ContainerImage& image) override;
    void askRemoveContainer(const ContainerInstance& container) override;
    void toggleContainer(const ContainerInstance& container) override;

    // Homebrew: the selection, the filter and the actions of its rows and bulk bar.
    const std::set<std::string>& selectedBrew() const { return brew_.ids(); }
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
    QIcon caskIcon(const std::string& name) const override;
    QWidget* bulkBar() const { return sheets_.bulkBar(); }
    // The Homebrew install sheet, opened by the tab's "Install" pill.
    void showInstall(bool shown) override;
    QWidget* installSheet() const { return sheets_.installSheet(); }

    // The sheets: the toolchain sheet (one at a time), the profile sheet.
    const std::optional<std::string>& inspected() const { return sheets_.inspected(); }
    void inspect(std::optional<std::string> toolId);
    void showProfile(ProfileData data) override;
    void closeProfile();
    QWidget* toolchainSheet() const;
    QWidget* profileSheet() const;
    ConfirmationDialog* pendingConfirmation() const { return confirmations_.pending(); }

    std::string abbreviated(const std::string& path) const override;

    SegmentBar<ToolsSubTab>* subTabs() const { return subTabs_; }
    RescanButton* checkButton() const { return check_; }
    RescanButton* rescanButton() const { return rescan_; }
    QLineEdit* installField() const { return globals_.field(); }
    VantryButton* installButton() const { return globals_.installButton(); }
    KitChoiceButton* managerPicker() const { return globals_.picker(); }
    QWidget* content() const { return content_; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* page);
    void refreshHeader();
    void rebuild();
    QWidget* runtimesBody();
    QWidget* placeholderBody();
    void refreshBulkBar();

    ToolsState& tools_;
    DiskState& disk_;
    std::string home_;
    const AppsState* apps_;
    ToolsSubTab tab_ = ToolsSubTab::languages;
    GlobalToolsTab globals_;
    BrewSelection brew_;
    ToolsSheets sheets_;
    ToolsConfirmations confirmations_;

    QVBoxLayout* page_ = nullptr;
    QPointer<SegmentBar<ToolsSubTab>> subTabs_;
    QPointer<RescanButton> check_;
    QPointer<RescanButton> rescan_;
    QPointer<QWidget> content_;
    QPointer<QWidget> filter_;
};

}  // namespace vantry
