#pragma once

#include <optional>

class QWidget;

namespace vantry {

// Sizes a painted strip (a bone, a bar): exactly `width` by `height` when a
// width is given, else `height` tall and as wide as it is offered.
void fixWidthOrTakeOffered(QWidget* widget, std::optional<double> width, double height);

}  // namespace vantry
