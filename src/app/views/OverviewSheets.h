#pragma once

#include "overview/OverviewSheet.h"

#include <functional>
#include <string>

class QWidget;

namespace vantry {

struct MachineIdentity;

class VantryModel;

// The overview's detail sheets over the main window. Opening one raises it
// in the window's sheet host (it replaces an overview sheet already open);
// Escape, the close button and a link to another page lower it again.

// Opens the sheet that explains a metric, with its tile as it is now.
void openMetricSheet(VantryModel& model, MetricTile tile);
// Opens the detail of one running app, by its bundle path.
void openAppDetailSheet(VantryModel& model, std::string bundlePath);
// Opens the profile of this computer.
void openMachineProfileSheet(VantryModel& model);

// The card of an overview sheet over the model's states: its links go to
// their page (lowering the sheet first), the backup settings open in the
// desktop's own settings where it has them, and `dismiss` is the close
// button. The machine sheet names `identity` (this machine's when none).
QWidget* makeOverviewSheetCard(VantryModel& model, const OverviewSheet& sheet, std::function<void()> dismiss,
                               const MachineIdentity* identity = nullptr);

}  // namespace vantry
