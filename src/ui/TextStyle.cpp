#include "ui/TextStyle.h"

#include <cmath>

namespace vantry {

TextStyle scaledTextStyle(double baseSize) {
    if (std::isnan(baseSize)) return TextStyle::largeTitle;
    if (baseSize < 10.5) return TextStyle::footnote;
    if (baseSize < 11.75) return TextStyle::subheadline;
    if (baseSize < 12.75) return TextStyle::callout;
    if (baseSize < 14) return TextStyle::body;
    if (baseSize < 16) return TextStyle::title3;
    if (baseSize < 19) return TextStyle::title2;
    if (baseSize < 24) return TextStyle::title;
    return TextStyle::largeTitle;
}

double scaledPixelSize(double baseSize, double textScale) {
    // The desktop has one text scale for every style, so the band's style
    // grows by the scale itself.
    return baseSize * textScale;
}

}  // namespace vantry
