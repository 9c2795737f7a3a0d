/*
 * Recolours a picture in two plate colours above a moving line, with a third colour on outlines,
 * and works out where that line stands. `sweepPosition` gives a place in the artwork,
 * `pictureLevel` converts it to the picture's own height, and `apply` takes that as `level`.
 * `apply` writes to a copy and leaves the alpha bytes as they were.
 */
#include "ui/ScanXRay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vantry {

std::optional<ScanPlate> ScanPlate::forEffect(ScanEffect effect, ColorScheme scheme) {
    switch (effect) {
        case ScanEffect::automatic: return scheme == ColorScheme::dark ? dark() : light();
        case ScanEffect::light: return light();
        case ScanEffect::dark: return dark();
        case ScanEffect::off: return std::nullopt;
    }
    return std::nullopt;
}

namespace ScanXRay {

// Swings between 0.15 and 0.85, one full cycle taking about 10.5 seconds (2π / 0.6).
double sweepPosition(double seconds, bool reduceMotion) {
    if (reduceMotion) return 0.48;
    return 0.5 + 0.35 * std::sin(0.6 * seconds);
}

// The sweep's extremes 0.15 and 0.85 become −0.0075 and 1.0075, so the line just leaves the
// picture at both ends.
double pictureLevel(double position) { return 1.45 * position - 0.225; }

namespace {

constexpr double kContrast = 1.1;

// (1 − brightness)^(1 / contrast) at 4096 steps, read with linear
// interpolation: the per-pixel power is most of a frame's cost otherwise.
class DenseTable {
public:
    DenseTable() {
        for (int i = 0; i <= kSteps; ++i) values_[i] = std::pow(1.0 - static_cast<double>(i) / kSteps, 1 / kContrast);
    }
    double operator()(double brightness) const {
        const double at = std::clamp(brightness, 0.0, 1.0) * kSteps;
        // The cap keeps `below + 1` inside the array: brightness 1 gives `at` 4096, `below` 4095
        // and `t` 1, which reads the last entry.
        const int below = std::min(static_cast<int>(at), kSteps - 1);
        const double t = at - below;
        return values_[below] + (values_[below + 1] - values_[below]) * t;
    }

private:
    static constexpr int kSteps = 4096;
    std::array<double, kSteps + 1> values_{};
};

std::uint8_t byteOf(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 1.0) * 255 + 0.5); }

}  // namespace

// `picture.rgba` must hold width × height × 4 bytes, as it is indexed by the stated size.
Pixels apply(const Pixels& picture, double level, double softness, const Rgba& lo, const Rgba& hi, const Rgba& edge,
             double amount) {
    if (amount <= 0 || picture.width <= 0 || picture.height <= 0) return picture;
    // Built by the first call that gets this far, then shared by later calls.
    static const DenseTable dense;
    Pixels out = picture;
    const double strength = std::min(amount, 1.0);
    const double lineY = level * picture.height;
    // At least one pixel, so the division below never meets 0. The band is centred on the line: at
    // height 100, level 0.5, softness 10 and full strength, row 44 weighs 1, row 49 weighs 0.55
    // and row 55 weighs 0.
    const double band = std::max(softness, 1.0);
    const int width = picture.width;
    const int height = picture.height;
    const std::uint8_t* pixels = picture.rgba.data();
    // The opacity of a pixel, the picture's edge repeating beyond it.
    const auto alphaAt = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<std::size_t>((y * width + x) * 4 + 3)] / 255.0;
    };
    for (int y = 0; y < height; ++y) {
        // 1 well above the line, fading to 0 over the band below it.
        const double weight = std::clamp((lineY - (y + 0.5)) / band + 0.5, 0.0, 1.0) * strength;
        if (weight <= 0) continue;
        for (int x = 0; x < width; ++x) {
            const auto index = static_cast<std::size_t>((y * width + x) * 4);
            const double alpha = pixels[index + 3] / 255.0;
            // Fully transparent pixels keep their colour bytes.
            if (alpha <= 0) continue;
            const double r = pixels[index] / 255.0;
            const double g = pixels[index + 1] / 255.0;
            const double b = pixels[index + 2] / 255.0;
            const double shown = dense(0.2126 * r + 0.7152 * g + 0.0722 * b);
            Rgba shade{lo.red + (hi.red - lo.red) * shown, lo.green + (hi.green - lo.green) * shown,
                       lo.blue + (hi.blue - lo.blue) * shown, 1};
            const double outline = std::max({std::abs(alpha - alphaAt(x + 1, y)), std::abs(alpha - alphaAt(x - 1, y)),
                                             std::abs(alpha - alphaAt(x, y + 1)), std::abs(alpha - alphaAt(x, y - 1))});
            // Doubled, so an opacity step of one half already takes the edge colour at its full
            // alpha.
            const double e = std::clamp(outline * 2, 0.0, 1.0) * edge.alpha;
            shade = {shade.red + (edge.red - shade.red) * e, shade.green + (edge.green - shade.green) * e,
                     shade.blue + (edge.blue - shade.blue) * e, 1};
            out.rgba[index] = byteOf(r + (shade.red - r) * weight);
            out.rgba[index + 1] = byteOf(g + (shade.green - g) * weight);
            out.rgba[index + 2] = byteOf(b + (shade.blue - b) * weight);
        }
    }
    return out;
}

}  // namespace ScanXRay

}  // namespace vantry
