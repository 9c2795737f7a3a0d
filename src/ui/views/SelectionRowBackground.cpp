/*
 * Paints the selection wash behind a list row from a single flag. setSelected stores the flag and
 * schedules a repaint; paintEvent then hands it, with the widget's bounds and environment, to the
 * static paint, which needs no widget of its own.
 */
#include "ui/views/SelectionRowBackground.h"

#include "ui/SelectionInk.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TableSelectionHider.h"

#include <QPainter>

namespace vantry {

SelectionRowBackground::SelectionRowBackground(bool isSelected, QWidget* parent)
    : QWidget(parent), selected_(isSelected), hider_(new TableSelectionHider(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(this);
}

void SelectionRowBackground::setSelected(bool isSelected) {
    if (isSelected == selected_) return;
    selected_ = isSelected;
    update();
}

// A 200 by 40 row at the origin gives a wash of 184 by 36 at (8, 2).
QRectF SelectionRowBackground::washRect(const QRectF& row) {
    return row.adjusted(kInsetX, kInsetY, -kInsetX, -kInsetY);
}

void SelectionRowBackground::paint(QPainter& painter, const QRectF& row, bool isSelected,
                                   const ViewEnvironment& environment) {
    if (!isSelected) return;
    painter.fillPath(ContinuousShape::roundedRect(washRect(row), kRadius), qcolor(selectionWash(), environment));
}

void SelectionRowBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The static paint leaves render hints to its caller, so the smooth corners depend on this.
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, QRectF(rect()), selected_, KitEnvironment::of(this));
}

}  // namespace vantry
