/*
 * Derives changed copies of a colour and resolves one for painting: base first, then softening,
 * then opacity.
 */
#include "ui/Color.h"

namespace vantry {

Color Color::opacity(double alpha) const {
    Color copy = *this;
    // Multiplies, so calls compound: 0.5 and then 0.5 leaves 0.25.
    copy.alpha_ *= alpha;
    return copy;
}

Color Color::softened(double amount) const {
    Color copy = *this;
    // Replaces any earlier amount rather than adding to it.
    copy.softening_ = amount;
    return copy;
}

Rgba Color::resolved(ColorScheme scheme) const {
    Rgba rgba =
        std::holds_alternative<Rgba>(base_)
            ? std::get<Rgba>(base_)
            : paletteColor(std::get<ColorToken>(base_).name, scheme).opacity(std::get<ColorToken>(base_).opacity);
    if (softening_ != 0) rgba = vantry::softened(rgba, softening_);
    return rgba.opacity(alpha_);
}

}  // namespace vantry
