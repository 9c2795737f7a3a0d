#pragma once

#include "model/SimDevice.h"

#include <QWidget>

namespace vantry {

class ToolsPageActions;
class RowMenu;
class ToolsState;

// The Tools page's Simulators tab: the device and runtime counts and the
// simulator folder's size, a warning and "Delete unavailable" while some
// device's runtime is gone, and the devices grouped by runtime (keys and
// names in plain order). Deleting only asks the page for a confirmation.
namespace SimulatorsTab {
QWidget* make(ToolsPageActions* page, const ToolsState& tools);
}  // namespace SimulatorsTab

// One device: its tile, name, "booted" and "unavailable" chips, runtime,
// and its menu ("Delete", "Copy UDID"), or its busy label.
class SimulatorRow : public QWidget {
    Q_OBJECT
public:
    SimulatorRow(ToolsPageActions* page, SimDevice device, const std::string* busy, QWidget* parent = nullptr);
    const SimDevice& device() const { return device_; }
    RowMenu* menu() const { return menu_; }

private:
    SimDevice device_;
    RowMenu* menu_ = nullptr;
};

}  // namespace vantry
