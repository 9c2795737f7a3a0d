#pragma once

#include "ui/Rgba.h"

#include <vector>

// The kit's colour, curve and chart rules lean on NaN and infinity behaving
// as IEEE says (a hue that is not a number reads as 0, a bad reading clamps).
#if defined(__FAST_MATH__)
#error "The view kit relies on NaN and infinity: build it without -ffast-math."
#endif

namespace vantry {

// Colour arithmetic shared by the kit: contrast, sRGB transfer, hue,
// saturation and brightness. Luminance goes through the app's one WCAG
// helper (`relativeLuminance`).

struct RGB {
    double red = 0;
    double green = 0;
    double blue = 0;
};

struct HSB {
    double hue = 0;  // 0 <= hue < 1
    double saturation = 0;
    double brightness = 0;
};

// WCAG 2 relative luminance of sRGB components (opacity ignored).
double luminance(const Rgba& color);
double luminance(const RGB& color);

// (larger + 0.05) / (smaller + 0.05), whatever order the two come in.
double contrastRatio(double luminanceA, double luminanceB);
double contrastRatio(const Rgba& a, const Rgba& b);

// One sRGB component to linear light and back (both clamped to 0...1).
double srgbToLinear(double component);
double linearToSrgb(double component);

// The hexcone conversion. The hue wraps into 0...1 (a hue that is not finite
// reads as 0); saturation and brightness clamp to 0...1 (not-a-number reads
// as 0). Never converts a non-finite value to an integer.
RGB hsbToRGB(double hue, double saturation, double brightness);

// The inverse: a grey has hue 0 and saturation 0.
HSB rgbToHSB(const Rgba& color);
Rgba fromHSB(const HSB& hsb, double alpha);

// A lighter, less saturated colour: saturation × (1 − amount), brightness
// moved by amount × (1 − brightness) × 0.5 toward full; hue and opacity kept.
Rgba softened(const Rgba& color, double amount);

// The colour with `saturationDelta` and `brightnessDelta` added to its
// saturation and brightness, each clamped to 0...1; hue and opacity kept.
Rgba shiftedHSB(const Rgba& color, double saturationDelta, double brightnessDelta);

// WCAG 2 relative luminance of an sRGB colour (components clamped to 0...1).
double relativeLuminance(double red, double green, double blue);

// Maps each state of a four-case enum to the caller's colour for that case,
// in the enum's declared order.
template <class State, class Color>
std::vector<Color> toneColors(const std::vector<State>& states, const Color& first, const Color& second,
                              const Color& third, const Color& fourth) {
    std::vector<Color> out;
    out.reserve(states.size());
    for (State state : states) {
        switch (static_cast<int>(state)) {
            case 0: out.push_back(first); break;
            case 1: out.push_back(second); break;
            case 2: out.push_back(third); break;
            default: out.push_back(fourth); break;
        }
    }
    return out;
}

}  // namespace vantry
