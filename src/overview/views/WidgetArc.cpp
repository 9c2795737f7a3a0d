/*
 * Paints a progress ring whose fill follows an animated value. setFraction hands a clamped target
 * to the MotionScope, whose value changes each ask for a repaint, and paintEvent draws the value
 * reached so far, not the target. The drawing itself is in the static paintRing, which needs no
 * WidgetArc.
 */
#include "overview/views/WidgetArc.h"

#include "overview/WidgetInstrumentGeometry.h"
#include "ui/DesignTokens.h"
#include "ui/views/MotionScope.h"

#include "overview/views/WidgetShapes.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <string>

namespace vantry {

WidgetArc::WidgetArc(double fraction, const WidgetInk& colour, double edge, double width, QWidget* parent)
    : WidgetPart(true, parent),
      fill_(new MotionScope(tokens::standardEase, clampedFraction(fraction), this)),
      colour_(colour),
      edge_(edge),
      width_(width) {
    connect(fill_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    setFixedSize(static_cast<int>(edge), static_cast<int>(edge));
}

void WidgetArc::setFraction(double fraction) {
    fill_->change(clampedFraction(fraction), environment().reduceMotion);
}

double WidgetArc::drawnFraction() const {
    return fill_->value();
}

// The inset runs from the square's edge to the middle of the stroke. Qt counts angles in
// sixteenths of a degree, so a fraction of 0.25 sweeps -0.25 * 360 * 16 = -1440 and ends at three
// o'clock.
void WidgetArc::paintRing(QPainter& painter, const QRectF& square, double lineWidth, double inset,
                          const QColor& track, const QColor& fill, double fraction) {
    const QRectF circle = square.adjusted(inset, inset, -inset, -inset);
    // The track as the outline of its stroke, so a see-through track is drawn from a kept picture.
    WidgetShapes::fillShape(painter, "ring:" + std::to_string(lineWidth) + ":" + std::to_string(inset),
                            square.topLeft(), square.size(), track, [&] {
                                // Built from the square's own corner, since its position is passed
                                // separately. The key names line width and inset because the path
                                // depends on both.
                                QPainterPath ring;
                                ring.addEllipse(QRectF(QPointF(inset, inset), circle.size()));
                                QPainterPathStroker stroker;
                                stroker.setWidth(lineWidth);
                                return stroker.createStroke(ring);
                            });
    const double shown = clampedFraction(fraction);
    // An empty fill leaves just the track. Round caps reach half a line width past both ends of an
    // arc.
    if (shown <= 0) return;
    painter.setBrush(Qt::NoBrush);
    QPen pen(fill, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // From twelve o'clock, clockwise (Qt turns anticlockwise).
    painter.drawArc(circle, 90 * 16, static_cast<int>(-shown * 360 * 16));
}

void WidgetArc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    // For a width of 6 the inset is 6 * 0.5 + 1 = 4; the stroke reaches 3 outwards from there,
    // which leaves 1 free.
    paintRing(painter, QRectF(0, 0, edge_, edge_), width_, width_ * 0.5 + 1, color(WidgetInk::veil()),
              color(colour_), drawnFraction());
}

}  // namespace vantry
