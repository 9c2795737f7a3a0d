#pragma once

#include "ui/TextStyle.h"

#include <QFont>

namespace vantry {

// The type scale of the overview cards: eighteen fixed fonts, each made once
// on first use and shared (the sizes are the design's, in pixels; the
// user's text size does not change them). Figures that change in place use
// tabular digits.
namespace WidgetFont {

const QFont& cardTitle();      // 20 semibold
const QFont& lead();           // 15
const QFont& title();          // 17 semibold
const QFont& note();           // 14
const QFont& figure();         // 40 semibold, tabular, tracking −0.88
const QFont& figureUnit();     // 17 medium
const QFont& footName();       // 13
const QFont& caption();        // 12
const QFont& statValue();      // 17 semibold, tabular
const QFont& count();          // 13, tabular
const QFont& bigFigure();      // 30 semibold, tabular, tracking −0.6
const QFont& bigFigureUnit();  // 17 medium
const QFont& dialFigure();     // 34 semibold, tabular, tracking −0.68
const QFont& dialCaption();    // 12
const QFont& tag();            // 11 monospaced
const QFont& mono();           // 12 monospaced
const QFont& monoCaption();    // 11 monospaced
const QFont& action();         // 15 semibold

// A font outside the scale (a headline, a symbol's size), made once per
// description like the named ones.
const QFont& custom(const FontSpec& wanted, double tracking = 0);

}  // namespace WidgetFont

}  // namespace vantry
