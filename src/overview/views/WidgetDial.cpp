/*
 * Paints an open ring with a figure and a caption stacked in its middle. Fractions become shares
 * of a full turn through dialFill before they reach the MotionScope, so its target, its current
 * value and the cached outline are all in turns. Each change the scope signals schedules a
 * repaint, which rebuilds the fill's outline if the turn differs from the one drawn last.
 */
#include "overview/views/WidgetDial.h"

#include "overview/WidgetInstrumentGeometry.h"
#include "overview/views/WidgetFont.h"
#include "ui/DesignTokens.h"
#include "ui/views/MotionScope.h"

#include "overview/views/WidgetShapes.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace vantry {

namespace G = WidgetInstrumentGeometry;

namespace {

// The outline of a stroke along the dial's circle from its start, `turn` of
// a full turn long, round-capped: filled rather than stroked when drawn.
QPainterPath dialArc(double turn) {
    // Without a length there is no outline, so a dial at zero fills nothing.
    if (turn <= 0) return {};
    const double side = G::kDialEdge - 2 * G::kDialInset;
    const QRectF circle(G::kDialInset, G::kDialInset, side, side);
    QPainterPath arc;
    // Qt counts angles anticlockwise.
    arc.arcMoveTo(circle, -G::kDialStartDegrees);
    // The negative sweep runs clockwise: a quarter turn, 0.25, becomes -90 degrees. The start
    // angle is negated for the same reason and has to match the one in arcMoveTo, or arcTo would
    // first draw a line to its own start.
    arc.arcTo(circle, -G::kDialStartDegrees, -turn * 360);
    QPainterPathStroker stroker;
    stroker.setWidth(G::kDialLine);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    return stroker.createStroke(arc);
}

// The track never changes; made once.
const QPainterPath& dialTrack() {
    static const QPainterPath track = dialArc(G::kDialSweep);
    return track;
}

}  // namespace

WidgetDial::WidgetDial(double fraction, const QString& value, const QString& caption, QWidget* parent)
    : WidgetPart(true, parent),
      fill_(new MotionScope(tokens::standardEase, G::dialFill(fraction), this)),
      value_(value, WidgetFont::dialFigure(), WidgetTextLayout::Lines::wrapped, false, true),
      caption_(caption, WidgetFont::dialCaption(), WidgetTextLayout::Lines::wrapped, false, true) {
    connect(fill_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    setFixedSize(static_cast<int>(G::kDialEdge), static_cast<int>(G::kDialEdge));
}

void WidgetDial::setFraction(double fraction) {
    fill_->change(G::dialFill(fraction), environment().reduceMotion);
}

double WidgetDial::fillTarget() const { return fill_->target(); }
double WidgetDial::drawnFill() const { return fill_->value(); }

QSizeF WidgetDial::sizeFor(qreal) const {
    return {G::kDialEdge, G::kDialEdge};
}

void WidgetDial::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    WidgetShapes::fillShape(painter, "dial-track", {0, 0}, {G::kDialEdge, G::kDialEdge}, color(WidgetInk::veil()),
                            [] { return dialTrack(); });
    // Stroking an arc is repeated only when the turn has moved, so repaints for other reasons
    // reuse the path. The initial -1 differs from an empty dial's 0, and the exact comparison is
    // enough because the stored value is a plain copy.
    if (drawnFill() != fillTurn_) {
        fillTurn_ = drawnFill();
        fillPath_ = dialArc(fillTurn_);
    }
    painter.fillPath(fillPath_, color(WidgetInk::accent()));

    const qreal width = G::kDialEdge;
    const QSizeF value = value_.size(width);
    const QSizeF caption = caption_.size(width);
    // Centres the two texts as one block with a gap of 1 between them. In the 132 square, a figure
    // 40 high and a caption 15 high start at (132 - 40 - 1 - 15) / 2 = 38, which puts the caption
    // at 79.
    const qreal top = (G::kDialEdge - value.height() - 1 - caption.height()) / 2;
    painter.setPen(color(WidgetInk::ink()));
    value_.paint(painter, {0, top}, width);
    painter.setPen(color(WidgetInk::quiet()));
    caption_.paint(painter, {0, top + value.height() + 1}, width);
}

}  // namespace vantry
