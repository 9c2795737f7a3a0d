#pragma once

class QAbstractScrollArea;
class QScrollBar;
class QStyle;

namespace vantry {

// The kit's scroll bar: a slim rounded thumb in the primary ink (darker while
// pointed at or dragged) over no track and without arrow buttons, so a
// scrolled sheet keeps its own surface and colours in either scheme. It is
// the platform's scroll bar underneath (dragging, paging, wheel and keys
// behave as ever), drawn and measured by one shared style.
QStyle* kitScrollBarStyle();

// Gives the area's scroll bars the kit's look.
void useKitScrollBars(QAbstractScrollArea* area);

}  // namespace vantry
