#pragma once

namespace vantry {

// The app's own button look: no chrome, a wash of the primary ink over the
// label on hover and press, and a slight shrink while pressed.
struct VantryButtonStyle {
    double radius = 12;  // corner radius of the wash; 999 gives a capsule
    bool scaleOnPress = true;
    bool showsHover = true;
    double washInset = 0;  // horizontal inset of the wash on each side

    static constexpr double kPressedWash = 0.10;
    static constexpr double kHoverWash = 0.06;
    static constexpr double kHoverWashIncreasedContrast = 0.10;
    static constexpr double kPressedScale = 0.97;

    // The wash's opacity: 0.10 pressed; else on hover of an enabled button
    // that shows hover 0.06 (0.10 under increased contrast); else 0.
    double washOpacity(bool pressed, bool hovering, bool enabled, bool increaseContrast) const {
        if (pressed) return kPressedWash;
        if (showsHover && hovering && enabled) return increaseContrast ? kHoverWashIncreasedContrast : kHoverWash;
        return 0;
    }

    // 0.97 while pressed when the style scales and Reduce Motion is off.
    double scale(bool pressed, bool reduceMotion) const {
        return scaleOnPress && pressed && !reduceMotion ? kPressedScale : 1.0;
    }
};

}  // namespace vantry
