#pragma once

#include <cstdint>

namespace vantry {

// A colour as the kit computes with it: sRGB components and opacity, each
// 0...1. Views turn it into their toolkit's colour only when they paint.
struct Rgba {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // 0xRRGGBB, opaque.
    static constexpr Rgba hex(std::uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }

    // The same colour at `opacity` times its own opacity.
    constexpr Rgba opacity(double opacity) const { return {red, green, blue, alpha * opacity}; }

    // This colour drawn over an opaque `ground`: the opaque result.
    constexpr Rgba over(const Rgba& ground) const {
        auto mix = [this](double top, double bottom) { return top * alpha + bottom * (1 - alpha); };
        return {mix(red, ground.red), mix(green, ground.green), mix(blue, ground.blue), 1};
    }

    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace vantry
