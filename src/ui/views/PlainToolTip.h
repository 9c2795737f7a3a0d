#pragma once

class QWidget;

namespace vantry {

// A widget whose tooltip shows its text as written. Qt reads a tooltip that
// looks like markup as markup, so a name from data ("<b>…", "A & B") would
// be rendered rather than shown; with this, the tooltip is shown as plain
// text and `toolTip()` still answers the text itself. Main thread only.
namespace PlainToolTip {

void install(QWidget* widget);

}  // namespace PlainToolTip

}  // namespace vantry
