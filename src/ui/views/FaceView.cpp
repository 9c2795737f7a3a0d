#include "ui/views/FaceView.h"

#include "ui/ViewEnvironment.h"
#include "ui/views/KitColor.h"
#include "ui/views/PlungerSilhouette.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vantry {

namespace {

QPen strokePen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

void disc(QPainter& painter, const QColor& color, double x, double y, double width, double height) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(x, y, width, height));
}

void stroke(QPainter& painter, const QPainterPath& path, const QColor& color, double width) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(strokePen(color, width));
    painter.drawPath(path);
}

QPainterPath curve(QPointF from, QPointF control, QPointF to) {
    QPainterPath path(from);
    path.quadTo(control, to);
    return path;
}

QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

}  // namespace

void FaceView::paint(QPainter& painter, const QRectF& rect, const ViewEnvironment& environment) const {
    const double unit = std::max(0.0, std::min(rect.width(), rect.height())) / PlungerSilhouette::kGrid;
    if (unit <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft());
    painter.scale(unit, unit);
    switch (state) {
    case MenuState::flowing:
    case MenuState::plunging:
        disc(painter, face, 9.35, 14.75, 1.7, 1.7);
        disc(painter, face, 12.95, 14.75, 1.7, 1.7);
        stroke(painter, curve({10.4, 17.2}, {12.0, 18.3}, {13.6, 17.2}), face, 0.85);
        break;
    case MenuState::backingUp:
        disc(painter, face, 9.35, 14.65, 1.7, 1.7);
        disc(painter, face, 12.95, 14.65, 1.7, 1.7);
        disc(painter, face, 11.05, 16.65, 1.9, 1.9);
        break;
    case MenuState::clogged: {
        stroke(painter, line({9.3, 15.1}, {10.9, 15.9}), face, 0.9);
        stroke(painter, line({14.7, 15.1}, {13.1, 15.9}), face, 0.9);
        disc(painter, face, 11.0, 16.4, 2.0, 2.4);
        QPainterPath drop({18.7, 11.4});
        drop.quadTo(19.85, 12.6, 19.85, 13.75);
        drop.quadTo(17.55, 13.2, 17.55, 13.75);
        drop.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(environment.color(tokens::cyan1)));
        painter.drawPath(drop);
        break;
    }
    case MenuState::paused:
        stroke(painter, curve({9.4, 15.5}, {10.15, 16.1}, {10.9, 15.5}), face, 0.85);
        stroke(painter, curve({13.1, 15.5}, {13.85, 16.1}, {14.6, 15.5}), face, 0.85);
        stroke(painter, line({11.0, 17.5}, {13.0, 17.5}), toQColor(environment.color(tokens::inkLabel)), 0.85);
        break;
    }
    painter.restore();
}

}  // namespace vantry
