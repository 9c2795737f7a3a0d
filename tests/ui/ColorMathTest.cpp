#include "running/AppAccent.h"
#include "support/TestEnvironment.h"
#include "ui/Color.h"
#include "ui/ColorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace colorMathTest {
namespace {

using test::kNaN;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(ColorMath, HsbToRGB) {
    const struct {
        double h, s, v;
        RGB want;
    } cases[] = {
        {0, 1, 1, {1, 0, 0}},
        {1.0 / 3, 1, 1, {0, 1, 0}},
        {2.0 / 3, 1, 1, {0, 0, 1}},
        {0.5, 0, 0.4, {0.4, 0.4, 0.4}},  // no saturation: a grey of the brightness
        {0.3, 0.8, 0, {0, 0, 0}},        // no brightness: black
        {0, 3, 7, {1, 0, 0}},            // above 1 reads as 1
        {1.25, 1, 1, {0.5, 1, 0}},       // wraps like 0.25
        {-0.25, 1, 1, {0.5, 0, 1}},      // like 0.75
        {1.0, 1, 1, {1, 0, 0}},
        {kNaN, 1, 1, {1, 0, 0}},  // a hue that is not finite reads as 0
        {kInfinity, 1, 1, {1, 0, 0}},
        {-kInfinity, 1, 1, {1, 0, 0}},
        {0.5, kNaN, 0.6, {0.6, 0.6, 0.6}},  // saturation not a number reads as 0
        {0.5, 1, kNaN, {0, 0, 0}},
        {1e300, 1, 1, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const RGB got = hsbToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(got.red, c.want.red, 1e-9) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(got.green, c.want.green, 1e-9) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(got.blue, c.want.blue, 1e-9) << c.h << " " << c.s << " " << c.v;
    }
}

TEST(ColorMath, HsbRoundTrip) {
    for (double hue : {0.0, 0.1, 0.37, 0.5, 0.66, 0.93}) {
        const Rgba color = fromHSB({hue, 0.7, 0.8}, 0.5);
        const HSB back = rgbToHSB(color);
        EXPECT_NEAR(back.hue, hue, 1e-9);
        EXPECT_NEAR(back.saturation, 0.7, 1e-9);
        EXPECT_NEAR(back.brightness, 0.8, 1e-9);
        EXPECT_EQ(color.alpha, 0.5);
    }
    EXPECT_EQ(rgbToHSB(Rgba{0.3, 0.3, 0.3}).saturation, 0);
}

TEST(ColorMath, Softened) {
    const Rgba red{1, 0, 0, 0.8};
    EXPECT_EQ(softened(red, 0), red);
    const HSB third = rgbToHSB(softened(red, 0.3));
    EXPECT_NEAR(third.saturation, 0.7, 1e-9);
    EXPECT_NEAR(third.brightness, 1, 1e-9);
    EXPECT_EQ(softened(red, 0.3).alpha, 0.8);
    const HSB full = rgbToHSB(softened(Rgba{0.2, 0.4, 0.1}, 1));  // no saturation, brightness halfway up
    EXPECT_NEAR(full.saturation, 0, 1e-9);
    EXPECT_NEAR(full.brightness, 0.7, 1e-9);
    EXPECT_NEAR(softened(Rgba{0.4, 0.4, 0.4}, 0.3).red, 0.49, 1e-9);

    // A palette colour softened when resolved.
    EXPECT_EQ(Color(Rgba{1, 0, 0}).softened(0.3).resolved(ColorScheme::light), softened(Rgba{1, 0, 0}, 0.3));
    EXPECT_NEAR(Color("brand-2").opacity(0.5).resolved(ColorScheme::dark).alpha, 0.5, 1e-12);
}

TEST(ColorMath, ShiftedHSBClamps) {
    const HSB up = rgbToHSB(shiftedHSB(Rgba{1, 0, 0}, 0.038, -0.026));
    EXPECT_NEAR(up.saturation, 1, 1e-9);
    EXPECT_NEAR(up.brightness, 0.974, 1e-9);
    const HSB down = rgbToHSB(shiftedHSB(Rgba{0.5, 0.5, 0.5}, -0.065, 0.018));
    EXPECT_NEAR(down.saturation, 0, 1e-9);
    EXPECT_NEAR(down.brightness, 0.518, 1e-9);
}

TEST(ColorMath, ContrastAndTransfer) {
    EXPECT_NEAR(contrastRatio(Rgba{0, 0, 0}, Rgba{1, 1, 1}), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(1.0, 0.0), contrastRatio(0.0, 1.0), 1e-12);
    for (double c : {0.0, 0.002, 0.04045, 0.2, 0.5, 1.0}) EXPECT_NEAR(linearToSrgb(srgbToLinear(c)), c, 1e-6);
    EXPECT_NEAR(linearToSrgb(1.5), 1, 1e-12);
    EXPECT_EQ(srgbToLinear(-1), 0);
}

double contrastOnWhite(const AppAccent& accent) {
    return contrastRatio(luminance(hsbToRGB(accent.hue, accent.saturation, accent.brightness)), 1.0);
}

TEST(AppAccent, FitsTheColourToReadOnWhite) {
    const struct {
        double hue, saturation;
        double wantSaturation, wantBrightness;
    } cases[] = {
        {1.0 / 6, 1, 1, 0.58},  // yellow: too light, darkened
        {2.0 / 3, 1, 0.50, 1},  // blue: darker than needed, paled
        {0, 1, 0.69, 1},        // red
    };
    for (const auto& c : cases) {
        const auto accent = AppAccent::fitted(c.hue, c.saturation, 0.4);
        ASSERT_TRUE(accent) << c.hue;
        EXPECT_NEAR(accent->saturation, c.wantSaturation, 0.01) << c.hue;
        EXPECT_NEAR(accent->brightness, c.wantBrightness, 0.01) << c.hue;
        EXPECT_NEAR(contrastOnWhite(*accent), 3.25, 1e-3) << c.hue;
        EXPECT_EQ(accent->dominance, 0.4);
        EXPECT_EQ(accent->hue, c.hue);
    }
}

TEST(AppAccent, HueKeepsItsSignAndWraps) {
    const auto wrapped = AppAccent::fitted(1.25, 0.9, 0.2);
    const auto plain = AppAccent::fitted(0.25, 0.9, 0.2);
    ASSERT_TRUE(wrapped && plain);
    EXPECT_NEAR(wrapped->hue, 0.25, 1e-12);
    EXPECT_NEAR(wrapped->brightness, plain->brightness, 1e-12);
    EXPECT_NEAR(wrapped->saturation, plain->saturation, 1e-12);

    const auto negative = AppAccent::fitted(-0.25, 0.9, 0.2);
    const auto threeQuarters = AppAccent::fitted(0.75, 0.9, 0.2);
    ASSERT_TRUE(negative && threeQuarters);
    EXPECT_EQ(negative->hue, -0.25);
    EXPECT_NEAR(negative->saturation, threeQuarters->saturation, 1e-12);
    EXPECT_NEAR(negative->brightness, threeQuarters->brightness, 1e-12);
}

TEST(AppAccent, GreyishOrBrokenInputGivesNothing) {
    const struct {
        double hue, saturation, dominance;
    } cases[] = {{0.3, 0.11, 1},   {0.3, 0, 1},         {0.3, -1, 1},        {kNaN, 0.9, 1},        {0.3, kNaN, 1},
                 {0.3, 0.9, kNaN}, {kInfinity, 0.9, 1}, {0.3, kInfinity, 1}, {0.3, 0.9, -kInfinity}};
    for (const auto& c : cases) {
        EXPECT_FALSE(AppAccent::fitted(c.hue, c.saturation, c.dominance))
            << c.hue << " " << c.saturation << " " << c.dominance;
    }
    EXPECT_TRUE(AppAccent::fitted(0.3, 0.12, 1));
    // Saturation above 1 darkens as full saturation would, and keeps its value.
    const auto over = AppAccent::fitted(1.0 / 6, 1.5, 1);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->saturation, 1.5);
}

}  // namespace
}  // namespace colorMathTest
}  // namespace vantry
