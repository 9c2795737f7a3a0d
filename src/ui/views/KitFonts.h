#pragma once

#include "ui/TextStyle.h"
#include "ui/ViewEnvironment.h"

#include <QFont>

namespace vantry {

// Fonts of the kit, always in pixels (Qt's points would be a third larger
// than the sizes the pages are designed at). Text is set in the desktop's UI
// family; monospaced text and figures with tabular digits in DejaVu, whose
// digits share one advance.
QFont kitFont(const FontSpec& face);

// A text style's font at the user's text size.
QFont kitFont(TextStyle style, const ViewEnvironment& environment);
QFont kitFont(TextStyle style, FontWeight weight, const ViewEnvironment& environment);

// A fixed size that follows the user's text size with its band's style.
QFont scaledFont(double pixelSize, FontWeight weight, FontDesign design, const ViewEnvironment& environment);

QFont::Weight qtWeight(FontWeight weight);

}  // namespace vantry
