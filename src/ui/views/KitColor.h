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

// The colour `amount` (clamped to 0…1) of the way from `from` to `to`, each
// channel and the opacity alike: what a look shows while it eases between two.
QColor qcolorBetween(const QColor& from, const QColor& to, double amount);

// A Qt palette from the kit's palette, for the stock widgets of a page
// (labels, fields, scroll bars) so they follow the scheme too.
QPalette qtPalette(const ViewEnvironment& environment);

}  // namespace vantry
