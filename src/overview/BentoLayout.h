#pragma once

#include "model/BentoLayout.h"
#include "model/BentoWidget.h"
#include "model/WidgetSize.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace vantry {

// The board's widgets at their stored sizes (the default size when none is
// stored or the stored one is not allowed), packed into `columns`.
BentoLayout<BentoWidget> boardLayout(const std::vector<BentoWidget>& shown,
                                     const std::map<BentoWidget, WidgetSize>& sizes, int columns);
// The size a widget is drawn at.
WidgetSize sizeOf(BentoWidget widget, const std::map<BentoWidget, WidgetSize>& sizes);

}  // namespace vantry
