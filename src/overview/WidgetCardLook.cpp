#include "overview/WidgetCardLook.h"

namespace vantry {

Rgba WidgetInk::resolve(const WidgetCardLook& look, ColorScheme scheme) const {
    switch (kind) {
        case Kind::ink: return paletteColor(look.ink(), scheme).opacity(opacity);
        case Kind::quiet: return paletteColor(look.ink(), scheme).opacity(look.quietOpacity() * opacity);
        case Kind::veil: return paletteColor(look.ink(), scheme).opacity(look.veilOpacity() * opacity);
        case Kind::accent: return paletteColor(look.accent(), scheme).opacity(opacity);
        case Kind::ground: return paletteColor(look.groundColor(), scheme).opacity(opacity);
        case Kind::tone: return paletteColor(toneColor(tone, look.ground), scheme).opacity(opacity);
        case Kind::named: return paletteColor(name, scheme).opacity(opacity);
        case Kind::fixed: return rgba.opacity(opacity);
    }
    return paletteColor(look.ink(), scheme);
}

bool carriesGlow(BentoWidget widget) {
    return widget != BentoWidget::awake && widget != BentoWidget::wifi && widget != BentoWidget::network &&
           widget != BentoWidget::thisMac;
}

EmberOpacities emberOpacities(WidgetTone tone) {
    switch (tone) {
        case WidgetTone::amber: return {0.18, 0.07, 0.05, 0.018, 0.13, 0.04};
        case WidgetTone::green: return {0.13, 0.05, 0.054, 0.02, 0.15, 0.046};
        default: return {0.13, 0.05, 0.062, 0.022, 0.21, 0.07};
    }
}

}  // namespace vantry
