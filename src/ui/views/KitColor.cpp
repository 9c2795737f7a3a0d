#include "ui/views/KitColor.h"

#include "ui/TopLevelPalette.h"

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

namespace {

QPalette::ColorRole qtRole(StockRole role) {
    switch (role) {
        case StockRole::window: return QPalette::Window;
        case StockRole::windowText: return QPalette::WindowText;
        case StockRole::base: return QPalette::Base;
        case StockRole::alternateBase: return QPalette::AlternateBase;
        case StockRole::text: return QPalette::Text;
        case StockRole::button: return QPalette::Button;
        case StockRole::buttonText: return QPalette::ButtonText;
        case StockRole::highlight: return QPalette::Highlight;
        case StockRole::highlightedText: return QPalette::HighlightedText;
        case StockRole::placeholderText: return QPalette::PlaceholderText;
        case StockRole::toolTipBase: return QPalette::ToolTipBase;
        case StockRole::toolTipText: return QPalette::ToolTipText;
        case StockRole::link: return QPalette::Link;
        case StockRole::mid: return QPalette::Mid;
    }
    return QPalette::Window;
}

}  // namespace

QColor qcolorBetween(const QColor& from, const QColor& to, double amount) {
    const float t = static_cast<float>(std::clamp(amount, 0.0, 1.0));
    const auto step = [t](float a, float b) { return a + (b - a) * t; };
    return QColor::fromRgbF(step(from.redF(), to.redF()), step(from.greenF(), to.greenF()),
                            step(from.blueF(), to.blueF()), step(from.alphaF(), to.alphaF()));
}

QPalette qtPalette(const ViewEnvironment& environment) {
    auto c = [&environment](ColorName name) { return toQColor(environment.color(ColorToken(name))); };
    QPalette palette;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const StockRoleColor& entry : topLevelPalette()) palette.setColor(group, qtRole(entry.role), c(entry.name));
    }
    for (QPalette::ColorRole ink : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, ink, c(kTopLevelDisabledInk));
    return palette;
}

}  // namespace vantry
