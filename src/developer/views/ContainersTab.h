#pragma once

#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"

#include <QString>
#include <QWidget>

namespace vantry {

class ToolsPageActions;
class RowMenu;
class ToolsState;

// The Tools page's Docker tab: which runtime answered, the images and
// containers of the tools state with their busy labels, Start/Stop and
// menus, "Prune unused" while the engine runs and holds images, and the
// notes of a missing or stopped runtime. Removals and the prune only ask the
// page for a confirmation.
namespace ContainersTab {

// "Docker running" or "Podman stopped"; "no runtime".
QString runtimeSummary(const ToolsState& tools);
QWidget* make(ToolsPageActions* page, const ToolsState& tools);

}  // namespace ContainersTab

// One image: its tile, repository and tag, when it was made, its size and
// its menu ("Remove", "Copy ID"), or its busy label.
class ImageRow : public QWidget {
    Q_OBJECT
public:
    ImageRow(ToolsPageActions* page, ContainerImage image, const std::string* busy, QWidget* parent = nullptr);
    const ContainerImage& image() const { return image_; }
    RowMenu* menu() const { return menu_; }

private:
    ContainerImage image_;
    RowMenu* menu_ = nullptr;
};

// One container: its status dot, name, image and status, Start or Stop and
// its menu, or its busy label.
class ContainerRow : public QWidget {
    Q_OBJECT
public:
    ContainerRow(ToolsPageActions* page, ContainerInstance container, const std::string* busy, QWidget* parent = nullptr);
    const ContainerInstance& container() const { return container_; }
    RowMenu* menu() const { return menu_; }
    QWidget* toggle() const { return toggle_; }

private:
    ContainerInstance container_;
    RowMenu* menu_ = nullptr;
    QWidget* toggle_ = nullptr;
};

}  // namespace vantry
