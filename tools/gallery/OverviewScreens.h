#pragma once

#include "gallery/ScreenCatalog.h"

#include <vector>

namespace vantry {

// The overview page over readings of this machine taken once per run: the
// page as it opens, and the board while it is arranged (chrome, grips, a
// card taken off into the tray).
std::vector<Screen> overviewScreens();

class OverviewBoardState;
class VantryModel;

// A model over this machine's readings (taken once per run), owned by
// `owner`, and a board state kept current from it.
VantryModel* liveOverviewModel(QObject* owner);
OverviewBoardState* liveOverviewBoard(VantryModel& model, QObject* owner);

}  // namespace vantry
