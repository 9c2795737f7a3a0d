#pragma once

#include "developer/ContainerInventory.h"
#include "developer/ToolCommands.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

namespace vantry {

class OwnedWork;
struct ToolsServiceParts;

// What the container reads and actions use of the tools service they run for.
struct ContainerActionsReach {
    // The service; once it is gone a read publishes nothing.
    QPointer<QObject> owner;
    const ToolsServiceParts& parts;
    OwnedWork& offMain;
    // After each read is published.
    std::function<void()> readFinished;
    // The service's command frame (ToolsService::runTracked).
    std::function<bool(ToolCommand command, const std::string& key, const std::string& label,
                       std::function<void()> completion)>
        runTracked;
    // Refuses, with a toast, a value that would read as an option.
    std::function<bool(const std::string& value, const std::string& label)> refuseOption;
};

// The Docker or Podman containers and images: read into the tools state,
// removed, started, stopped and pruned, each act followed by a fresh read.
class ContainerActions {
public:
    explicit ContainerActions(ContainerActionsReach reach) : reach_(std::move(reach)) {}

    void refresh();
    void removeImage(const ContainerImage& image);
    void removeContainer(const ContainerInstance& container);
    void toggle(const ContainerInstance& container);
    void prune();

private:
    QCoro::Task<> read();
    // Reads again once an act is done, while the service is there.
    std::function<void()> refreshAfter();

    ContainerActionsReach reach_;
};

}  // namespace vantry
