/*
 * Builds the connector line of a tree row as a path, stem first and then the stroke to the right.
 */
#include "files/views/TreeBranch.h"

#include <cmath>

namespace vantry {

QPainterPath TreeBranch::path(const QRectF& rect) const {
    const double x = rect.left() + 0.5;
    const double y = std::round(rect.center().y());
    QPainterPath branch;
    branch.moveTo(x, rect.top());
    if (isLast) {
        branch.lineTo(x, y - corner);
        branch.quadTo(QPointF(x, y), QPointF(x + corner, y));
    } else {
        branch.lineTo(x, rect.bottom());
        // The stem already reached the bottom, so the stroke starts again at the middle.
        branch.moveTo(x, y);
    }
    branch.lineTo(rect.right(), y);
    return branch;
}

}  // namespace vantry
