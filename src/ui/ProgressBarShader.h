#pragma once

#include "ui/ProgressPlateParameters.h"
#include "ui/Rgba.h"

#include <array>

namespace vantry {

// The progress plate's colour shader ("progressBar"): the colour of each
// pixel of a plate `width` × `height`, a pure function of the pixel's
// position, the plate's size and the parameters. Left to right the plate
// fills up to the progress with a violet flow whose front glows; while alive
// the flow drifts with the warp, the front ripples and beats, echoes trail
// behind it and sparks rise in the fill; at rest it is a calm gradient with
// a soft front. Always opaque. What does not depend on the pixel is worked
// out once, when the shader is made for a frame.
class ProgressBarShader {
public:
    ProgressBarShader(double width, double height, const ProgressPlateParameters& parameters);

    Rgba at(double x, double y) const;

private:
    static constexpr int kMaxTrails = 8;

    struct Trail {
        double behind = 0;  // how far behind the front, in widths
        double sway = 0;    // its tilt across the plate
        double weight = 0;
    };

    ProgressPlateParameters p_;
    double width_;
    double height_;
    bool empty_;
    double aspect_ = 1;
    double progress_ = 0;
    double alive_ = 0;
    double warp_ = 0;
    double cell_ = 1;
    double edge_ = 0;
    double ripple_ = 0;
    double beat_ = 1;
    double sparkBucket_ = 0;
    double sparkThreshold_ = 1;
    int trailCount_ = 0;
    std::array<Trail, kMaxTrails> trails_{};
};

// One pixel of the shader (makes the shader for that one call).
Rgba progressBarShader(double x, double y, double width, double height, const ProgressPlateParameters& parameters);

}  // namespace vantry
