#include "developer/services/ToolsState.h"

#include "base/services/StateFields.h"
#include "model/SettingsPersistence.h"

namespace vantry {

// The editor chosen is known from the start, before the settings load.
ToolsState::ToolsState(QObject* parent)
    : QObject(parent), preferredEditor_(SettingsPersistence::storedPreferredEditor()) {}

void ToolsState::setBrewItems(std::vector<BrewItem> items) {
    brewItems_ = std::move(items);
    emit brewChanged();
}

void ToolsState::setBrewScanning(bool scanning) {
    if (assignIfChanged(brewScanning_, scanning)) emit brewChanged();
}

void ToolsState::setBrewInstalled(bool installed) {
    if (assignIfChanged(brewInstalled_, installed)) emit brewChanged();
}

void ToolsState::setBrewSearchResults(std::vector<std::string> names) {
    if (assignIfChanged(brewSearchResults_, std::move(names))) emit brewSearchChanged();
}

void ToolsState::setBrewSearchCasks(std::set<std::string> casks) {
    if (assignIfChanged(brewSearchCasks_, std::move(casks))) emit brewSearchChanged();
}

void ToolsState::setBrewSearching(bool searching) {
    if (assignIfChanged(brewSearching_, searching)) emit brewSearchChanged();
}

void ToolsState::setBusy(Labels busy) {
    if (assignIfChanged(busy_, std::move(busy))) emit busyChanged();
}

void ToolsState::setContainerImages(std::vector<ContainerImage> images) {
    containerImages_ = std::move(images);
    emit containersChanged();
}

void ToolsState::setContainers(std::vector<ContainerInstance> containers) {
    containers_ = std::move(containers);
    emit containersChanged();
}

void ToolsState::setDockerAvailable(bool available) {
    if (assignIfChanged(dockerAvailable_, available)) emit containersChanged();
}

void ToolsState::setDockerRunning(bool running) {
    if (assignIfChanged(dockerRunning_, running)) emit containersChanged();
}

void ToolsState::setDockerScanning(bool scanning) {
    if (assignIfChanged(dockerScanning_, scanning)) emit containersChanged();
}

void ToolsState::setGlobalPackages(std::vector<GlobalPackage> packages) {
    globalPackages_ = std::move(packages);
    emit globalsChanged();
}

void ToolsState::setGlobalsBusy(Labels busy) {
    if (assignIfChanged(globalsBusy_, std::move(busy))) emit globalsChanged();
}

void ToolsState::setConfirmingCLI(std::optional<std::string> id) {
    if (assignIfChanged(confirmingCLI_, std::move(id))) emit globalsChanged();
}

void ToolsState::setCliChecking(bool checking) {
    if (assignIfChanged(cliChecking_, checking)) emit globalsChanged();
}

void ToolsState::setToolPackages(std::map<std::string, std::vector<ToolPackage>> packages) {
    toolPackages_ = std::move(packages);
    emit toolPackagesChanged();
}

void ToolsState::setPkgBusy(Labels busy) {
    if (assignIfChanged(pkgBusy_, std::move(busy))) emit toolPackagesChanged();
}

void ToolsState::setToolPackagesLoading(bool loading) {
    if (assignIfChanged(toolPackagesLoading_, loading)) emit toolPackagesChanged();
}

void ToolsState::setPendingToolchain(std::optional<std::string> toolchain) {
    if (assignIfChanged(pendingToolchain_, std::move(toolchain))) emit pendingToolchainChanged();
}

void ToolsState::setPreferredEditor(std::string editor) {
    if (assignIfChanged(preferredEditor_, std::move(editor))) emit preferredEditorChanged();
}

void ToolsState::setContainerCli(std::string cli) {
    if (assignIfChanged(containerCli_, std::move(cli))) emit containersChanged();
}

}  // namespace vantry
