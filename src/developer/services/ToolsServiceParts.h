#pragma once

#include "developer/ContainerInventory.h"
#include "developer/ToolCommands.h"
#include "disk/ReclaimOutcome.h"
#include "model/BrewItem.h"
#include "model/GlobalPackage.h"
#include "model/ToastMessage.h"
#include "model/ToolPackage.h"
#include "platform/CommandRunner.h"
#include "platform/DesktopApplications.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

class AuditLog;
class ToolsState;

// What the tools service is built from. Everything but the state has this
// machine's behaviour when left empty; tests replace the editors, the
// launcher and the default opener.
struct ToolsServiceParts {
    ToolsState* tools = nullptr;  // required: the preferred editor
    std::string home;             // "" is the process's home folder
    std::shared_ptr<CommandRunner> commands;  // the system runner
    // The installed editors' names, sorted; and the desktop entry of one.
    std::function<std::vector<std::string>()> installedEditors;
    std::function<std::optional<DesktopEntry>(const std::string& name)> editorEntry;
    // Where a command is on the runner's search path ("" when absent).
    std::function<std::string(std::string_view name)> findCommand;
    // Starts the argument vector (its program first, looked up on the search
    // path) on its own; true only when it started. Any thread.
    std::function<bool(const std::vector<std::string>& arguments)> launch;
    // Opens a local file with the desktop's default application; main thread.
    std::function<bool(const std::string& path)> openWithDefault;
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;

    // Where the uninstall and prune records go (none: not recorded).
    AuditLog* audit = nullptr;
    // Starts the developer-tools inventory scan again.
    std::function<void()> rescanDevSpace;
    // The blocking reads, run in the background lane; this machine's when empty.
    std::function<std::vector<BrewItem>()> listBrew;
    std::function<std::vector<GlobalPackage>()> listGlobals;
    std::function<std::map<std::string, std::string>()> latestGlobals;
    std::function<std::vector<ToolPackage>(const std::string& toolchain)> listToolPackages;
    // Removing a toolchain package's folder: through DiskRemover.reclaim (to
    // the Trash, or for good), and for good through the removal funnel.
    std::function<ReclaimOutcome(const std::string& path, const std::string& label, bool permanent)> reclaim;
    // Deletes the path for good, only while it is the object `seen` names.
    std::function<bool(const std::string& path, const std::optional<FileIdentity>& seen)> disposePermanently;
    std::function<ContainerScanResult()> scanContainers;
};

}  // namespace vantry
