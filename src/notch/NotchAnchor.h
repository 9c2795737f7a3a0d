#pragma once

#include <optional>

namespace vantry {

// A rectangle in the window system's global coordinates with the origin at
// the bottom left of the primary screen and y growing upward.
struct NotchRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double left() const { return x; }
    double right() const { return x + width; }
    double bottom() const { return y; }
    double top() const { return y + height; }
    friend bool operator==(const NotchRect&, const NotchRect&) = default;
};

struct NotchPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const NotchPoint&, const NotchPoint&) = default;
};

// Where the panel hangs (its top-left corner, y up), how wide it is, and
// the housing it grows from: on a screen without a notch, the top bar's
// thickness (at least 12) by 0. A panel h high covers (topLeft.x,
// topLeft.y − h, maxWidth, h). Compared exactly.
struct NotchAnchor {
    NotchRect screenFrame;
    NotchPoint topLeft;
    double maxWidth = 0;
    double topAnchorWidth = 0;
    double topAnchorHeight = 0;
    friend bool operator==(const NotchAnchor&, const NotchAnchor&) = default;

    static constexpr double kPanelWidth = 340;
    static constexpr double kMargin = 12;

    // From the screen's frame, the frame left by its top bar, the top safe
    // inset and the areas beside a camera housing (both present only on a
    // screen with one), for a panel `width` wide.
    static NotchAnchor place(const NotchRect& frame, const NotchRect& visibleFrame, double safeAreaTop,
                             const std::optional<NotchRect>& auxiliaryTopLeft,
                             const std::optional<NotchRect>& auxiliaryTopRight, double width);

    // The rectangle of a panel `height` high under the top edge.
    NotchRect panelFrame(double height) const;
};

}  // namespace vantry
