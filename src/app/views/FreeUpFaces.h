#pragma once

#include <QWidget>

namespace vantry {

struct AppServices;
class VantryModel;

// The free-up flow's screens as the popover and the main window both show
// them: the freeing ring while the model is freeing, the outcome once it has
// freed (Done returns the model to its overview), nothing otherwise.
QWidget* makeFreeUpFace(VantryModel& model, const AppServices* services, QWidget* parent);

}  // namespace vantry
