/*
 * Converts colours between sRGB, linear light and hue, saturation and brightness, and measures
 * luminance and contrast. The adjusting functions take a colour through rgbToHSB, change
 * saturation and brightness, and return through fromHSB with the original opacity. Both luminance
 * overloads feed relativeLuminance, whose results contrastRatio compares.
 */
#include "ui/ColorMath.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

double unit(double value) {
    // Tested first because every comparison with NaN is false, so clamp would let it through.
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

double luminance(const Rgba& color) {
    return relativeLuminance(color.red, color.green, color.blue);
}

double luminance(const RGB& color) {
    return relativeLuminance(color.red, color.green, color.blue);
}

double contrastRatio(double luminanceA, double luminanceB) {
    const double larger = std::max(luminanceA, luminanceB);
    const double smaller = std::min(luminanceA, luminanceB);
    return (larger + 0.05) / (smaller + 0.05);
}

double contrastRatio(const Rgba& a, const Rgba& b) {
    return contrastRatio(luminance(a), luminance(b));
}

double srgbToLinear(double component) {
    const double c = unit(component);
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double component) {
    const double c = unit(component);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

RGB hsbToRGB(double hue, double saturation, double brightness) {
    double h = std::isfinite(hue) ? hue : 0;
    // Two truncations wrap either sign: -0.25 becomes 0.75, and 1.25 becomes 0.25.
    h -= std::trunc(h);
    h += 1;
    h -= std::trunc(h);
    const double s = unit(saturation);
    const double v = unit(brightness);

    const double x = 6 * h;
    // Splits the hue circle into six sectors. Hue 0.25 gives x = 1.5, so sector 1 with f = 0.5; at
    // full saturation and brightness that returns {0.5, 1, 0}.
    const int i = std::clamp(static_cast<int>(x), 0, 5);
    const double f = x - i;
    const double p = v * (1 - s);
    const double q = v * (1 - f * s);
    const double t = v * (1 - (1 - f) * s);
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

HSB rgbToHSB(const Rgba& color) {
    const double r = unit(color.red), g = unit(color.green), b = unit(color.blue);
    const double maximum = std::max({r, g, b});
    const double minimum = std::min({r, g, b});
    const double delta = maximum - minimum;
    HSB out;
    out.brightness = maximum;
    // Black has no maximum to divide by, so its saturation is 0.
    out.saturation = maximum > 0 ? delta / maximum : 0;
    if (delta > 0) {
        double hue;
        if (maximum == r) {
            hue = (g - b) / delta;
        } else if (maximum == g) {
            hue = 2 + (b - r) / delta;
        } else {
            hue = 4 + (r - g) / delta;
        }
        hue /= 6;
        // Red with more blue than green comes out negative: {1, 0, 0.5} gives -0.083, wrapped to
        // 0.917.
        if (hue < 0) hue += 1;
        // Adding 1 to a tiny negative hue can round to exactly 1, which must read as 0 to stay
        // below 1.
        out.hue = hue >= 1 ? 0 : hue;
    }
    return out;
}

Rgba fromHSB(const HSB& hsb, double alpha) {
    const RGB rgb = hsbToRGB(hsb.hue, hsb.saturation, hsb.brightness);
    return {rgb.red, rgb.green, rgb.blue, alpha};
}

Rgba softened(const Rgba& color, double amount) {
    HSB hsb = rgbToHSB(color);
    hsb.saturation = std::max(hsb.saturation * (1 - amount), 0.0);
    // Covers half of amount's share of the remaining room: brightness 0.6 with amount 0.5 becomes
    // 0.7.
    hsb.brightness = std::min(hsb.brightness + amount * (1 - hsb.brightness) * 0.5, 1.0);
    return fromHSB(hsb, color.alpha);
}

Rgba shiftedHSB(const Rgba& color, double saturationDelta, double brightnessDelta) {
    HSB hsb = rgbToHSB(color);
    hsb.saturation = unit(hsb.saturation + saturationDelta);
    hsb.brightness = unit(hsb.brightness + brightnessDelta);
    return fromHSB(hsb, color.alpha);
}

double relativeLuminance(double red, double green, double blue) {
    auto linear = [](double c) {
        c = std::clamp(c, 0.0, 1.0);
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

}  // namespace vantry
