/*
 * Checks how a card's fill is kept apart from the ground it lies on, and the bounded memo in front
 * of that calculation. compute gives the answer directly, fill also remembers it, and memoised
 * only looks, so the tests can tell a stored answer from a fresh one.
 */
#include "ui/CardFill.h"
#include "ui/ColorMath.h"

#include <gtest/gtest.h>

namespace vantry {
namespace cardFillTest {
namespace {

// The opaque grey whose relative luminance is `value`.
Rgba greyOfLuminance(double value) {
    // In a grey all channels are equal, so its luminance is simply the linear value of one
    // channel.
    const double c = linearToSrgb(value);
    return {c, c, c, 1};
}

TEST(CardFill, StepsAwayFromItsGround) {
    const struct {
        const char* what;
        double ground, preferred;
        double wantLuminance;
    } cases[] = {
        {"black over black", 0, 0, 0.0032600},
        {"white over white: brighter cannot be had", 1, 1, 0.9357304},
        {"a tie goes upward", 0.5, 0.5, 0.5358600},
        {"a brighter ground steps down", 0.21, 0.2, 0.1940856},
        {"a darker ground steps up", 0.2, 0.21, 0.2163000},
    };
    // With 0.05 added to both luminances, each wanted fill stands at a ratio of about 1.0652 to
    // its ground: from 0.2, 0.25 * 1.0652 - 0.05 = 0.2163. From white the upward step would pass
    // 1, so it goes down.
    for (const auto& c : cases) {
        const Rgba fill = CardFill::compute(greyOfLuminance(c.ground), greyOfLuminance(c.preferred));
        EXPECT_NEAR(luminance(fill), c.wantLuminance, 1e-5) << c.what;
        EXPECT_EQ(fill.alpha, 1) << c.what;
        EXPECT_EQ(fill.red, fill.green) << c.what;
    }
    EXPECT_NEAR(CardFill::compute(greyOfLuminance(0), greyOfLuminance(0)).red, 0.042, 5e-4);
    EXPECT_NEAR(CardFill::compute(greyOfLuminance(1), greyOfLuminance(1)).red, 0.971, 5e-4);
}

TEST(CardFill, AColourThatStandsOffComesBackOpaque) {
    const Rgba ground = Rgba::hex(0xF3F5F8);
    const Rgba card = Rgba::hex(0x3B5BDB, 0.4);
    const Rgba fill = CardFill::compute(ground, card);
    EXPECT_EQ(fill, (Rgba{card.red, card.green, card.blue, 1}));
}

TEST(CardFill, TheMemoAnswersRepeatsAndForgetsTheLeastRecentlyUsed) {
    const Rgba ground = greyOfLuminance(0.31);
    const Rgba card = greyOfLuminance(0.3);
    // The memo outlives a single test, so this holds only while no earlier test has filled the
    // same pair.
    EXPECT_FALSE(CardFill::memoised(ground, card));
    const Rgba first = CardFill::fill(ground, card);
    ASSERT_TRUE(CardFill::memoised(ground, card));
    EXPECT_EQ(*CardFill::memoised(ground, card), first);
    EXPECT_EQ(CardFill::fill(ground, card), first);

    // A ground that animates through many values cannot grow the memo past its bound.
    const Rgba steady = greyOfLuminance(0.7);
    for (std::size_t i = 0; i < CardFill::kMemoCapacity + 44; ++i) {
        const double step = static_cast<double>(i) / 1000;
        CardFill::fill(Rgba{0.1 + step, 0.2, 0.3}, steady);
    }
    EXPECT_FALSE(CardFill::memoised(ground, card));                        // the oldest went
    // The 0.299 is the loop's last step, index 299, and so relies on a capacity of 256: 256 + 44 =
    // 300 rounds.
    EXPECT_TRUE(CardFill::memoised(Rgba{0.1 + 0.299, 0.2, 0.3}, steady));  // the newest stays
}

TEST(CardFill, KeysOnResolvedComponents) {
    const Rgba a{0.5, 0.5, 0.5, 1};
    const Rgba b{0.5, 0.5, 0.5, 0.2};  // opacity takes no part
    EXPECT_EQ(CardFill::key(a, a), CardFill::key(b, b));
    EXPECT_NE(CardFill::key(a, a), CardFill::key(a, Rgba{0.5, 0.5, 0.6, 1}));
    // The two halves of a key use different scales: the ground is stored linear, the preferred
    // colour as its sRGB component.
    EXPECT_NEAR(CardFill::key(a, a).ground[0], srgbToLinear(0.5), 1e-6);
    EXPECT_NEAR(CardFill::key(a, a).preferred[0], 0.5, 1e-6);
}

}  // namespace
}  // namespace cardFillTest
}  // namespace vantry
