#pragma once

#include "base/RawEnum.h"
#include "model/BentoWidget.h"
#include "model/WidgetGround.h"
#include "ui/Palette.h"

namespace vantry {

// The accent family a card, or one part of it, is drawn in.
enum class WidgetTone { standard, green, violet, teal, blue, pink, magenta, slate, amber, neutral };

template <>
struct RawNames<WidgetTone> {
    static constexpr std::array names{"standard", "green", "violet",  "teal",  "blue",
                                      "pink",     "magenta", "slate", "amber", "neutral"};
};

// The widget's own tone, used when its reading asks for no other.
WidgetTone ownTone(BentoWidget widget);

// The tone's colour on a ground. Only standard, green, amber and neutral
// differ by ground; neutral is the ground's own text colour.
ColorName toneColor(WidgetTone tone, WidgetGround ground);

// The fill of a glyph tile in the tone (the same on both grounds).
ColorName tileColor(WidgetTone tone);

}  // namespace vantry
