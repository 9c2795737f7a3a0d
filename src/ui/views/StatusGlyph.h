#pragma once

#include "platform/MemoryCondition.h"

#include <QIcon>
#include <QImage>

namespace vantry {

// The tray has no template tinting on Linux, so the glyph is drawn in the
// ink its panel needs: dark ink on a light panel, light ink on a dark one.
enum class GlyphInk { dark, light };

// The status item's glyph: the brand mark with the mouth of the menu state,
// filling a `side` square (pixels at the ratio) upright, in one ink, made anew
// on every call. Its "Description" text (QImage::text) is the state's
// sentence, with " · N agent orphans" when there are orphans.
QImage statusGlyphImage(MenuState state, int orphans, double side, GlyphInk ink, qreal devicePixelRatio = 1);

// The glyph at the sizes trays ask for (16, 22, 24 and 32 pixels).
QIcon statusGlyphIcon(MenuState state, int orphans, GlyphInk ink);

}  // namespace vantry
