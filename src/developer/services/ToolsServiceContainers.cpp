// The tools service's container reads and actions.
#include "developer/services/ToolsService.h"

#include "base/services/BackgroundLane.h"
#include "developer/services/ToolsState.h"

namespace vantry {

// Publishes one container scan into the tools state. A call during a running scan returns at once:
// it is not queued and emits no readFinished of its own.
void ToolsService::refreshContainers() {
    ToolsState& tools = *parts_.tools;
    if (tools.dockerScanning()) return;
    tools.setDockerScanning(true);
    // The lambda captures nothing and takes the service as a parameter, because parameters live in
    // the coroutine frame while captures would die with the temporary lambda at the first
    // suspension.
    [](QPointer<ToolsService> self) -> QCoro::Task<> {
        auto scan = self->parts_.scanContainers;
        auto pending = self->offMain_.run(QualityOfService::utility, [scan] { return scan(); });
        ContainerScanResult found = co_await pending;
        // The service may be destroyed while the scan runs; its result is then dropped.
        if (!self) co_return;
        ToolsState& tools = *self->parts_.tools;
        tools.setContainerImages(std::move(found.images));
        tools.setContainers(std::move(found.containers));
        tools.setDockerAvailable(found.dockerInstalled);
        tools.setDockerRunning(found.dockerRunning);
        tools.setContainerCli(found.cli);
        // Cleared only after the results are stored, so a new scan cannot start before this one is
        // published.
        tools.setDockerScanning(false);
        emit self->readFinished();
    }(QPointer(this));
}

void ToolsService::removeImage(const ContainerImage& image) {
    const std::string label = "Removing " + image.repoTag;
    const bool byId = image.runtime == "docker" || image.runtime == "podman";
    if (refuseOption(byId ? image.id : image.repoTag, label)) return;
    QPointer self(this);
    runTracked(ToolCommands::containerRemoveImage(image.runtime, image.id), image.id, label, [self] {
        if (self) self->refreshContainers();
    });
}

void ToolsService::removeContainer(const ContainerInstance& container) {
    const std::string label = "Removing " + container.name;
    if (refuseOption(container.id, label)) return;
    QPointer self(this);
    // The container's id is the busy key, shared with toggleContainer, so removing and toggling
    // one container cannot overlap. The completion rescans after a failure too.
    runTracked(ToolCommands::containerRemove(container.runtime, container.id), container.id, label, [self] {
        if (self) self->refreshContainers();
    });
}

void ToolsService::toggleContainer(const ContainerInstance& container) {
    // The passed snapshot decides the direction: running with name "web" gives "Stopping web",
    // otherwise "Starting web".
    const std::string label = (container.running ? "Stopping " : "Starting ") + container.name;
    if (refuseOption(container.id, label)) return;
    QPointer self(this);
    runTracked(ToolCommands::containerToggle(container.runtime, container.id, container.running), container.id, label,
               [self] {
                   if (self) self->refreshContainers();
               });
}

void ToolsService::pruneDocker() {
    const std::string cli = parts_.tools->containerCli().empty() ? std::string("docker") : parts_.tools->containerCli();
    QPointer self(this);
    // The fixed key refuses a second prune while one runs, whichever CLI is in use.
    runTracked(ToolCommands::containerPrune(cli), "docker:prune", "Pruning Docker", [self] {
        if (self) self->refreshContainers();
    });
}

}  // namespace vantry
