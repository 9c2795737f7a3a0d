#include "running/AppAccent.h"

#include "ui/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kLeastSaturation = 0.12;
constexpr double kTargetContrast = 3.25;
constexpr int kHalvings = 20;

double contrastAgainstWhite(double hue, double saturation, double brightness) {
    const RGB rgb = hsbToRGB(hue, saturation, brightness);
    return contrastRatio(luminance(rgb), 1.0);
}

}  // namespace

std::optional<AppAccent> AppAccent::fitted(double hue, double saturation, double dominance) {
    if (!std::isfinite(hue) || !std::isfinite(saturation) || !std::isfinite(dominance)) return std::nullopt;
    if (!(saturation >= kLeastSaturation)) return std::nullopt;

    const double fittedHue = hue - std::trunc(hue);
    if (contrastAgainstWhite(fittedHue, saturation, 1) <= kTargetContrast) {
        // Too light to read on white: darken.
        double low = 0, high = 1;
        for (int step = 0; step < kHalvings; ++step) {
            const double middle = (low + high) / 2;
            if (contrastAgainstWhite(fittedHue, std::min(saturation, 1.0), middle) <= kTargetContrast) {
                high = middle;
            } else {
                low = middle;
            }
        }
        return AppAccent{fittedHue, saturation, (low + high) / 2, dominance};
    }
    // Darker than needed: take saturation out at full brightness.
    double low = 0, high = saturation;
    for (int step = 0; step < kHalvings; ++step) {
        const double middle = (low + high) / 2;
        if (contrastAgainstWhite(fittedHue, std::clamp(middle, 0.0, 1.0), 1) <= kTargetContrast) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return AppAccent{fittedHue, (low + high) / 2, 1, dominance};
}

}  // namespace vantry
