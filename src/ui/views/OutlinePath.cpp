/*
 * Converts an Outline to a QPainterPath, one path call per element and in the same order, since
 * each segment starts where the last one ended.
 */
#include "ui/views/OutlinePath.h"

namespace vantry {

QPainterPath painterPath(const Outline& outline) {
    QPainterPath path;
    auto at = [](const Outline::Point& point) { return QPointF(point.x, point.y); };
    for (const Outline::Element& element : outline.elements) {
        switch (element.kind) {
        case Outline::Kind::move: path.moveTo(at(element.points[0])); break;
        case Outline::Kind::line: path.lineTo(at(element.points[0])); break;
        // Points are read as the control point, then the end; a cubic has two controls before its
        // end. Each kind must carry at least that many points.
        case Outline::Kind::quad: path.quadTo(at(element.points[0]), at(element.points[1])); break;
        case Outline::Kind::cubic:
            path.cubicTo(at(element.points[0]), at(element.points[1]), at(element.points[2]));
            break;
        case Outline::Kind::close: path.closeSubpath(); break;
        }
    }
    return path;
}

}  // namespace vantry
