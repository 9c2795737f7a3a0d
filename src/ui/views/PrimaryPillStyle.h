#pragma once

#include "ui/TextStyle.h"

namespace vantry {

// The kit's call-to-action pill: its three sizes and their metrics. The
// surface is `PrimaryPillSurface`.
struct PrimaryPillStyle {
    enum class Size { hero, bar, row };

    struct Metrics {
        double fontSize;
        double horizontalPadding;  // each side
        double height;
    };

    static constexpr Metrics metrics(Size size) {
        switch (size) {
            case Size::hero: return {15, 19, 40};
            case Size::bar: return {14, 18, 34};
            case Size::row: return {12, 12, 26};
        }
        return {15, 19, 40};
    }

    // The label font of a size: semibold, default design.
    static constexpr FontSpec font(Size size) { return {metrics(size).fontSize, FontWeight::semibold}; }
};

}  // namespace vantry
