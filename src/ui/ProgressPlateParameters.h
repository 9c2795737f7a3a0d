#pragma once

#include "ui/Rgba.h"

#include <array>

namespace vantry {

// The 38 inputs of the progress plate's shader: 30 numbers, then 8 opaque
// sRGB colours of one fixed violet palette. Only `time`, `progress`, `alive`
// and `warp` follow the plate; the rest are the plate's constants.
struct ProgressPlateParameters {
    double time = 0;
    double style = 1.0;
    double progress = 0;  // 0…100
    double alive = 0;     // 0…1
    double warp = 0;
    double scale = 9.5;
    double amount = 0.135;
    double lag = 1.4;
    double echo = 0.082;
    double bloom = 0.95;
    double jitter = 0.3;
    double grain = 0.01;
    double frontIn = -0.12;
    double frontOut = 0.12;
    double feather = 1.0;
    double churn = 1.0;
    double ripple = 1.0;
    double falloff = 1.0;
    double trails = 3.0;
    double trailGlow = 1.0;
    double haze = 1.0;
    double vignette = 1.0;
    double pulse = 0.28;
    double pulseRate = 3.0;
    double stagger = 0.18;
    double cellSize = 1.0;
    double fill = 1.0;
    double density = 1.0;
    double turbulence = 1.0;
    double sparkle = 1.0;
    Rgba background = kPalette[0];
    Rgba color1 = kPalette[1];
    Rgba color2 = kPalette[2];
    Rgba color3 = kPalette[3];
    Rgba color4 = kPalette[4];
    Rgba color5 = kPalette[5];
    Rgba color6 = kPalette[6];
    Rgba color7 = kPalette[7];

    static constexpr std::array<Rgba, 8> kPalette{
        Rgba{0.0784, 0.0667, 0.1216}, Rgba{0.1059, 0.0824, 0.2}, Rgba{0.2314, 0.1843, 0.549}, Rgba{0.4784, 0.4196, 1.0},
        Rgba{0.6118, 0.5647, 1.0},    Rgba{0.9059, 0.8902, 1.0}, Rgba{0.3569, 0.2941, 0.902}, Rgba{0.5216, 0.4627, 1.0},
    };

    // The plate's inputs for a fraction of progress, an activity and a warp:
    // progress is min(fraction, 1) × 100 for a finite fraction above 0, else
    // 0; alive is the activity clamped to 0…1 (0 when not finite).
    static ProgressPlateParameters make(double fraction, double activity, double warp);

    friend bool operator==(const ProgressPlateParameters&, const ProgressPlateParameters&) = default;
};

}  // namespace vantry
