#pragma once

#include "running/AppAccent.h"

#include <optional>
#include <vector>

namespace vantry {

// The accent of an icon from its pixels: a histogram of 36 hue bins over the
// pixels that are opaque enough (alpha above 0.5), bright enough and
// coloured enough (brightness and saturation at least 0.15), each weighed by
// alpha × brightness × saturation. The heaviest bin (the lowest on a tie)
// gives the hue and saturation, fitted to read on white; its share of the
// whole weight is the dominance. Greys, black and white, and faint icons
// have no accent.
namespace AppAccentHistogram {

// One pixel, its colour not premultiplied by alpha; every channel 0 to 1.
struct Pixel {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
};

inline constexpr int kBins = 36;

std::optional<AppAccent> accent(const std::vector<Pixel>& pixels);

}  // namespace AppAccentHistogram

}  // namespace vantry
