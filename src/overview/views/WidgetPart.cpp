/*
 * Gives painted card pieces their shared colours, opacity and geometry. A body calls place(),
 * which asks the subclass for its size and overhang and sets the widget's geometry; painting then
 * uses begin() for the painter and box() to find the layout box inside the widget. Look and
 * environment are read afresh on each call, so a changed look shows at the next paint.
 */
#include "overview/views/WidgetPart.h"

#include "overview/views/WidgetCard.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

#include <cmath>

namespace vantry {

WidgetPart::WidgetPart(bool dimsWhileArranging, QWidget* parent, bool spoken)
    : QWidget(parent), dims_(dimsWhileArranging) {
    if (!spoken) hideFromAccessibility(this);
}

WidgetCardLook WidgetPart::look() const {
    return WidgetCard::lookFor(this);
}

ViewEnvironment WidgetPart::environment() const {
    return KitEnvironment::of(this);
}

QColor WidgetPart::color(const WidgetInk& ink) const {
    return toQColor(ink.resolve(look(), environment().colorScheme));
}

double WidgetPart::drawnOpacity() const {
    return dims_ ? look().arrangingOpacity() : 1.0;
}

void WidgetPart::place(QPointF origin, qreal width) {
    const QSizeF size = sizeFor(width);
    const QMarginsF over = overhang(width);
    // Rounding outwards to whole pixels can start the widget before the box: an origin at x 10.3
    // without overhang gives a widget at 10 and a box at 0.3 inside it.
    const QRect geometry = QRectF(origin, size).marginsAdded(over).toAlignedRect();
    placedBox_ = QRectF(origin - QPointF(geometry.topLeft()), size);
    placedGeometry_ = geometry.size();
    // This comes after the two fields are stored, because a resize handler that runs from here may
    // call box().
    setGeometry(geometry);
}

QRectF WidgetPart::box() const {
    // Once something other than place() has resized the widget, the stored box no longer fits and
    // the whole widget stands in for it.
    return size() == placedGeometry_ ? placedBox_ : QRectF(rect());
}

QSize WidgetPart::sizeHint() const {
    // Before the widget has a width, 200 is offered so that wrapping content can still be
    // measured.
    const QSizeF size = sizeFor(width() > 0 ? width() : 200);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

int WidgetPart::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(sizeFor(width).height()));
}

void WidgetPart::begin(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(drawnOpacity());
}

}  // namespace vantry
