#include "KitWindowTest.h"

#include "disk/DiskTestSupport.h"
#include "support/TestEnvironment.h"
#include "ui/views/CircularProgress.h"
#include "ui/views/CountUpGB.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitFonts.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/RisingBubbles.h"
#include "ui/views/RollingDigits.h"
#include "ui/views/SuccessOrb.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace ringAndCelebrationTest {
namespace {

class Celebration : public test::KitWindowTest {
protected:
    Celebration() : KitWindowTest(QBoxLayout::LeftToRight) {}
};

TEST(CircularProgressRule, ShownAmountIsAtLeastADotAndAtMostTheCircle) {
    const struct {
        double fraction;
        double shown;
    } cases[] = {{0, 0.02},
                 {-1, 0.02},
                 {0.01, 0.02},
                 {0.5, 0.5},
                 {1, 1},
                 {1.4, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 0.02}};
    for (const auto& c : cases) EXPECT_EQ(CircularProgress::shownAmount(c.fraction), c.shown) << c.fraction;
}

TEST_F(Celebration, RingGlidesToANewFractionUnlessMotionIsReduced) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    auto* ring = new CircularProgress(0.3, 16, 2, tokens::brand2, tokens::hairline);
    box->addWidget(ring);
    show();
    EXPECT_EQ(ring->size(), QSize(16, 16));
    EXPECT_EQ(ring->circle(), QRectF(1, 1, 14, 14));  // the stroke reaches the frame's edges
    EXPECT_DOUBLE_EQ(ring->arcLength(), 0.3);
    EXPECT_EQ(ring->arcStart(), 0);
    ring->setFraction(0.6);
    EXPECT_LT(ring->arcLength(), 0.6);  // gliding over 0.35 s
    EXPECT_TRUE(QTest::qWaitFor([ring] { return ring->arcLength() == 0.6; }, 5000));
    {
        const test::ScopedAppOverrides still({.reduceMotion = true});
        ring->setFraction(1.4);
        EXPECT_EQ(ring->arcLength(), 1);  // at once
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(ring);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().invisible);
}

TEST_F(Celebration, SpinnerTurnsOnlyWhileSeenWithMotion) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    auto* spinner = new CircularProgress(std::nullopt, 18, 2, tokens::brand2, tokens::hairline);
    box->addWidget(spinner);
    EXPECT_FALSE(spinner->isTurning());  // not seen yet
    show();
    EXPECT_TRUE(spinner->isTurning());
    EXPECT_TRUE(spinner->isSpinning());
    EXPECT_EQ(spinner->arcLength(), CircularProgress::kSpinnerArc);
    window->hide();
    EXPECT_FALSE(spinner->isSpinning());  // rests while hidden
    EXPECT_TRUE(spinner->isTurning());
    show();
    EXPECT_TRUE(spinner->isSpinning());
    {
        const test::ScopedAppOverrides still({.reduceMotion = true});
        EXPECT_FALSE(spinner->isSpinning());
        EXPECT_EQ(spinner->arcStart(), 0);
    }
    // A spinner first shown under Reduce Motion stands still from twelve o'clock.
    const test::ScopedAppOverrides still({.reduceMotion = true});
    auto* resting = new CircularProgress(std::nullopt, 18, 2, tokens::brand2, tokens::hairline);
    box->addWidget(resting);
    QTest::qWait(1);
    EXPECT_FALSE(resting->isTurning());
    // A fraction takes the ring out of its spinner form.
    spinner->setFraction(0.5);
    EXPECT_FALSE(spinner->isSpinning());
}

TEST_F(Celebration, CountUpRollsOnceToTheAmountAndThenShowsWhatIsSpoken) {
    test::ScopedIcuLocale locale("en_US");
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    auto* figure = new CountUpGB(3.27, 42, tokens::greenChipInk, "GB freed");
    box->addWidget(figure);
    EXPECT_EQ(figure->shownText(), "0.0");
    show();
    EXPECT_TRUE(figure->isRolling());
    EXPECT_EQ(figure->shownText(), "3.3");
    EXPECT_EQ(figure->figure().animation().timing(), tokens::slowEase);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(figure);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "3.3 gigabytes");

    figure->setGB(12.04);  // a new amount shows at once, the figure it speaks
    EXPECT_FALSE(figure->isRolling());
    EXPECT_EQ(figure->shownText(), "12.0");
    EXPECT_EQ(accessible->text(QAccessible::Name), "12.0 gigabytes");

    // Under Reduce Motion the amount stands there from the first showing.
    {
        const test::ScopedAppOverrides still({.reduceMotion = true});
        auto* quiet = new CountUpGB(1.25, 20, tokens::greenChipInk, "GB");
        box->addWidget(quiet);
        QTest::qWait(1);
        EXPECT_TRUE(quiet->isVisible());
        EXPECT_FALSE(quiet->isRolling());
        EXPECT_EQ(quiet->shownText(), "1.2");
    }

    // Its digits are LC_NUMERIC's when the user set it, else the English
    // translation's, whatever the user's own locale.
    {
        test::ScopedIcuLocale german("de_DE");
        test::ScopedEnv all("LC_ALL", "");
        test::ScopedEnv unset("LC_NUMERIC", "");
        EXPECT_EQ(CountUpGB::figureText(3.27), "3.3");
        test::ScopedEnv numeric("LC_NUMERIC", "de_DE.UTF-8");
        EXPECT_EQ(CountUpGB::figureText(3.27), "3,3");
    }

    EXPECT_EQ(CountUpGB::unitStyle(32), TextStyle::title3);
    EXPECT_EQ(CountUpGB::unitStyle(31.9), TextStyle::callout);
}

TEST_F(Celebration, BubblesTakeTheFirstOfTheTableAndRiseOnlyWhileSeen) {
    EXPECT_EQ(RisingBubbles::drawn(0).size(), 0u);
    EXPECT_EQ(RisingBubbles::drawn(8).size(), 6u);
    const auto three = RisingBubbles::drawn(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].x, -34);
    EXPECT_EQ(three[1].x, 28);
    EXPECT_EQ(three[2].x, 10);

    const test::ScopedAppOverrides motion({.reduceMotion = false});
    auto* bubbles = new RisingBubbles(3, 0.5, nullptr);
    box->addWidget(bubbles);
    EXPECT_EQ(bubbles->size(), QSize(60, 60));
    EXPECT_FALSE(bubbles->isLive());
    EXPECT_EQ(bubbles->offset(0), QPointF(-17, 12));  // resting below the centre
    EXPECT_DOUBLE_EQ(bubbles->opacity(0), 0.9);
    show();
    EXPECT_TRUE(bubbles->isLive());
    EXPECT_TRUE(QTest::qWaitFor([bubbles] { return bubbles->rise(0) > 0.05; }, 5000));
    window->hide();
    EXPECT_FALSE(bubbles->isLive());
    EXPECT_TRUE(QTest::qWaitFor([bubbles] { return bubbles->rise(0) == 0; }, 5000));  // settled back
    show();
    const test::ScopedAppOverrides still({.reduceMotion = true});
    EXPECT_FALSE(bubbles->isLive());
}

TEST_F(Celebration, OrbGeometryFollowsItsDiameter) {
    const test::ScopedAppOverrides still({.reduceMotion = true});
    auto* big = new SuccessOrb(88, true, true);
    auto* small = new SuccessOrb(40, false, false);
    box->addWidget(big);
    box->addWidget(small);
    show();
    EXPECT_NEAR(big->haloDiameter(), 124.08, 1e-9);
    EXPECT_NEAR(big->checkmarkSize(), 31.68, 1e-9);
    EXPECT_NEAR(big->frameSide(), 119.68, 1e-9);
    ASSERT_TRUE(big->bubbles());
    EXPECT_EQ(big->bubbles()->shownCount(), 6);
    EXPECT_EQ(big->bubbles()->size(), QSize(120, 120));
    EXPECT_EQ(big->bubbles()->geometry().center(), big->rect().center());
    EXPECT_GE(big->width(), 124.08 * 1.13);  // room for the glowing halo
    EXPECT_FALSE(small->bubbles());
    EXPECT_NEAR(small->haloDiameter(), 40 * 1.18, 1e-9);
    EXPECT_NEAR(small->haloBlur(), 40 * 0.14, 1e-9);
    EXPECT_EQ(small->haloOpacity(), 0.32);
    // Under Reduce Motion the glow holds its still look and nothing breathes.
    EXPECT_FALSE(big->glow().isLooping());
    EXPECT_EQ(big->glow().look().opacity, 0.5);
    EXPECT_EQ(big->breathe().look().scale, 1);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(big);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().invisible);
    // The disc is green at its centre, over the bubbles.
    const QColor centre = big->grab().toImage().pixelColor(big->width() / 2 + 10, big->height() / 2 + 25);
    EXPECT_GT(centre.green(), centre.red());
}

}  // namespace
}  // namespace ringAndCelebrationTest
}  // namespace vantry
