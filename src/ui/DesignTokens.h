/*
 * Defines the compile-time colours, gradients, shadows, animations and fonts that views refer to
 * by name. A ColorToken holds a palette name and an opacity, not colour components, so the same
 * token can resolve differently in each scheme when Color::resolved looks it up. Gradients and
 * shadows hold such tokens by value and therefore stay independent of the scheme too. Derived
 * constants read earlier ones during compilation, so a token must be declared above those built
 * from it.
 */
#pragma once

#include "ui/AnimationSpec.h"
#include "ui/Palette.h"
#include "ui/TextStyle.h"

#include <array>
#include <initializer_list>

namespace vantry {

// A palette colour at an opacity: what a token or a view names instead of a
// colour value.
struct ColorToken {
    ColorName name;
    // Applied by Color::resolved after the palette lookup.
    double opacity = 1;

    // Not explicit, so a bare ColorName can stand where a token is expected. The opacity is stored
    // as given, without clamping.
    constexpr ColorToken(ColorName colorName, double alpha = 1) : name(colorName), opacity(alpha) {}
    // Being consteval, it accepts only strings known at compile time; a name built at run time
    // does not compile. The opacity stays 1.
    consteval ColorToken(const char* colorName) : name(colorName) {}

    // Scales the present opacity instead of setting it: a token at 0.5 asked for at(0.5) has 0.25.
    // The original token is unchanged.
    constexpr ColorToken at(double alpha) const { return {name, opacity * alpha}; }
    // Compares names and opacities, not the colours they resolve to, so two palette names with
    // identical components still differ.
    friend constexpr bool operator==(const ColorToken&, const ColorToken&) = default;
};

// A point of a view's unit square: (0, 0) top leading, (1, 1) bottom trailing.
struct UnitPoint {
    // A fraction of the width, so 0.5 in a view 200 wide lies at 100.
    double x = 0;
    // A fraction of the height, growing downward.
    double y = 0;
    static constexpr UnitPoint top() { return {0.5, 0}; }
    static constexpr UnitPoint bottom() { return {0.5, 1}; }
    static constexpr UnitPoint topLeading() { return {0, 0}; }
    // Paired with topLeading, this makes a gradient follow the view's own diagonal, so its angle
    // changes with the view's proportions.
    static constexpr UnitPoint bottomTrailing() { return {1, 1}; }
    static constexpr UnitPoint leading() { return {0, 0.5}; }
    static constexpr UnitPoint trailing() { return {1, 0.5}; }
    static constexpr UnitPoint center() { return {0.5, 0.5}; }
    friend constexpr bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

struct GradientStop {
    ColorToken color;
    // Fraction of the way from the gradient's start to its end; 0.42 lies 42% along.
    double location = 0;
};

// A linear gradient of two or three stops between two unit points.
struct GradientToken {
    // All three entries need a value even for a two-stop gradient, because ColorToken has no
    // default constructor.
    std::array<GradientStop, 3> stops;
    // How many leading entries belong to the gradient: 2 from even, 3 from stops3. Code that walks
    // the stops should end here, not at the array's size.
    int count = 0;
    UnitPoint start;
    UnitPoint end;

    // Colours spread evenly from start to end.
    static constexpr GradientToken even(ColorToken first, ColorToken second, UnitPoint from, UnitPoint to) {
        // The third entry only fills the array. It repeats the second stop at the same location,
        // so reading it by mistake adds no new colour.
        return {{GradientStop{first, 0}, GradientStop{second, 1}, GradientStop{second, 1}}, 2, from, to};
    }
    // Keeps the stops in the order given and neither sorts nor checks their locations, so callers
    // pass them in ascending order.
    static constexpr GradientToken stops3(GradientStop a, GradientStop b, GradientStop c, UnitPoint from,
                                          UnitPoint to) {
        return {{a, b, c}, 3, from, to};
    }
};

// A drop shadow: colour, blur radius and vertical offset (never horizontal).
struct ShadowToken {
    ColorToken color;
    double radius = 0;
    // Positive values move the shadow down.
    double y = 0;
};

// The design tokens every view names its colours, gradients, shadows,
// animations and fonts by.
namespace tokens {

// Colours of the palette.
inline constexpr ColorToken brand1 = "brand-1";
// Base of brandWash, brandBlend, brandFade and windowGlow, so pointing it at another palette name
// changes all four.
inline constexpr ColorToken brand2 = "brand-2";
inline constexpr ColorToken brand3 = "brand-3";
inline constexpr ColorToken greenAccent = "green-accent";
// DeltaChange uses this for a wanted change and redText for an unwanted one.
inline constexpr ColorToken greenChipInk = "green-chip-ink";
inline constexpr ColorToken greenChipFill = "green-chip-fill";
inline constexpr ColorToken greenSolid = "green-solid";
inline constexpr ColorToken teal = "teal";
inline constexpr ColorToken teal2 = "teal-2";
inline constexpr ColorToken accentText = "accent-text";
inline constexpr ColorToken cyan1 = "cyan-1";
inline constexpr ColorToken amber = "amber";
inline constexpr ColorToken amberDeep = "amber-deep";
inline constexpr ColorToken amberLight = "amber-light";
inline constexpr ColorToken amberText = "amber-text";
inline constexpr ColorToken amberText2 = "amber-text-2";
inline constexpr ColorToken amberPanel = "amber-panel";
inline constexpr ColorToken amberAction = "amber-action";
inline constexpr ColorToken red = "red";
inline constexpr ColorToken redDeep = "red-deep";
inline constexpr ColorToken redPermanent = "red-permanent";
inline constexpr ColorToken redText = "red-text";
inline constexpr ColorToken violet = "violet";
inline constexpr ColorToken violetText = "violet-text";
inline constexpr ColorToken violetPanel = "violet-panel";
inline constexpr ColorToken commitBarLit = "commit-bar-lit";
// Also colours commitBarShadow, which keeps the shadow in step with the lower end of
// commitBarFill.
inline constexpr ColorToken commitBarShade = "commit-bar-shade";
inline constexpr ColorToken commitBarRim = "commit-bar-rim";
inline constexpr ColorToken commitBarQuiet = "commit-bar-quiet";
inline constexpr ColorToken commitBarPlate = "commit-bar-plate";
inline constexpr ColorToken commitBarPlateInk = "commit-bar-plate-ink";
inline constexpr ColorToken scanPlatePale = "scan-plate-pale";
inline constexpr ColorToken scanPlateInk = "scan-plate-ink";
inline constexpr ColorToken scanPlateGround = "scan-plate-ground";
inline constexpr ColorToken scanPlateLit = "scan-plate-lit";
inline constexpr ColorToken inkBody = "ink-body";
inline constexpr ColorToken inkMuted = "ink-muted";
inline constexpr ColorToken surfaceCard = "surface-card";
inline constexpr ColorToken surfaceWell = "surface-well";
inline constexpr ColorToken surfacePanel = "surface-panel";
inline constexpr ColorToken surfacePanel2 = "surface-panel-2";
inline constexpr ColorToken surfaceFill = "surface-fill";
inline constexpr ColorToken surfaceFloor = "surface-floor";
inline constexpr ColorToken surfaceRaised = "surface-raised";
inline constexpr ColorToken surfaceTile = "surface-tile";
// The first stop of overviewGround; its other two stops name their palette colours in place.
inline constexpr ColorToken overviewGround1 = "overview-ground-1";
inline constexpr ColorToken metricSlate = "metric-slate";
// Indexed 0 to 3, so the order decides which colour a given position gets.
inline constexpr std::array<ColorToken, 4> coverageColors{"coverage-1", "coverage-2", "coverage-3", "coverage-4"};

// Colours the platform supplies elsewhere, and tokens at fixed opacities.
inline constexpr ColorToken inkLabel = "ink-label";
inline constexpr ColorToken inkSecondary = "ink-secondary";
inline constexpr ColorToken inkPrimary = "ink-primary";
inline constexpr ColorToken hairline = "hairline";
inline constexpr ColorToken white = "white";
// Base of scrim and of the card, float and tight shadows.
inline constexpr ColorToken black = "black";
inline constexpr ColorToken clear = "clear";
inline constexpr ColorToken scrim = black.at(0.34);
inline constexpr ColorToken brandWash = brand2.at(0.05);
// This and the next two are copies of white under names for their use. They compare equal to it,
// yet each can be changed alone.
inline constexpr ColorToken commitBarText = white;
inline constexpr ColorToken sheenWhite = white;
inline constexpr ColorToken tileBackWhite = white;

// Gradients.
inline constexpr GradientToken overviewGround =
    GradientToken::stops3({overviewGround1, 0}, {"overview-ground-2", 0.42}, {"overview-ground-3", 1.0},
                          UnitPoint::topLeading(), UnitPoint::bottomTrailing());
// Falls from 0.22 to 0.05 opacity over the first 45% of the height, then fades out by the bottom.
inline constexpr GradientToken glassSheen = GradientToken::stops3({sheenWhite.at(0.22), 0}, {sheenWhite.at(0.05), 0.45},
                                                                  {clear, 1.0}, UnitPoint::top(), UnitPoint::bottom());
inline constexpr GradientToken commitBarFill =
    GradientToken::even(commitBarLit, commitBarShade, UnitPoint::topLeading(), UnitPoint::bottomTrailing());
inline constexpr GradientToken successFill =
    GradientToken::even(greenAccent, greenSolid, UnitPoint::topLeading(), UnitPoint::bottomTrailing());
// Both ends have opacity 0.08, so the wash shifts in colour along the diagonal but not in token
// opacity.
inline constexpr GradientToken tealGreenWash =
    GradientToken::even(teal.at(0.08), greenAccent.at(0.08), UnitPoint::topLeading(), UnitPoint::bottomTrailing());
inline constexpr GradientToken brandBlend =
    GradientToken::even(brand2.at(0.92), brand1.at(0.96), UnitPoint::top(), UnitPoint::bottom());
// One colour throughout; only its opacity drops, from 1 to 0.86.
inline constexpr GradientToken brandFade =
    GradientToken::even(brand2, brand2.at(0.86), UnitPoint::top(), UnitPoint::bottom());
// The last stop sits at 0.45, so the fade is finished before the middle of the view.
inline constexpr GradientToken windowGlow = GradientToken::stops3({brand2.at(0.1), 0}, {brand2.at(0.035), 0.18},
                                                                  {clear, 0.45}, UnitPoint::top(), UnitPoint::bottom());

// Shadows.
inline constexpr ShadowToken cardShadow{black.at(0.14), 12, 4};
inline constexpr ShadowToken floatShadow{black.at(0.32), 24, 12};
inline constexpr ShadowToken tightShadow{black.at(0.25), 6, 2};
// Tinted with greenSolid, the colour successFill ends on, instead of black.
inline constexpr ShadowToken successShadow{greenSolid.at(0.4), 10, 8};
inline constexpr ShadowToken commitBarShadow{commitBarShade.at(0.3), 20, 10};

// Animations.
inline constexpr AnimationSpec tapEase = AnimationSpec::easeOut(0.1);
inline constexpr AnimationSpec tickLinear = AnimationSpec::linear(0.1);
inline constexpr AnimationSpec hoverEase = AnimationSpec::easeOut(0.12);
inline constexpr AnimationSpec quickEase = AnimationSpec::easeOut(0.2);
inline constexpr AnimationSpec standardEase = AnimationSpec::easeOut(0.35);
inline constexpr AnimationSpec slowEase = AnimationSpec::easeOut(0.9);
inline constexpr AnimationSpec breatheEase = AnimationSpec::easeInOut(3.2);
inline constexpr AnimationSpec holdLinear = AnimationSpec::linear(1.4);
inline constexpr AnimationSpec flightEaseIn = AnimationSpec::easeIn(0.42);
// The springs from here on are listed by rising first argument, from 0.2 to 0.55.
inline constexpr AnimationSpec quickSpring = AnimationSpec::spring(0.2, 0.85);
inline constexpr AnimationSpec expandSpring = AnimationSpec::spring(0.22, 1.0);
inline constexpr AnimationSpec snapSpring = AnimationSpec::spring(0.25, 1.0);
// Has the same values as snapSpring under its own name, so either can be tuned without affecting
// the other.
inline constexpr AnimationSpec browseSpring = AnimationSpec::spring(0.25, 1.0);
inline constexpr AnimationSpec flickSpring = AnimationSpec::spring(0.26, 0.5);
inline constexpr AnimationSpec fieldSpring = AnimationSpec::spring(0.28, 1.0);
inline constexpr AnimationSpec settleSpring = AnimationSpec::spring(0.3, 1.0);
inline constexpr AnimationSpec toastSpring = AnimationSpec::spring(0.32, 0.86);
inline constexpr AnimationSpec gentleSpring = AnimationSpec::spring(0.4, 1.0);
inline constexpr AnimationSpec modalSpring = AnimationSpec::spring(0.42, 0.86);
// Shares its first argument with modalSpring and differs in the second, 0.78 against 0.86.
inline constexpr AnimationSpec notchSpring = AnimationSpec::spring(0.42, 0.78);
inline constexpr AnimationSpec pageSpring = AnimationSpec::spring(0.45, 0.9);
inline constexpr AnimationSpec flightSpring = AnimationSpec::spring(0.5, 0.72);
inline constexpr AnimationSpec softSpring = AnimationSpec::spring(0.55, 0.825);

// Fonts.
inline constexpr FontSpec mono11{11, FontWeight::regular, FontDesign::monospaced};
// Differs from mono11 in weight alone.
inline constexpr FontSpec monoBold11{11, FontWeight::bold, FontDesign::monospaced};
// With no design given, this and the fonts below take FontSpec's default.
inline constexpr FontSpec semibold11{11, FontWeight::semibold};
inline constexpr FontSpec semibold12{12, FontWeight::semibold};
inline constexpr FontSpec text13{13, FontWeight::regular};
inline constexpr FontSpec semibold13{13, FontWeight::semibold};
inline constexpr FontSpec text15{15, FontWeight::regular};
inline constexpr FontSpec headline15{15, FontWeight::semibold};
// Same values as headline15, just as sectionTitleLarge matches headline17; a change meant for both
// roles has to be made in both.
inline constexpr FontSpec sectionTitle{15, FontWeight::semibold};
inline constexpr FontSpec sectionTitleLarge{17, FontWeight::semibold};
inline constexpr FontSpec headline17{17, FontWeight::semibold};
inline constexpr FontSpec display24{24, FontWeight::regular};
inline constexpr FontSpec display26{26, FontWeight::bold};
inline constexpr FontSpec display28{28, FontWeight::semibold};
inline constexpr FontSpec display80{80, FontWeight::bold};

}  // namespace tokens

}  // namespace vantry
