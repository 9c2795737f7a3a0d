#include "overview/views/WidgetBars.h"

#include "overview/WidgetInstrumentGeometry.h"
#include "overview/views/WidgetCard.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/MotionScope.h"

#include "overview/views/WidgetShapes.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace G = WidgetInstrumentGeometry;

WidgetFractionBar::WidgetFractionBar(double fraction, QWidget* parent)
    : WidgetPart(true, parent), fill_(new MotionScope(tokens::standardEase, clampedFraction(fraction), this)) {
    connect(fill_, &MotionScope::valueChanged, this, &WidgetFractionBar::followFill);
}

double WidgetFractionBar::devicePixels(double from, double to) const {
    return std::abs(to - from) * width() * devicePixelRatioF();
}

void WidgetFractionBar::setFraction(double fraction) {
    const double target = clampedFraction(fraction);
    // A move of less than half a device pixel lands at once: easing it would
    // repaint the bar for 0.35 s and show nothing.
    fill_->change(target, environment().reduceMotion || devicePixels(fill_->value(), target) < 0.5);
}

void WidgetFractionBar::followFill(double value) {
    // A reading that creeps (free space, a level) would otherwise repaint the
    // bar and the card under it at every tick with the same pixels.
    if (painted_ && devicePixels(*painted_, value) < 0.5) return;
    update();
}

bool WidgetFractionBar::event(QEvent* event) {
    if (event->type() == QEvent::Paint) painted_ = fill_->value();
    return WidgetPart::event(event);
}

double WidgetFractionBar::drawnFraction() const {
    return fill_->value();
}

// --- gauge

WidgetGauge::WidgetGauge(double fraction, QWidget* parent)
    : WidgetFractionBar(fraction, parent), room_(G::kGaugeHeight) {}

QSizeF WidgetGauge::sizeFor(qreal width) const {
    return {width, room_};
}

void WidgetGauge::setRoom(double height) {
    room_ = std::clamp(height, kLeastHeight, G::kGaugeHeight);
}

QMarginsF WidgetGauge::overhang(qreal width) const {
    // A gauge narrower than its smallest fill lets the fill run past it.
    return {0, 0, std::max(5 + 30 - width, 0.0), 0};
}

QRectF WidgetGauge::fillRect() const {
    const QRectF track = box();
    return {track.left() + 5, track.top() + 5, G::gaugeFillWidth(track.width(), drawnFraction()),
            track.height() - 10};
}

void WidgetGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const QRectF track = box();
    WidgetShapes::fillRounded(painter, track, 16, color(WidgetInk::veil()));
    WidgetShapes::fillShape(painter, "gauge-edge", track.topLeft(), track.size(), color(WidgetInk::ink(0.05)), [&] {
        QPainterPathStroker stroker;
        stroker.setWidth(1);
        return stroker.createStroke(ContinuousShape::insetRoundedRect(QRectF(QPointF(), track.size()), 16, 1));
    });
    painter.fillPath(ContinuousShape::roundedRect(fillRect(), 11), color(WidgetInk::accent()));
}

// --- rail

WidgetRail::WidgetRail(double fraction, QWidget* parent) : WidgetFractionBar(fraction, parent) {}

QSizeF WidgetRail::sizeFor(qreal width) const {
    return {width, G::kRailHeight};
}

QMarginsF WidgetRail::overhang(qreal) const {
    // The knob hangs 7 below the 3 of the rail's frame and up to 5 past its end.
    return {0, 0, G::kRailKnob / 2, G::kRailKnob - G::kRailHeight};
}

QRectF WidgetRail::knobRect() const {
    const QRectF frame = box();
    return {frame.left() + G::railKnobLeft(frame.width(), drawnFraction()), frame.top(), G::kRailKnob, G::kRailKnob};
}

void WidgetRail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const QRectF frame = box();
    // The track sits in the middle of the knob's 10, 3.5 below the frame's top.
    const QRectF track(frame.left(), frame.top() + (G::kRailKnob - G::kRailHeight) / 2, frame.width(),
                       G::kRailHeight);
    WidgetShapes::fillRounded(painter, track, 2, color(WidgetInk::veil()));
    const QRectF fill(track.left(), track.top(), G::railFillWidth(frame.width(), drawnFraction()), track.height());
    if (fill.width() > 0) painter.fillPath(ContinuousShape::roundedRect(fill, 2), color(WidgetInk::accent()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(WidgetInk::ink()));
    painter.drawEllipse(knobRect());
}

// --- level

WidgetLevel::WidgetLevel(double fraction, QWidget* parent) : WidgetFractionBar(fraction, parent) {}

QSizeF WidgetLevel::sizeFor(qreal width) const {
    return {width, G::kLevelHeight};
}

QMarginsF WidgetLevel::overhang(qreal) const {
    // The dot rises 4 above the top; at either end the dot and the line pass the edges.
    return {3, 4, 5, 0};
}

QRectF WidgetLevel::barRect() const {
    const QRectF frame = box();
    return {frame.left(), frame.bottom() - G::kLevelBarHeight, G::levelPosition(frame.width(), drawnFraction()),
            G::kLevelBarHeight};
}

QRectF WidgetLevel::markerRect() const {
    const QRectF frame = box();
    return {frame.left() + G::levelPosition(frame.width(), drawnFraction()), frame.top(), 2, frame.height()};
}

void WidgetLevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const QColor accent = color(WidgetInk::accent());
    const QRectF bar = barRect();
    const QRectF marker = markerRect();
    WidgetCard::paintCut(this, painter, [&](QPainter& into) {
        if (bar.width() > 0) {
            // Only the top trailing corner is rounded.
            QPainterPath shape;
            const double radius = std::min({3.0, bar.width() / 2, bar.height() / 2});
            shape.moveTo(bar.bottomLeft());
            shape.lineTo(bar.topLeft());
            shape.lineTo(bar.right() - radius, bar.top());
            shape.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + radius));
            shape.lineTo(bar.bottomRight());
            shape.closeSubpath();
            into.fillPath(shape, accent);
        }
        into.fillRect(marker, accent);
        into.setPen(Qt::NoPen);
        into.setBrush(accent);
        into.drawEllipse(QPointF(marker.center().x(), marker.top()), 4, 4);
    });
}

}  // namespace vantry
