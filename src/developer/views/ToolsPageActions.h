#pragma once

#include "model/BrewItem.h"
#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"
#include "model/GlobalPackage.h"
#include "model/RuntimeInfo.h"
#include "ui/views/ProfileData.h"

#include <QIcon>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class QWidget;

namespace vantry {

// The Tools page's tabs in the switch's order; the raw value is the title.
enum class ToolsSubTab { languages, global, homebrew, docker };
inline constexpr std::array kAllToolsSubTabs{ToolsSubTab::languages, ToolsSubTab::global, ToolsSubTab::homebrew,
                                             ToolsSubTab::docker};
std::string_view rawValue(ToolsSubTab tab);  // "Runtimes", "Global tools", "Homebrew", "Docker"
std::optional<ToolsSubTab> toolsSubTabFromRaw(std::string_view raw);

// What the Tools page's tabs, rows and sheets ask of the page around them.
// DesktopToolsView is the page; the tabs hold it as this, so they need
// nothing of the page itself.
class ToolsPageActions {
public:
    // The page's widget: the rows' callbacks ask nothing once it is gone.
    virtual QWidget* pageWidget() = 0;

    virtual void setTab(ToolsSubTab tab) = 0;
    // Runtimes.
    virtual void openRuntime(const RuntimeInfo& runtime) = 0;
    virtual void openRuntimeProfile(const RuntimeInfo& runtime) = 0;
    virtual void revealPath(const std::string& path) = 0;
    // Global packages.
    virtual void openGlobalProfile(const GlobalPackage& package) = 0;
    virtual void updateGlobal(const GlobalPackage& package) = 0;
    virtual void copyText(const std::string& text) = 0;
    virtual void askUninstallGlobal(const GlobalPackage& package) = 0;
    // Containers.
    virtual void askPrune() = 0;
    virtual void askRemoveImage(const ContainerImage& image) = 0;
    virtual void askRemoveContainer(const ContainerInstance& container) = 0;
    virtual void toggleContainer(const ContainerInstance& container) = 0;
    // Homebrew.
    virtual void setSelectedBrew(std::set<std::string> ids) = 0;
    virtual void toggleBrewSelection(const std::string& id) = 0;
    virtual void updateAllBrew() = 0;
    virtual void upgradeBrewItem(const BrewItem& item) = 0;
    virtual void updateSelectedBrew() = 0;
    virtual void askRemoveBrew(const BrewItem& item) = 0;
    virtual void askUninstallSelectedBrew() = 0;
    virtual ProfileData brewProfile(const BrewItem& item) = 0;
    // The installed app matching a cask's name, else the generic app icon.
    virtual QIcon caskIcon(const std::string& name) const = 0;
    virtual void showInstall(bool shown) = 0;
    // The profile sheet.
    virtual void showProfile(ProfileData data) = 0;

    virtual std::string abbreviated(const std::string& path) const = 0;

protected:
    ~ToolsPageActions() = default;
};

}  // namespace vantry
