#include "ui/Palette.h"

#include "ui/ColorMath.h"

#include <array>

namespace vantry {

std::optional<ColorName> ColorName::find(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPaletteEntries); ++i) {
        if (kPaletteEntries[i].name == name) return ColorName(ByIndex{}, i);
    }
    return std::nullopt;
}

namespace {

using PlantedValues = std::array<std::optional<Rgba>, std::size(kPaletteEntries)>;

PlantedValues& plantedDark() {
    static PlantedValues planted;
    return planted;
}

bool anyPlanted = false;

}  // namespace

Rgba paletteColor(ColorName name, ColorScheme scheme) {
    const PaletteEntry& entry = kPaletteEntries[name.index()];
    if (scheme == ColorScheme::light) return entry.light;
    if (anyPlanted)
        if (const auto& planted = plantedDark()[name.index()]) return *planted;
    return entry.dark;
}

void plantDarkValue(ColorName name, Rgba value) {
    plantedDark()[name.index()] = value;
    anyPlanted = true;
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
