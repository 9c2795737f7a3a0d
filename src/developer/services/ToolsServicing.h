#pragma once

#include "model/BrewItem.h"
#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"
#include "model/GlobalPackage.h"
#include "model/ToolPackage.h"

#include <string>

namespace vantry {

// What the developer pages ask of the tools service. Every operation
// returns at once; its work runs in the background, shows its progress in
// the tools state's busy maps and ends in a toast. An action on an item
// that already has one running is refused. Main thread only.
class ToolsServicing {
public:
    virtual ~ToolsServicing() = default;

    // Opens a file or folder ("~" is the home folder) in the user's editor.
    virtual void openInEditor(const std::string& path) = 0;
    // Opens a file with the cursor on a line, where the editor's own tool can.
    virtual void openInEditorAtLine(const std::string& path, long line) = 0;

    // Homebrew: the inventory again; a search (2 characters or more, at most
    // 40 names); installing a found name; removing, updating one installed
    // item; updating every outdated one, one after another.
    virtual void refreshBrew() = 0;
    virtual void searchBrew(const std::string& query) = 0;
    virtual void installBrew(const std::string& name, bool cask) = 0;
    virtual void uninstallBrew(const BrewItem& item) = 0;
    virtual void upgradeBrew(const BrewItem& item) = 0;
    virtual void upgradeAllBrew() = 0;

    // Global command-line packages of npm, pnpm, yarn and bun.
    virtual void installGlobal(const std::string& manager, const std::string& name) = 0;
    virtual void checkGlobalUpdates() = 0;
    virtual void upgradeGlobal(const GlobalPackage& package) = 0;
    virtual void uninstallGlobal(const GlobalPackage& package) = 0;

    // A language version through nvm, pyenv, rbenv or rustup.
    virtual void installVersion(const std::string& manager, const std::string& version) = 0;
    // What one toolchain holds, and removing or updating one of its packages
    // (`permanent` deletes a Trash-able folder for good).
    virtual void loadToolPackages(const std::string& toolchain) = 0;
    virtual void removeToolPackage(const ToolPackage& package, bool permanent) = 0;
    virtual void upgradeToolPackage(const ToolPackage& package) = 0;

    // Containers and images of Docker (or Podman) and of the platform's
    // `container` tool.
    virtual void refreshContainers() = 0;
    virtual void removeImage(const ContainerImage& image) = 0;
    virtual void removeContainer(const ContainerInstance& container) = 0;
    virtual void toggleContainer(const ContainerInstance& container) = 0;
    virtual void pruneDocker() = 0;
};

}  // namespace vantry
