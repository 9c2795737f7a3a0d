#pragma once

#include "ui/ColorMath.h"
#include "ui/DesignTokens.h"
#include "ui/Palette.h"
#include "ui/Rgba.h"

#include <variant>

namespace vantry {

// A colour a caller hands to a kit view: a palette token (resolved in the
// view's scheme when it paints) or a concrete colour, optionally softened.
class Color {
public:
    constexpr Color(ColorToken token) : base_(token) {}
    constexpr Color(ColorName name) : base_(ColorToken(name)) {}
    consteval Color(const char* name) : base_(ColorToken(name)) {}
    constexpr Color(Rgba rgba) : base_(rgba) {}

    // The colour at `alpha` times its opacity.
    Color opacity(double alpha) const;

    // Lighter and less saturated by `amount` (0...1), applied when resolved.
    Color softened(double amount) const;

    Rgba resolved(ColorScheme scheme) const;

    friend bool operator==(const Color&, const Color&) = default;

private:
    std::variant<ColorToken, Rgba> base_;
    double alpha_ = 1;
    double softening_ = 0;
};

}  // namespace vantry
