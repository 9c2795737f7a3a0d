#include "notch/NotchAnchor.h"

#include <algorithm>
#include <cmath>

namespace vantry {

NotchAnchor NotchAnchor::place(const NotchRect& frame, const NotchRect& visibleFrame, double safeAreaTop,
                               const std::optional<NotchRect>& left, const std::optional<NotchRect>& right,
                               double width) {
    const double bar = std::max(frame.top() - visibleFrame.top(), safeAreaTop);
    const bool notch = left && right && right->left() > left->right();
    const double centre = notch ? (left->right() + right->left()) / 2 : frame.x + frame.width / 2;

    NotchAnchor anchor;
    anchor.screenFrame = frame;
    anchor.topLeft.y = notch ? frame.top() : std::round(frame.top() - bar);
    if (notch) {
        anchor.topAnchorWidth = right->left() - left->right();
        const double housing = std::max(safeAreaTop, left->height);
        anchor.topAnchorHeight = housing > 0 ? housing : bar;
    } else {
        anchor.topAnchorWidth = std::max(kMargin, bar);
        anchor.topAnchorHeight = 0;
    }
    anchor.maxWidth = std::min(std::max(200.0, frame.width - 2 * kMargin), width);
    const double lo = frame.left() + kMargin;
    const double hi = frame.right() - kMargin - anchor.maxWidth;
    double x = std::max(std::round(centre - anchor.maxWidth / 2), lo);
    if (x > std::max(lo, hi)) x = std::max(lo, hi);
    anchor.topLeft.x = x;
    return anchor;
}

NotchRect NotchAnchor::panelFrame(double height) const {
    return {topLeft.x, topLeft.y - height, maxWidth, height};
}

}  // namespace vantry
