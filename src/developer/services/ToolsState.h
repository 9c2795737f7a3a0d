#pragma once

#ifndef Q_MOC_RUN
#include "model/BrewItem.h"
#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"
#include "model/GlobalPackage.h"
#include "model/ToolPackage.h"
#endif

#include <QObject>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// The developer tools pages' state: what the Homebrew, container,
// global-package and toolchain listings last found, which items have an
// action running (busy maps: key -> progress label), and the preferred
// editor. Main thread only. A setter of a flag, number, text,
// set or map notifies only on a change; record lists and the toolchain
// map always notify; an in-place change of a map always notifies.
class ToolsState : public QObject {
    Q_OBJECT
public:
    using Labels = std::map<std::string, std::string>;

    explicit ToolsState(QObject* parent = nullptr);

    // Homebrew (brewChanged).
    const std::vector<BrewItem>& brewItems() const { return brewItems_; }
    void setBrewItems(std::vector<BrewItem> items);
    bool brewScanning() const { return brewScanning_; }
    void setBrewScanning(bool scanning);
    bool brewInstalled() const { return brewInstalled_; }
    void setBrewInstalled(bool installed);

    // Homebrew search (brewSearchChanged).
    const std::vector<std::string>& brewSearchResults() const { return brewSearchResults_; }
    void setBrewSearchResults(std::vector<std::string> names);
    const std::set<std::string>& brewSearchCasks() const { return brewSearchCasks_; }
    void setBrewSearchCasks(std::set<std::string> casks);
    bool brewSearching() const { return brewSearching_; }
    void setBrewSearching(bool searching);

    // Installs and the Homebrew and container actions (busyChanged).
    const Labels& busy() const { return busy_; }
    void setBusy(Labels busy);
    template <class Change>
    void changeBusy(Change&& change) {
        change(busy_);
        emit busyChanged();
    }

    // Containers (containersChanged).
    const std::vector<ContainerImage>& containerImages() const { return containerImages_; }
    void setContainerImages(std::vector<ContainerImage> images);
    const std::vector<ContainerInstance>& containers() const { return containers_; }
    void setContainers(std::vector<ContainerInstance> containers);
    bool dockerAvailable() const { return dockerAvailable_; }
    void setDockerAvailable(bool available);
    bool dockerRunning() const { return dockerRunning_; }
    void setDockerRunning(bool running);
    bool dockerScanning() const { return dockerScanning_; }
    void setDockerScanning(bool scanning);
    // The Docker-style CLI that answered ("docker" or "podman"), else the one present, else "".
    const std::string& containerCli() const { return containerCli_; }
    void setContainerCli(std::string cli);

    // Global packages (globalsChanged).
    const std::vector<GlobalPackage>& globalPackages() const { return globalPackages_; }
    void setGlobalPackages(std::vector<GlobalPackage> packages);
    const Labels& globalsBusy() const { return globalsBusy_; }
    void setGlobalsBusy(Labels busy);
    template <class Change>
    void changeGlobalsBusy(Change&& change) {
        change(globalsBusy_);
        emit globalsChanged();
    }
    const std::optional<std::string>& confirmingCLI() const { return confirmingCLI_; }
    void setConfirmingCLI(std::optional<std::string> id);
    bool cliChecking() const { return cliChecking_; }
    void setCliChecking(bool checking);

    // Toolchain packages (toolPackagesChanged).
    const std::map<std::string, std::vector<ToolPackage>>& toolPackages() const { return toolPackages_; }
    void setToolPackages(std::map<std::string, std::vector<ToolPackage>> packages);
    template <class Change>
    void changeToolPackages(Change&& change) {
        change(toolPackages_);
        emit toolPackagesChanged();
    }
    const Labels& pkgBusy() const { return pkgBusy_; }
    void setPkgBusy(Labels busy);
    template <class Change>
    void changePkgBusy(Change&& change) {
        change(pkgBusy_);
        emit toolPackagesChanged();
    }
    bool toolPackagesLoading() const { return toolPackagesLoading_; }
    void setToolPackagesLoading(bool loading);

    // A toolchain another page asks the Tools page to open, once.
    const std::optional<std::string>& pendingToolchain() const { return pendingToolchain_; }
    void setPendingToolchain(std::optional<std::string> toolchain);

    // The editor developer files open in ("" for the default).
    const std::string& preferredEditor() const { return preferredEditor_; }
    void setPreferredEditor(std::string editor);

signals:
    void brewChanged();
    void brewSearchChanged();
    void busyChanged();
    void containersChanged();
    void globalsChanged();
    void toolPackagesChanged();
    void pendingToolchainChanged();
    void preferredEditorChanged();

private:
    std::vector<BrewItem> brewItems_;
    bool brewScanning_ = false;
    bool brewInstalled_ = true;
    std::vector<std::string> brewSearchResults_;
    std::set<std::string> brewSearchCasks_;
    bool brewSearching_ = false;
    Labels busy_;
    std::vector<ContainerImage> containerImages_;
    std::vector<ContainerInstance> containers_;
    bool dockerAvailable_ = false;
    bool dockerRunning_ = false;
    bool dockerScanning_ = false;
    std::string containerCli_;
    std::vector<GlobalPackage> globalPackages_;
    Labels globalsBusy_;
    Labels pkgBusy_;
    std::optional<std::string> confirmingCLI_;
    bool cliChecking_ = false;
    std::map<std::string, std::vector<ToolPackage>> toolPackages_;
    bool toolPackagesLoading_ = false;
    std::optional<std::string> pendingToolchain_;
    std::string preferredEditor_;
};

}  // namespace vantry
