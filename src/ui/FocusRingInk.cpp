#include "ui/FocusRingInk.h"

#include "ui/ColorMath.h"
#include "ui/DesignTokens.h"

namespace vantry {

Rgba focusRingInk(const Rgba& ground, ColorScheme scheme) {
    const ColorScheme other = scheme == ColorScheme::light ? ColorScheme::dark : ColorScheme::light;
    const Rgba candidates[] = {
        paletteColor(scheme == ColorScheme::light ? tokens::brand2.name : tokens::brand1.name, scheme),
        paletteColor(tokens::inkLabel.name, scheme),
        paletteColor(tokens::inkLabel.name, other),
    };
    const double need = minimumRatio(ContrastNeed::accent);
    const Rgba* best = &candidates[0];
    for (const Rgba& candidate : candidates) {
        const double ratio = contrastRatio(candidate, ground);
        if (ratio >= need) return candidate;
        if (ratio > contrastRatio(*best, ground)) best = &candidate;
    }
    return *best;
}

}  // namespace vantry
