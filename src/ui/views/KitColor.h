#pragma once

#include "ui/Color.h"
#include "ui/ViewEnvironment.h"

#include <QColor>
#include <QPalette>

namespace vantry {

// Between the kit's colours and Qt's, at paint time.
QColor toQColor(const Rgba& rgba);
Rgba toRgba(const QColor& color);

// A caller's colour resolved in the environment's scheme.
QColor qcolor(const Color& color, const ViewEnvironment& environment);

// A Qt palette from the kit's palette, for the stock widgets of a page
// (labels, fields, scroll bars) so they follow the scheme too.
QPalette qtPalette(const ViewEnvironment& environment);

}  // namespace vantry
