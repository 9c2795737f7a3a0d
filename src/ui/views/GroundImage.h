#pragma once

#include <QImage>

#include <vector>

class QWidget;

namespace vantry {

// What the widgets under `content` draw in its rectangle, as an image at its
// pixel ratio: its ancestors up to the window, each drawn alone, and in each
// the children stacked below the way down to `content` (with theirs). A
// window's own background is drawn unless it is see-through. `drawn`, when
// given, receives every widget that painted, for a caller that watches them.
// Call it outside a paint event: it paints those widgets.
QImage groundImage(QWidget* content, std::vector<QWidget*>* drawn = nullptr);

}  // namespace vantry
