#pragma once

#include "ui/Color.h"
#include "ui/TextStyle.h"

class QString;

namespace vantry {

class KitText;

// A paragraph that takes every line it needs at the width a layout gives it
// (its height grows with the lines, never cut), for the sheets and frames.
KitText* wrappedText(const QString& text, const FontSpec& font, const Color& color, double tracking = 0);

// Makes a wrapping text take its height for its width in any layout.
void growsWithLines(KitText* text);

}  // namespace vantry
