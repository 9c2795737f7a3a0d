#pragma once

#include <optional>

namespace vantry {

// An app's accent colour, fitted so it reads against white: the hue of the
// measured colour, with brightness or saturation lowered until its contrast
// against white is 3.25:1. `dominance` is the measured colour's share,
// carried through unchanged.
struct AppAccent {
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double dominance = 0;

    // Nothing for greyish input (saturation below 0.12) and for any input
    // that is not finite. The result's hue is the input's fractional part
    // with its sign kept (-0.25 stays -0.25, 1.25 becomes 0.25).
    static std::optional<AppAccent> fitted(double hue, double saturation, double dominance);

    friend bool operator==(const AppAccent&, const AppAccent&) = default;
};

}  // namespace vantry
