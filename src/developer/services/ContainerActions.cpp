/*
 * Reads images and containers into ToolsState and runs the acts on them through the service's
 * runTracked. refresh raises the scanning flag and starts read, which scans in the background
 * lane, publishes the result and lowers the flag. Each act builds its command with ToolCommands
 * and passes refreshAfter as the completion, so the lists are read again when the command ends,
 * failed or not.
 */
#include "developer/services/ContainerActions.h"

#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "developer/services/ToolsServiceParts.h"
#include "developer/services/ToolsState.h"

namespace vantry {

void ContainerActions::refresh() {
    ToolsState& tools = *reach_.parts.tools;
    // A refresh asked for during a scan is dropped, not queued.
    if (tools.dockerScanning()) return;
    tools.setDockerScanning(true);
    read();
}

QCoro::Task<> ContainerActions::read() {
    // This copy lives in the coroutine's frame. After the wait `this` may be gone, so the copy is
    // tested before reach_ is touched again.
    const QPointer<QObject> owner = reach_.owner;
    auto scan = reach_.parts.scanContainers;
    auto pending = reach_.offMain.run(QualityOfService::utility, [scan] { return scan(); });
    ContainerScanResult found = co_await pending;
    if (!owner) co_return;
    ToolsState& tools = *reach_.parts.tools;
    tools.setContainerImages(std::move(found.images));
    tools.setContainers(std::move(found.containers));
    tools.setDockerAvailable(found.dockerInstalled);
    tools.setDockerRunning(found.dockerRunning);
    tools.setContainerCli(found.cli);
    tools.setDockerScanning(false);
    reach_.readFinished();
}

std::function<void()> ContainerActions::refreshAfter() {
    // This object is a member of the owner, so the owner is tested before `this` is used.
    return [owner = reach_.owner, this] {
        if (owner) refresh();
    };
}

void ContainerActions::removeImage(const ContainerImage& image) {
    const std::string label = "Removing " + image.repoTag;
    const bool byId = image.runtime == "docker" || image.runtime == "podman";
    if (reach_.refuseOption(byId ? image.id : image.repoTag, label)) return;
    reach_.runTracked(ToolCommands::containerRemoveImage(image.runtime, image.id), image.id, label, refreshAfter());
}

void ContainerActions::removeContainer(const ContainerInstance& container) {
    const std::string label = "Removing " + container.name;
    if (reach_.refuseOption(container.id, label)) return;
    reach_.runTracked(ToolCommands::containerRemove(container.runtime, container.id), container.id, label,
                      refreshAfter());
}

void ContainerActions::toggle(const ContainerInstance& container) {
    const std::string label = (container.running ? "Stopping " : "Starting ") + container.name;
    if (reach_.refuseOption(container.id, label)) return;
    reach_.runTracked(ToolCommands::containerToggle(container.runtime, container.id, container.running), container.id,
                      label, refreshAfter());
}

void ContainerActions::prune() {
    // Until a read has stored the tool's name, docker is assumed. The fixed key lets runTracked
    // turn down a second prune while one is waiting or running.
    const std::string cli =
        reach_.parts.tools->containerCli().empty() ? std::string("docker") : reach_.parts.tools->containerCli();
    reach_.runTracked(ToolCommands::containerPrune(cli), "docker:prune", "Pruning Docker", refreshAfter());
}

}  // namespace vantry
