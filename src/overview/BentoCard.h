#pragma once

#include "overview/WidgetContent.h"
#include "overview/WidgetReading.h"
#include "overview/WidgetTone.h"

#include <optional>

namespace vantry {

// One card of the overview board: the widget, the board's reading of it and,
// once the widget has something to show, its content. Equal field by field,
// so the board can tell an unchanged card and leave it be.
struct BentoCard {
    BentoWidget widget = BentoWidget::battery;
    WidgetReading reading;
    std::optional<WidgetContent> content;

    // The tone the card is drawn in: amber when it needs the user, green for
    // good news, neutral for a neutral reading, else the widget's own tone
    // (looked up by the reading's widget).
    WidgetTone tone() const;

    friend bool operator==(const BentoCard&, const BentoCard&) = default;
};

}  // namespace vantry
