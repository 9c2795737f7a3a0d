/*
 * Checks the timing curves and the rules that decide whether a change is animated, with what
 * curve, and what a widget looks like before, during and after. Curves and clocks come first, then
 * the transaction that hands an animation to the code running inside it, then the widget helpers
 * that use it. Most helpers put their look on the widget's `MotionEffect`, so the tests find that
 * effect and move its animation by hand. A time such as 100000 is simply beyond the end, where Qt
 * holds a finite animation at its last value.
 */
#include "KitTesting.h"

#include "ui/AnimatedMotion.h"
#include "ui/AnimationSpec.h"
#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/ListChangeMotion.h"
#include "ui/views/MotionCrossfade.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionHandover.h"
#include "ui/views/MotionScale.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/StaggeredAppear.h"

#include <QPointer>
#include <QStackedLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace motionTest {
namespace {

TEST(AnimationSpec, EaseCurves) {
    const struct {
        AnimationSpec timing;
        // Ease-in and ease-out mirror each other, so their values at half time add up to about 1;
        // the symmetric curves pass through one half.
        double atHalf;  // value at half the duration
    } cases[] = {
        {AnimationSpec::linear(0.4), 0.5},
        {AnimationSpec::easeOut(0.4), 0.6847},  // fast start
        {AnimationSpec::easeIn(0.4), 0.3155},   // slow start
        {AnimationSpec::easeInOut(0.4), 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.timing.value(0), 0);
        EXPECT_EQ(c.timing.value(0.4), 1);
        // Past its duration a curve holds its end value.
        EXPECT_EQ(c.timing.value(9), 1);
        EXPECT_NEAR(c.timing.value(0.2), c.atHalf, 0.02) << static_cast<int>(c.timing.curve);
        EXPECT_DOUBLE_EQ(c.timing.passDuration(), 0.4);
        double last = 0;
        for (double t = 0; t <= 0.4; t += 0.01) {
            // An ease never runs backwards; the small slack only absorbs rounding.
            EXPECT_GE(c.timing.value(t), last - 1e-12);
            last = c.timing.value(t);
        }
    }
}

TEST(AnimationSpec, SpringsSettle) {
    const struct {
        AnimationSpec timing;
        // Follows from the damping: below 1 a spring passes its target and swings back, from 1
        // upwards it approaches from one side.
        bool overshoots;
        double minSeconds, maxSeconds;
    } cases[] = {
        {tokens::snapSpring, false, 0.3, 0.45},  // critically damped, 0.25 s response
        {tokens::settleSpring, false, 0.35, 0.55}, {tokens::quickSpring, true, 0.25, 0.6},
        {tokens::flickSpring, true, 0.3, 1.2},     {AnimationSpec::spring(0.3, 1.4), false, 0.3, 2.0},  // overdamped
    };
    for (const auto& c : cases) {
        const double length = c.timing.passDuration();
        EXPECT_GT(length, c.minSeconds) << c.timing.response << "/" << c.timing.dampingFraction;
        EXPECT_LT(length, c.maxSeconds) << c.timing.response << "/" << c.timing.dampingFraction;
        double peak = 0;
        double last = 0;
        bool monotone = true;
        for (double t = 0; t < length; t += 0.002) {
            const double v = c.timing.value(t);
            peak = std::max(peak, v);
            monotone = monotone && v >= last - 1e-12;
            last = v;
        }
        // A peak has to pass 1.0005 to count as overshoot, so rounding near the target does not.
        EXPECT_EQ(peak > 1.0005, c.overshoots) << c.timing.response << "/" << c.timing.dampingFraction;
        EXPECT_EQ(monotone, !c.overshoots);
        // Just before its end the spring is already within 0.002 of the target, so the exact 1 it
        // takes at the end makes no visible jump.
        EXPECT_NEAR(c.timing.value(length * 0.999), 1, 2e-3);
        EXPECT_EQ(c.timing.value(length), 1);
    }
}

TEST(KitAnimation, DelayRepeatAndReverse) {
    test::ensureApp();
    KitAnimation animation;
    // The delay is part of the animation's own time: 500 ms of waiting and a 1000 ms pass make
    // 1500. At 1000 ms the pass is half done.
    animation.setTiming(AnimationSpec::linear(1).delayed(0.5));
    EXPECT_EQ(animation.duration(), 1500);
    animation.setCurrentTime(400);
    EXPECT_EQ(animation.value(), 0);
    animation.setCurrentTime(1000);
    EXPECT_NEAR(animation.value(), 0.5, 1e-9);
    animation.setCurrentTime(1500);
    EXPECT_EQ(animation.value(), 1);

    animation.setTiming(AnimationSpec::linear(1).repeatingForever(true));
    // In Qt a duration of -1 means undetermined, so the animation never finishes by itself.
    EXPECT_EQ(animation.duration(), -1);
    // 250 ms into the returning pass gives 1 - 0.25 = 0.75. At 2250 the third pass runs forward
    // again, at 0.25.
    animation.setCurrentTime(1250);  // second pass runs back
    EXPECT_NEAR(animation.value(), 0.75, 1e-9);
    animation.setCurrentTime(2250);
    EXPECT_NEAR(animation.value(), 0.25, 1e-9);

    animation.setTiming(AnimationSpec::linear(1).repeatingForever(false));
    // Without reversal each pass starts from 0, so 3250 ms is 0.25 into the fourth.
    animation.setCurrentTime(3250);  // jumps back and runs again
    EXPECT_NEAR(animation.value(), 0.25, 1e-9);
}

TEST(AnimatedMotion, RunsTheBodyOnceInsideTheKindsSpring) {
    bool reduce = false;
    // The setting is passed as a function, so a later change of `reduce` takes effect without
    // building a new `AnimatedMotion`.
    AnimatedMotion motion([&reduce] { return reduce; });
    const struct {
        MotionKind kind;
        AnimationSpec spring;
    } kinds[] = {{MotionKind::quick, AnimationSpec::spring(0.2, 0.85)},
                 {MotionKind::standard, AnimationSpec::spring(0.25, 1.0)},
                 {MotionKind::relaxed, AnimationSpec::spring(0.3, 1.0)},
                 {static_cast<MotionKind>(7), AnimationSpec::spring(0.3, 1.0)}};  // anything else is gentle
    for (const auto& k : kinds) {
        int runs = 0;
        std::optional<AnimationSpec> seen;
        motion.animate(k.kind, [&] {
            ++runs;
            seen = MotionTransaction::current();
        });
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(seen, k.spring);
    }
    // The transaction lasts only as long as the body; nothing stays open after `animate` returns.
    EXPECT_FALSE(MotionTransaction::current());

    // Reduce Motion is asked at every call; with it on the body runs outside
    // any transaction, even an enclosing one.
    reduce = true;
    MotionTransaction::Scope outer(tokens::slowEase);
    int runs = 0;
    // Starts with a value on purpose: finding it empty afterwards proves that the body ran and saw
    // no transaction.
    std::optional<AnimationSpec> seen = tokens::tapEase;
    motion.animate(MotionKind::quick, [&] {
        ++runs;
        seen = MotionTransaction::current();
    });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(seen);
    // The enclosing transaction was only masked while the body ran and is current again
    // afterwards.
    EXPECT_EQ(MotionTransaction::current(), tokens::slowEase);
}

TEST(MotionScope, FollowsItsAnimationTheTransactionOrNothing) {
    test::ensureApp();
    // Without an animation of its own the scope uses that of the transaction open at the moment of
    // `change()`.
    MotionScope inherits(std::nullopt, 0);
    inherits.change(1, false);
    EXPECT_EQ(inherits.value(), 1);  // no transaction open: at once
    EXPECT_FALSE(inherits.isAnimating());
    {
        MotionTransaction::Scope transaction(tokens::snapSpring);
        inherits.change(0, false);
    }
    // The transaction is closed by now. Its animation was taken at the change and runs on without
    // it.
    EXPECT_TRUE(inherits.isAnimating());
    EXPECT_EQ(inherits.animation().timing(), tokens::snapSpring);
    // The extra millisecond makes up for the fraction cut off by the cast, so the time really lies
    // beyond the end.
    inherits.animation().setCurrentTime(static_cast<int>(tokens::snapSpring.passDuration() * 1000) + 1);
    EXPECT_NEAR(inherits.value(), 0, 1e-9);

    MotionScope own(tokens::tapEase, 0);
    // A scope with its own animation needs no transaction.
    own.change(1, false);
    EXPECT_TRUE(own.isAnimating());
    own.animation().setCurrentTime(50);
    EXPECT_GT(own.value(), 0);
    EXPECT_LT(own.value(), 1);
    {
        // Reduce Motion drops even the enclosing transaction's animation.
        MotionTransaction::Scope transaction(tokens::snapSpring);
        // Comes while the earlier change is still running, which has to stop so that the value
        // lands on 0.25 directly.
        own.change(0.25, true);
    }
    EXPECT_FALSE(own.isAnimating());
    EXPECT_EQ(own.value(), 0.25);
}

// Gives each test a shown window with one visible child of 100 by 40; the offsets expected below
// depend on that size.
class MotionViews : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        window->resize(200, 200);
        child = new QWidget(window.get());
        child->setGeometry(10, 10, 100, 40);
        window->show();
    }

    std::unique_ptr<QWidget> window;
    QWidget* child = nullptr;
};

TEST_F(MotionViews, InsertionComesFromTheHiddenLookAndRemovalHides) {
    child->hide();
    // `combined` joins both hidden looks, so the child starts shifted and transparent at once. It
    // is made visible straight away, and the look alone keeps it unseen.
    MotionTransition::insert(child, Transition::move(Qt::BottomEdge).combined(Transition::fade()), tokens::toastSpring);
    MotionEffect* effect = MotionEffect::on(child);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(effect->look().opacity, 0);
    EXPECT_EQ(effect->look().offset, QPointF(0, 40));  // its own height
    effect->lookAnimation().setCurrentTime(100000);
    EXPECT_EQ(effect->look(), MotionEffect::Look{});

    bool done = false;
    // The child has to stay visible while it animates out. Only at the end, 200 ms here, is it
    // hidden, the callback run and the look reset; without that reset the next plain `show()`
    // would bring up a transparent widget.
    MotionTransition::remove(child, Transition::scaled(0.96).combined(Transition::fade()), tokens::quickEase,
                             [&done] { done = true; });
    EXPECT_TRUE(child->isVisible());
    effect->lookAnimation().setCurrentTime(100);
    EXPECT_NEAR(effect->look().scale, 0.96, 0.02);
    effect->lookAnimation().setCurrentTime(200);
    EXPECT_TRUE(done);
    EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(effect->look(), MotionEffect::Look{});  // ready to be shown again
}

TEST_F(MotionViews, UnderReduceMotionATransitionIsAFade) {
    test::ScopedAppOverrides reduce({.reduceMotion = true});
    const Transition rise = Transition::appearRise();
    EXPECT_EQ(rise.offset, QPointF(0, 8));
    EXPECT_EQ(rise.opacity, 0);
    // Reduced motion strips the movement and keeps the opacity, so the change can still be
    // followed.
    const Transition effective = MotionTransition::effective(child, rise);
    EXPECT_EQ(effective.offset, QPointF());
    EXPECT_EQ(effective.opacity, 0);
    child->hide();
    MotionTransition::insert(child, rise, tokens::quickEase);
    EXPECT_EQ(MotionEffect::on(child)->look().offset, QPointF());

    // Without an animation the change is immediate.
    MotionTransition::remove(child, rise, std::nullopt);
    EXPECT_FALSE(child->isVisible());
}

TEST_F(MotionViews, HandoverFadesOutAtOnceAndBringsTheNextUpAfterTheGap) {
    auto* incoming = new QWidget(window.get());
    incoming->setGeometry(10, 60, 100, 40);
    incoming->hide();
    const MotionHandover& handover = MotionHandover::standard();
    EXPECT_EQ(handover.gap, 0.16);
    EXPECT_EQ(handover.travel, 8);
    // The flag sets the side the newcomer arrives from: true starts it 8 below its place, false 8
    // above. Its wait is part of its own animation, so at 150 ms the 160 ms gap still holds it at
    // its starting look.
    handover.swap(child, incoming, true);
    MotionEffect* arriving = MotionEffect::on(incoming);
    arriving->lookAnimation().setCurrentTime(150);  // still waiting out the gap
    EXPECT_EQ(arriving->look().offset, QPointF(0, 8));
    EXPECT_EQ(arriving->look().opacity, 0);
    arriving->lookAnimation().setCurrentTime(100000);
    EXPECT_EQ(arriving->look(), MotionEffect::Look{});
    MotionEffect* leaving = MotionEffect::on(child);
    leaving->lookAnimation().setCurrentTime(100000);
    EXPECT_FALSE(child->isVisible());

    child->show();
    // The roles are swapped now, so `child` is the one arriving.
    handover.swap(incoming, child, false);  // dropping from above
    EXPECT_EQ(MotionEffect::on(child)->look().offset, QPointF(0, -8));
}

TEST_F(MotionViews, ScaleAndCrossfadeRules) {
    // The factor applies only while the state is on and motion is allowed; either condition
    // failing gives 1.
    EXPECT_EQ(MotionScale::effectiveFactor(0.9, true, false), 0.9);
    EXPECT_EQ(MotionScale::effectiveFactor(0.9, false, false), 1.0);
    EXPECT_EQ(MotionScale::effectiveFactor(0.9, true, true), 1.0);
    MotionScale::apply(child, 1.03, true);
    EXPECT_EQ(MotionEffect::on(child)->look().scale, 1.03);  // no transaction: at once

    EXPECT_EQ(MotionCrossfade::effectiveAnimation(tokens::slowEase, false), tokens::slowEase);
    // A crossfade moves nothing, so reduced motion replaces the slow ease with the quick one and
    // does not drop it.
    EXPECT_EQ(MotionCrossfade::effectiveAnimation(tokens::slowEase, true), tokens::quickEase);
    int changes = 0;
    // The change itself has to run exactly once, however it is shown.
    MotionCrossfade::change(child, tokens::slowEase, [&changes] { ++changes; });
    EXPECT_EQ(changes, 1);
}

TEST_F(MotionViews, StaggeredItemsArriveOnceAfterTheirDelay) {
    EXPECT_NEAR(StaggeredAppear::delay(0), 0, 1e-12);
    // Each place in the row adds 0.055 s, so item 20 waits 1.1 s.
    EXPECT_NEAR(StaggeredAppear::delay(20), 1.1, 1e-12);
    auto* item = new QWidget(window.get());
    item->hide();
    // Attached while the item is hidden, because its first showing is what starts the arrival.
    StaggeredAppear::attach(item, 3);
    item->show();
    EXPECT_TRUE(StaggeredAppear::hasArrived(item));
    MotionEffect* effect = MotionEffect::on(item);
    EXPECT_EQ(effect->look().offset, QPointF(0, 6));
    EXPECT_EQ(effect->look().opacity, 0);
    // Item 3 waits 165 ms, so 160 is the last moment worth checking before it starts to appear.
    effect->lookAnimation().setCurrentTime(160);  // 3 × 0.055 s not yet over
    EXPECT_EQ(effect->look().opacity, 0);
    effect->lookAnimation().setCurrentTime(100000);
    EXPECT_EQ(effect->look(), MotionEffect::Look{});
    item->hide();
    item->show();
    EXPECT_FALSE(effect->isAnimating());  // arrived once, stays arrived

    test::ScopedAppOverrides reduce({.reduceMotion = true});
    auto* still = new QWidget(window.get());
    still->hide();
    StaggeredAppear::attach(still, 5);
    still->show();
    EXPECT_TRUE(StaggeredAppear::hasArrived(still));
    EXPECT_EQ(still->graphicsEffect(), nullptr);  // simply shown
}

TEST_F(MotionViews, RowsArrivingLaterMoveWithTheTransactionOfTheirChange) {
    // How the change was made, and the crossfade its arrival starts (none: at once).
    enum class Change { inSpring, outside, inStill, springThenOutside };
    const struct {
        const char* name;
        Change change;
        bool reduceMotion;
        bool visible;
        std::optional<AnimationSpec> fade;
    } cases[] = {
        {"in a spring", Change::inSpring, false, true, tokens::expandSpring},
        {"outside a transaction", Change::outside, false, true, std::nullopt},
        {"in a still transaction", Change::inStill, false, true, std::nullopt},
        {"the latest change decides", Change::springThenOutside, false, true, std::nullopt},
        {"under Reduce Motion", Change::inSpring, true, true, std::nullopt},
        {"off screen", Change::inSpring, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        const test::ScopedAppOverrides motion({.reduceMotion = c.reduceMotion});
        auto* rows = new QWidget(window.get());
        rows->setGeometry(10, 60, 100, 40);
        rows->setVisible(c.visible);
        // `note()` records the transaction open when the data changes. `arrive()` uses that record
        // later, when the rows are there and the transaction has long been closed.
        ListChangeMotion list;
        switch (c.change) {
            case Change::inSpring: {
                const MotionTransaction::Scope scope(tokens::expandSpring);
                list.note();
                break;
            }
            case Change::outside: list.note(); break;
            case Change::inStill: {
                // An open transaction that carries no animation, which gives the same result here
                // as having none.
                const MotionTransaction::Scope scope(std::nullopt);
                list.note();
                break;
            }
            case Change::springThenOutside: {
                {
                    const MotionTransaction::Scope scope(tokens::expandSpring);
                    list.note();
                }
                list.note();
                break;
            }
        }
        list.arrive(rows);
        EXPECT_FALSE(list.pending()) << c.name;  // one arrival takes it
        auto* effect = MotionEffect::find(rows);
        // Without a fade the rows must not even have been given an effect, as `find` shows.
        if (!c.fade) {
            EXPECT_EQ(effect, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(effect->crossfadeAnimation().timing(), *c.fade) << c.name;
        EXPECT_EQ(effect->crossfadeAnimation().state(), QAbstractAnimation::Running) << c.name;
        // The old picture starts fully opaque over the new rows and fades away; 0 means it is
        // gone.
        EXPECT_EQ(effect->crossfadeOpacity(), 1) << c.name;
        // Rows that arrive at once while the fade runs end it: its picture is out of date.
        list.note();
        // Noted outside a transaction, so this second arrival happens at once.
        list.arrive(rows);
        EXPECT_EQ(effect->crossfadeAnimation().state(), QAbstractAnimation::Stopped) << c.name;
        EXPECT_EQ(effect->crossfadeOpacity(), 0) << c.name;
    }
}

TEST_F(MotionViews, AnEmptyFaceFadesOnlyWhenItComesOrGoes) {
    const test::ScopedAppOverrides motion({.reduceMotion = false});
    auto* area = new QWidget(window.get());
    area->setGeometry(0, 0, 200, 200);
    auto* overlay = new QStackedLayout(area);
    overlay->setStackingMode(QStackedLayout::StackAll);
    // An ordinary bottom layer, with the empty face stacked on top of it.
    overlay->addWidget(new QWidget);
    area->show();
    const auto face = [] { return new ContentUnavailableView("folder", "Empty", "Nothing here."); };
    ContentUnavailableView* shown = nullptr;
    // Stays open to the end of the test, so the swap below happens at once in spite of an
    // available animation.
    const MotionTransaction::Scope spring(tokens::expandSpring);

    // `shown` is updated by the call: it points to the new face afterwards, or is null once a face
    // is going away.
    ContentUnavailableView::replaceOver(overlay, shown, face());
    ContentUnavailableView* first = shown;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(MotionEffect::on(first)->isAnimating());
    EXPECT_EQ(MotionEffect::on(first)->lookAnimation().timing(), tokens::expandSpring);

    // Another face in its place: a swap at once.
    const QPointer<ContentUnavailableView> swapped(first);
    ContentUnavailableView::replaceOver(overlay, shown, face());
    EXPECT_TRUE(swapped.isNull() || swapped->isHidden());
    EXPECT_NE(shown, first);
    EXPECT_EQ(MotionEffect::find(shown), nullptr);

    // Going: it fades out, then leaves the overlay.
    const QPointer<ContentUnavailableView> leaving(shown);
    ContentUnavailableView::replaceOver(overlay, shown, nullptr);
    EXPECT_EQ(shown, nullptr);
    // The caller's pointer is already null, but the face itself must live on until its fade has
    // ended.
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->isVisible());
    MotionEffect::on(leaving)->lookAnimation().setCurrentTime(100000);
    EXPECT_TRUE(leaving->isHidden());
    EXPECT_EQ(overlay->indexOf(leaving), -1);

    // In a transaction without animation it comes at once.
    {
        // This inner scope takes the place of the spring until the block ends.
        const MotionTransaction::Scope still(std::nullopt);
        ContentUnavailableView::replaceOver(overlay, shown, face());
    }
    EXPECT_FALSE(MotionEffect::on(shown)->isAnimating());
    EXPECT_TRUE(shown->isVisible());
}

}  // namespace
}  // namespace motionTest
}  // namespace vantry
