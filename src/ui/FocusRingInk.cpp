#include "ui/FocusRingInk.h"

#include "ui/ColorMath.h"
#include "ui/DesignTokens.h"

#include <algorithm>

namespace vantry {

Rgba focusRingInk(std::span<const Rgba> grounds, ColorScheme scheme) {
    const ColorScheme other = scheme == ColorScheme::light ? ColorScheme::dark : ColorScheme::light;
    const Rgba candidates[] = {
        paletteColor(scheme == ColorScheme::light ? tokens::brand2.name : tokens::brand1.name, scheme),
        paletteColor(tokens::inkLabel.name, scheme),
        paletteColor(tokens::inkLabel.name, other),
    };
    // How far the candidate stands off the ground nearest it.
    auto least = [grounds](const Rgba& candidate) {
        double ratio = 21;
        for (const Rgba& ground : grounds) ratio = std::min(ratio, contrastRatio(candidate, ground));
        return ratio;
    };
    const double need = minimumRatio(ContrastNeed::accent);
    const Rgba* best = &candidates[0];
    for (const Rgba& candidate : candidates) {
        if (least(candidate) >= need) return candidate;
        if (least(candidate) > least(*best)) best = &candidate;
    }
    return *best;
}

}  // namespace vantry
