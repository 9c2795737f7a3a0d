#pragma once

#include <QIcon>

namespace vantry {

// A square picture of `edge` points that draws `picture` into the whole
// square only when it is drawn, at the resolution it is drawn at: costs
// nothing until used and stays sharp at any scale. It keeps `picture`.
QIcon rasterIcon(const QIcon& picture, qreal edge);

}  // namespace vantry
