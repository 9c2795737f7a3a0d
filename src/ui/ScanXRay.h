#pragma once

#include "model/SettingsChoices.h"
#include "ui/DesignTokens.h"
#include "ui/Palette.h"
#include "ui/Rgba.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantry {

// The three colours the scan artwork's x-ray draws a picture with.
struct ScanPlate {
    ColorToken lo;
    ColorToken hi;
    ColorToken edge;
    friend constexpr bool operator==(const ScanPlate&, const ScanPlate&) = default;

    static constexpr ScanPlate light() { return {tokens::scanPlatePale, tokens::scanPlateInk, tokens::brand3}; }
    static constexpr ScanPlate dark() { return {tokens::scanPlateGround, tokens::scanPlateLit, tokens::white}; }

    // Automatic follows the scheme; light and dark pin a plate; off has none.
    static std::optional<ScanPlate> forEffect(ScanEffect effect, ColorScheme scheme);
};

namespace ScanXRay {

// Where the sweep stands, 0 at the top of the artwork and 1 at its bottom:
// 0.5 + 0.35 × sin(0.6 × t) for t seconds since 2001-01-01 UTC; 0.48 still
// with Reduce Motion on.
double sweepPosition(double secondsSinceReferenceDate, bool reduceMotion);

// The sweep's height in the picture's own height (the frame is 1.45 × the
// picture, centred): 1.45 × position − 0.225.
double pictureLevel(double sweepPosition);

// An image as rows of premultiplied-free RGBA pixels, 0...255 each.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4
};

// The picture as an x-ray: above the sweep (rows whose height in the
// picture is less than `level`) each pixel takes the plate's colours by its
// brightness (dark parts light up in `hi`, light parts sink to `lo`, with a
// contrast of 1.1), and pixels on an outline of the picture (where opacity
// changes within a pixel) take `edge`; a band of `softness` pixels blends
// into the untouched picture below. Opacity is kept. `amount` 0 or less, or
// no plate, leaves the picture as it is.
Pixels apply(const Pixels& picture, double level, double softness, const Rgba& lo, const Rgba& hi, const Rgba& edge,
             double amount);

}  // namespace ScanXRay

}  // namespace vantry
