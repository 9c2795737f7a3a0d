#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The overview page over readings of the gallery's computer: the
// page as it opens, and the board while it is arranged (chrome, grips, a
// card taken off into the tray).
std::vector<Screen> overviewScreens();

class OverviewBoardState;
class VantryModel;

// A model over the gallery computer's readings, owned by
// `owner`, and a board state kept current from it.
VantryModel* liveOverviewModel(QObject* owner);
OverviewBoardState* liveOverviewBoard(VantryModel& model, QObject* owner);

}  // namespace vantry
