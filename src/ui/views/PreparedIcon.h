#pragma once

#include <QIcon>
#include <QString>

#include <vector>

namespace vantry {

// An icon drawn from an SVG whose pictures at a few square sides are drawn
// ahead on the background lane, so the first window's icon property and the
// first page that shows the icon find them ready instead of drawing the SVG
// on the main thread. Those sides are the icon's available sizes; any other
// size, and the disabled or selected looks, are drawn from the SVG when asked,
// exactly as a plain SVG icon draws them. A picture asked for before the lane
// has drawn it waits for the lane.
QIcon preparedSvgIcon(const QString& svgPath, std::vector<int> sides);

}  // namespace vantry
