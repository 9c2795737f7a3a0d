#include "ui/views/KitColor.h"

#include <algorithm>

namespace vantry {

QColor toQColor(const Rgba& rgba) {
    auto unit = [](double value) { return std::clamp(value, 0.0, 1.0); };
    return QColor::fromRgbF(static_cast<float>(unit(rgba.red)), static_cast<float>(unit(rgba.green)),
                            static_cast<float>(unit(rgba.blue)), static_cast<float>(unit(rgba.alpha)));
}

Rgba toRgba(const QColor& color) {
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor qcolor(const Color& color, const ViewEnvironment& environment) {
    return toQColor(environment.resolve(color));
}

QPalette qtPalette(const ViewEnvironment& environment) {
    auto c = [&environment](ColorToken token) { return toQColor(environment.color(token)); };
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, c(tokens::surfaceFloor));
        palette.setColor(group, QPalette::WindowText, c(tokens::inkLabel));
        palette.setColor(group, QPalette::Base, c(tokens::surfaceCard));
        palette.setColor(group, QPalette::AlternateBase, c(tokens::surfaceWell));
        palette.setColor(group, QPalette::Text, c(tokens::inkBody));
        palette.setColor(group, QPalette::Button, c(tokens::surfaceFill));
        palette.setColor(group, QPalette::ButtonText, c(tokens::inkBody));
        palette.setColor(group, QPalette::Highlight, c(tokens::brand2));
        palette.setColor(group, QPalette::HighlightedText, c(tokens::white));
        palette.setColor(group, QPalette::PlaceholderText, c(tokens::inkMuted));
        palette.setColor(group, QPalette::ToolTipBase, c(tokens::surfaceRaised));
        palette.setColor(group, QPalette::ToolTipText, c(tokens::inkBody));
        palette.setColor(group, QPalette::Link, c(tokens::accentText));
        palette.setColor(group, QPalette::Mid, c(tokens::hairline));
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c(tokens::inkMuted));
    palette.setColor(QPalette::Disabled, QPalette::Text, c(tokens::inkMuted));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c(tokens::inkMuted));
    return palette;
}

}  // namespace vantry
