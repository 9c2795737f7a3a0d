#include "ui/ColorMath.h"
#include "ui/DesignTokens.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vantry {
namespace paletteTest {
namespace {

TEST(Palette, EveryDeclaredPairReadsInBothSchemes) {
    int checked = 0;
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const ContrastPair& pair : contrastPairs()) {
            const ComposedPair composed = compose(pair, scheme);
            EXPECT_GE(composed.ratio, minimumRatio(pair.need))
                << (scheme == ColorScheme::dark ? "dark: " : "light: ") << pair.ink.name() << " at " << pair.inkOpacity
                << " on " << pair.ground.name() << (pair.wash ? " washed with " + std::string(pair.wash->name()) : "")
                << " (" << pair.drawnBy << ")";
            ++checked;
        }
    }
    EXPECT_GE(checked, 236);  // the starting design checked 236, both schemes together
}

TEST(Palette, ComposingLaysTheWashAndTheInkOverTheGround) {
    const ContrastPair pair{.ink = "black",
                            .inkOpacity = 0.5,
                            .ground = "white",
                            .wash = ColorName("black"),
                            .washOpacity = 0.2,
                            .drawnBy = "test"};
    const ComposedPair composed = compose(pair, ColorScheme::light);
    EXPECT_NEAR(composed.ground.red, 0.8, 1e-9);  // white under black at 0.2
    EXPECT_NEAR(composed.ink.red, 0.4, 1e-9);     // black at 0.5 over that
    EXPECT_NEAR(composed.ratio, contrastRatio(composed.ink, composed.ground), 1e-12);
    EXPECT_EQ(minimumRatio(ContrastNeed::text), 4.5);
    EXPECT_EQ(minimumRatio(ContrastNeed::accent), 3.0);
}

TEST(Palette, HoldsEveryColourNameTheKitsUse) {
    const char* names[] = {
        // The catalogue.
        "brand-1", "brand-2", "brand-3", "green-accent", "green-chip-ink", "green-chip-fill", "green-solid", "teal",
        "teal-2", "accent-text", "cyan-1", "amber", "amber-deep", "amber-light", "amber-text", "amber-text-2",
        "amber-panel", "red", "red-deep", "red-permanent", "red-text", "violet", "violet-text", "violet-panel",
        "commit-bar-lit", "commit-bar-shade", "commit-bar-rim", "commit-bar-quiet", "commit-bar-plate",
        "commit-bar-plate-ink", "scan-plate-pale", "scan-plate-ink", "scan-plate-ground", "scan-plate-lit", "ink-body",
        "ink-muted", "surface-card", "surface-well", "surface-panel", "surface-panel-2", "surface-fill",
        "surface-floor", "surface-raised", "surface-tile", "overview-ground-1", "overview-ground-2",
        "overview-ground-3", "coverage-1", "coverage-2", "coverage-3", "coverage-4",
        // The platform's colours, ours here, and names other pages bring.
        "ink-label", "ink-secondary", "ink-primary", "hairline", "white", "black", "clear", "code-preview-bg",
        "code-preview-text", "widget-ink", "widget-ink-body", "widget-ink-deep", "widget-paper", "metric-slate", "metric-storage",
        // The overview cards' tone table.
        "widget-accent-paper", "widget-battery-paper", "widget-battery-ink", "widget-amber-paper", "widget-amber-ink",
        "widget-blue", "widget-magenta", "widget-tile-violet", "metric-network", "metric-temperature"};
    std::set<std::string> seen;
    for (const char* name : names) {
        const auto found = ColorName::find(name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->name(), name);
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), std::size(names));
}

TEST(Palette, AnUnknownNameIsNoColour) {
    // Literal names are checked while compiling; names from data are looked up.
    for (const char* name : {"ink-mutd", "Ink-Muted", "", "surface-card "}) EXPECT_FALSE(ColorName::find(name)) << name;
}

TEST(Palette, NamesAreUniqueAndSchemesDiffer) {
    std::set<std::string_view> names;
    int differing = 0;
    for (const PaletteEntry& entry : kPaletteEntries) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        if (!(entry.light == entry.dark)) ++differing;
    }
    EXPECT_GT(differing, 50);
    EXPECT_EQ(paletteColor("surface-card", ColorScheme::light), Rgba::hex(0xFFFFFF));
    EXPECT_EQ(paletteColor("surface-card", ColorScheme::dark), Rgba::hex(0x1D2127));
    EXPECT_EQ(paletteColor("clear", ColorScheme::dark).alpha, 0);
}

TEST(Palette, TokensAtOpacities) {
    EXPECT_EQ(tokens::scrim.name, ColorName("black"));
    EXPECT_DOUBLE_EQ(tokens::scrim.opacity, 0.34);
    EXPECT_DOUBLE_EQ(tokens::brandWash.opacity, 0.05);
    EXPECT_DOUBLE_EQ(tokens::brand2.at(0.5).at(0.5).opacity, 0.25);
    EXPECT_EQ(tokens::coverageColors[3].name, ColorName("coverage-4"));
    EXPECT_EQ(tokens::windowGlow.count, 3);
    EXPECT_DOUBLE_EQ(tokens::windowGlow.stops[1].location, 0.18);
    EXPECT_DOUBLE_EQ(tokens::windowGlow.stops[1].color.opacity, 0.035);
    EXPECT_EQ(tokens::successFill.count, 2);
    EXPECT_DOUBLE_EQ(tokens::floatShadow.radius, 24);
    EXPECT_DOUBLE_EQ(tokens::floatShadow.y, 12);
}

}  // namespace
}  // namespace paletteTest
}  // namespace vantry
