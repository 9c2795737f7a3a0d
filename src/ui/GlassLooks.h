#pragma once

#include "model/SettingsChoices.h"

namespace vantry {

// Which look each surface of the kit takes. Glass needs a system that has
// it (macOS 26 or later) and Reduce Transparency off; cards and groups also
// need the liquid card style. Floating surfaces and toasts fall back to a
// material on older systems, and every surface to its solid colour under
// Reduce Transparency. This app runs where the system major is 0, so glass
// is never drawn here and a material draws its solid colour; the rules stay
// whole so the looks are chosen the same way everywhere.
struct GlassLooks {
    enum class Look { glass, material, solid };

    // The macOS major version of the running system (Linux answers 0).
    static constexpr int kHostSystemMajor = 0;

    static constexpr bool systemHasGlass(int osMajor) { return osMajor >= 26; }

    // Cards and glass groups: glass only for the liquid style; else solid.
    static constexpr Look card(CardStyle style, bool reduceTransparency, int osMajor = kHostSystemMajor) {
        return style == CardStyle::liquid && !reduceTransparency && systemHasGlass(osMajor) ? Look::glass : Look::solid;
    }

    // Floating surfaces and the toast: glass, else the material, else (Reduce
    // Transparency) the solid colour.
    static constexpr Look floating(bool reduceTransparency, int osMajor = kHostSystemMajor) {
        if (reduceTransparency) return Look::solid;
        return systemHasGlass(osMajor) ? Look::glass : Look::material;
    }

    // Selectable pills and control bars: glass whatever the card style.
    static constexpr Look capsule(bool reduceTransparency, int osMajor = kHostSystemMajor) {
        return !reduceTransparency && systemHasGlass(osMajor) ? Look::glass : Look::solid;
    }
};

}  // namespace vantry
