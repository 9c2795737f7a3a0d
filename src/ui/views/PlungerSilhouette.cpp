#include "ui/views/PlungerSilhouette.h"

#include "ui/views/ContinuousShape.h"

#include <QTransform>

#include <algorithm>

namespace vantry {

const QPainterPath& PlungerSilhouette::gridPath() {
    static const QPainterPath figure = [] {
        QPainterPath cup({6.3, 14.9});
        cup.lineTo(17.7, 14.9);
        cup.lineTo(16.2, 19.8);
        cup.quadTo(16.0, 21.5, 13.6, 21.7);
        cup.lineTo(10.4, 21.7);
        cup.quadTo(8.0, 21.5, 7.8, 19.8);
        cup.closeSubpath();
        QPainterPath path = ContinuousShape::roundedRect(QRectF(10.6, 2.2, 2.8, 11.6), 1.4);
        path.addPath(ContinuousShape::roundedRect(QRectF(4.7, 12.0, 14.6, 2.9), 1.45));
        path.addPath(cup);
        path.setFillRule(Qt::WindingFill);
        return path;
    }();
    return figure;
}

QPainterPath PlungerSilhouette::path(const QRectF& rect) {
    const double unit = std::max(0.0, std::min(rect.width(), rect.height())) / kGrid;
    QPainterPath scaled = QTransform(unit, 0, 0, unit, rect.left(), rect.top()).map(gridPath());
    scaled.setFillRule(Qt::WindingFill);
    return scaled;
}

}  // namespace vantry
