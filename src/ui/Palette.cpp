#include "ui/Palette.h"

#include "ui/ColorMath.h"

namespace vantry {

std::optional<ColorName> ColorName::find(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPaletteEntries); ++i) {
        if (kPaletteEntries[i].name == name) return ColorName(ByIndex{}, i);
    }
    return std::nullopt;
}

Rgba paletteColor(ColorName name, ColorScheme scheme) {
    const PaletteEntry& entry = kPaletteEntries[name.index()];
    return scheme == ColorScheme::dark ? entry.dark : entry.light;
}

double minimumRatio(ContrastNeed need) {
    return need == ContrastNeed::text ? 4.5 : 3.0;
}

ComposedPair compose(const ContrastPair& pair, ColorScheme scheme) {
    Rgba ground = paletteColor(pair.ground, scheme).over(paletteColor("white", scheme));
    if (pair.wash) ground = paletteColor(*pair.wash, scheme).opacity(pair.washOpacity).over(ground);
    const Rgba ink = paletteColor(pair.ink, scheme).opacity(pair.inkOpacity).over(ground);
    return {ink, ground, contrastRatio(ink, ground)};
}

}  // namespace vantry
