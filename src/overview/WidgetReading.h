#pragma once

#include "model/BentoWidget.h"

namespace vantry {

// What the board knows about one widget's measurement: whether the widget
// means anything on this computer, whether its probe has answered (and
// failed), and how the answer reads (calls for the user, still being
// learned, neither good nor bad, good news). The card's state and tone are
// worked out from it.
struct WidgetReading {
    BentoWidget widget = BentoWidget::battery;
    bool applicable = false;
    bool scanReturned = false;
    bool probeFailed = false;
    bool needsYou = false;
    bool learning = false;
    bool isNeutral = false;
    bool isGain = false;

    friend bool operator==(const WidgetReading&, const WidgetReading&) = default;
};

}  // namespace vantry
