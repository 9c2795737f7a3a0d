#pragma once

#include "ui/PaletteTable.h"
#include "ui/Rgba.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace vantry {

enum class ColorScheme { light, dark };

// A colour name of the palette. Made from a string literal it is checked
// while compiling: a name missing from the palette does not build
// (`ColorName("ink-mutd")` is an error). Names that come from data go
// through `find`, which answers nothing for an unknown name.
class ColorName {
public:
    consteval ColorName(const char* name) : index_(indexOf(name)) {}

    static std::optional<ColorName> find(std::string_view name);

    std::string_view name() const { return kPaletteEntries[index_].name; }
    std::size_t index() const { return index_; }

    friend bool operator==(const ColorName&, const ColorName&) = default;

private:
    struct ByIndex {};
    constexpr ColorName(ByIndex, std::size_t index) : index_(index) {}

    static constexpr std::size_t indexOf(std::string_view name) {
        for (std::size_t i = 0; i < std::size(kPaletteEntries); ++i) {
            if (kPaletteEntries[i].name == name) return i;
        }
        throw "not a palette colour name";  // reached only while compiling: a build error
    }

    std::size_t index_;
};

// The name's value in the scheme.
Rgba paletteColor(ColorName name, ColorScheme scheme);

// A dark value put back as it once was: how the live check plants an old
// fault (ui/views/LivePlant.h). Set before anything is drawn; main thread.
void plantDarkValue(ColorName name, Rgba value);

// How much contrast an ink needs against its ground: text 4.5:1, accents
// (strokes, fills, large figures) 3:1.
enum class ContrastNeed { text, accent };
double minimumRatio(ContrastNeed need);

// One ink drawn on one ground, as a page draws it: the ink at `inkOpacity`
// over the ground, where the ground is `ground` with `wash` laid over it at
// `washOpacity` (a tinted chip, a hover wash). `drawnBy` says where.
struct ContrastPair {
    ColorName ink;
    double inkOpacity = 1;
    ColorName ground;
    std::optional<ColorName> wash = std::nullopt;
    double washOpacity = 0;
    ContrastNeed need = ContrastNeed::text;
    std::string_view drawnBy;
};

// Every pair the pages declare they draw.
std::span<const ContrastPair> contrastPairs();

// The ink and the composed ground of a pair in a scheme, both opaque.
struct ComposedPair {
    Rgba ink;
    Rgba ground;
    double ratio = 1;
};
ComposedPair compose(const ContrastPair& pair, ColorScheme scheme);

}  // namespace vantry
