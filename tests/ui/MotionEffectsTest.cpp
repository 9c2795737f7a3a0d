/*
 * Checks the looping effects, the rolling number and the shimmer: which look each has at a given
 * moment, and when it runs, settles or stands still. The first tests work on looks and frame times
 * as plain numbers, without a window. The fixture tests then drive effects on a real widget by
 * showing, hiding and minimising its window and by switching reduced motion. Time is moved by hand
 * with `setCurrentTime()`, so no test waits for an animation to play.
 */
#include "KitTesting.h"

#include "ui/DesignTokens.h"
#include "ui/LoopEffectLook.h"
#include "ui/MotionTransaction.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/NumericRoll.h"
#include "ui/views/Shimmer.h"
#include "ui/views/ShimmerText.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace motionEffectsTest {
namespace {

// Compares with the few-ulp tolerance of `EXPECT_DOUBLE_EQ`, since looks are interpolated and need
// not be bit-exact. `what` names the moment in the failure message.
void expectLook(const EffectLook& look, double opacity, double offsetY, double scale, const char* what) {
    EXPECT_DOUBLE_EQ(look.opacity, opacity) << what;
    EXPECT_DOUBLE_EQ(look.offsetY, offsetY) << what;
    EXPECT_DOUBLE_EQ(look.scale, scale) << what;
}

TEST(LoopEffectLook, EachEffectsLooksAndHalfCycle) {
    const struct {
        const char* name;
        LoopEffectLook effect;
        // `off` and `on` are the two ends of the swing, and `still` is the look that stands in for
        // both when motion is reduced. It need not equal either end: the glow rests at 0.5
        // opacity, between 0.35 and 0.68.
        EffectLook off, on, still;
        double halfCycle;
    } cases[] = {
        {"breathe", LoopEffectLook::breathe(1.6, 1.05), {1, 0, 1}, {1, 0, 1.05}, {1, 0, 1}, 1.6},
        {"bounce", LoopEffectLook::plungeBounce(), {1, 2.5, 1}, {1, -2.5, 1}, {1, 0, 1}, 0.65},
        {"pulse", LoopEffectLook::livePulse(0.4, 1.2), {0.4, 0, 1}, {1, 0, 1.2}, {1, 0, 1}, 1.1},
        {"glow", LoopEffectLook::glow(2.4), {0.35, 0, 1}, {0.68, 0, 1.13}, {0.5, 0, 1.05}, 2.4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.effect.look(false), c.off) << c.name;
        EXPECT_EQ(c.effect.look(true), c.on) << c.name;
        EXPECT_EQ(c.effect.stillLook(), c.still) << c.name;
        EXPECT_DOUBLE_EQ(c.effect.halfCycle(), c.halfCycle) << c.name;
    }
    // A pulse that does not dim changes only in scale.
    const LoopEffectLook undimmed = LoopEffectLook::livePulse(1.0, 1.1);
    // The mix is linear in t, so at t = 0.3 the scale is 1.03 while opacity and offset stay put.
    for (double t : {0.0, 0.3, 0.7, 1.0}) {
        const EffectLook look = EffectLook::mix(undimmed.look(false), undimmed.look(true), t);
        EXPECT_DOUBLE_EQ(look.opacity, 1);
        EXPECT_DOUBLE_EQ(look.offsetY, 0);
        EXPECT_DOUBLE_EQ(look.scale, 1 + 0.1 * t);
    }
}

// A loop's frames over one whole cycle, as its timer would take them: each
// shows a look one visible step or more from the last, none comes sooner than
// the budget allows, and a swing of n steps draws no more than 2n frames.
TEST(LoopFrames, EachFrameShowsANewStepWithinTheBudget) {
    const struct {
        const char* name;
        LoopEffectLook effect;
        QSizeF size;
        // Steps come from the property that needs the most of them, rounded up. For the wide card
        // the scale moves each edge 508 × 0.018 / 2 = 4.57 pixels, or 9.1 half pixels, which makes
        // 10 steps. A loop that changes nothing still counts as 1.
        int steps;
    } cases[] = {
        // The Network header's dot: 0.35 to full opacity in thirds.
        {"live dot", LoopEffectLook::livePulse(0.35, 1.0), {7, 7}, 2},
        // Five pixels of travel in half pixels, faster than the budget shows.
        {"bounce", LoopEffectLook::plungeBounce(), {40, 40}, 10},
        // 5 % of a 100-pixel mascot moves its edges 2.5 pixels.
        {"breathe", LoopEffectLook::breathe(1.6, 1.05), {100, 80}, 5},
        // The scale's six half pixels outnumber the opacity's one third.
        {"glow", LoopEffectLook::glow(2.0), {40, 40}, 6},
        {"outline of a wide card", LoopEffectLook::livePulse(0.38, 1.018), {508, 250}, 10},
        {"a pulse that neither dims nor grows", LoopEffectLook::livePulse(1.0, 1.0), {20, 20}, 1},
    };
    // The shortest allowed time between two frames, in whole milliseconds.
    const int budgetMs = 1000 / LoopEffect::kFramesPerSecond;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int steps = LoopEffect::swingSteps(c.effect, c.size);
        EXPECT_EQ(steps, c.steps);
        const AnimationSpec swing = AnimationSpec::easeInOut(c.effect.halfCycle());
        // Half a cycle is given in seconds, so times 1000 for milliseconds and times 2 for the way
        // there and back.
        const int cycleMs = static_cast<int>(std::lround(c.effect.halfCycle() * 2000));
        // Works out, apart from `untilNextStep`, which step is on show at a given time. The second
        // half of the cycle is folded back onto the first: with a cycle of 3200 ms, 2400 ms reads
        // the swing at 800 ms.
        const auto stepAt = [&](int ms) {
            const int within = ms % cycleMs;
            const double seconds = (within <= cycleMs / 2 ? within : cycleMs - within) / 1000.0;
            return std::lround(swing.value(seconds) * steps);
        };
        int at = 0;
        int frames = 0;
        long shown = stepAt(0);
        while (true) {
            // The wait is asked for by position within the cycle, hence the remainder; `at` itself
            // runs on so that the end of the cycle can be noticed.
            const int wait = LoopEffect::untilNextStep(c.effect, steps, at % cycleMs);
            EXPECT_GE(wait, budgetMs) << "at " << at << " ms";
            at += wait;
            // A frame due after the end belongs to the next cycle. One that falls exactly on the
            // end still counts, as it shows the return to the first look.
            if (at > cycleMs) break;
            ++frames;
            EXPECT_NE(stepAt(at), shown) << "a frame at " << at << " ms shows the look before it";
            shown = stepAt(at);
        }
        EXPECT_LE(frames, 2 * steps);
        EXPECT_LE(frames, cycleMs / budgetMs);
        // Every step of the swing shows where the budget leaves room for it.
        if (2 * steps <= cycleMs / budgetMs / 2) {
            EXPECT_EQ(frames, 2 * steps);
        }
    }
}

// Starts with a hidden window holding one 40 by 40 widget, so an effect made before `show()`
// begins in its unseen state. The window owns the layout and the content; the raw pointers just
// borrow them.
class MotionEffects : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        content = new QWidget;
        content->setFixedSize(40, 40);
        layout->addWidget(content);
    }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    QWidget* content = nullptr;
};

TEST_F(MotionEffects, ABounceMadeInAHiddenWindowRestsBelowItsPlaceUntilShown) {
    auto* bounce = new PlungeBounce(content);
    EXPECT_FALSE(bounce->state());
    EXPECT_FALSE(bounce->isLooping());
    expectLook(bounce->look(), 1, 2.5, 1, "hidden");
    // The look lies on the whole widget.
    ASSERT_TRUE(MotionEffect::find(content));
    // The offset found on the widget's `MotionEffect` matches the bounce's own look, so the effect
    // moves the widget as a whole and not its layout position.
    EXPECT_EQ(MotionEffect::find(content)->look().offset, QPointF(0, 2.5));

    show();
    EXPECT_TRUE(bounce->state());
    EXPECT_TRUE(bounce->isLooping());
    EXPECT_EQ(bounce->loopAnimation().timing(), AnimationSpec::easeInOut(0.65).repeatingForever(true));
    // Setting the time by hand puts the loop at an exact point, whatever real time has passed.
    bounce->loopAnimation().setCurrentTime(650);  // one half-cycle: at the top
    expectLook(bounce->look(), 1, -2.5, 1, "top");
    bounce->loopAnimation().setCurrentTime(1300);  // and back
    expectLook(bounce->look(), 1, 2.5, 1, "back");
}

TEST_F(MotionEffects, ARepeatedReportLeavesTheOneRunningLoop) {
    auto* breathe = new Breathe(content, 2.0, 1.05);
    show();
    ASSERT_TRUE(breathe->isLooping());
    // 700 ms serves as a marker: a loop restarted by the repeated reports would be back at 0.
    breathe->loopAnimation().setCurrentTime(700);
    breathe->visibilityChanged(true);
    breathe->visibilityChanged(true);
    EXPECT_TRUE(breathe->isLooping());
    EXPECT_EQ(breathe->loopAnimation().currentTime(), 700);  // never restarted
}

TEST_F(MotionEffects, LeavingTheScreenSettlesOnTheFalseLook) {
    auto* glow = new Glow(content, 2.0);
    show();
    glow->loopAnimation().setCurrentTime(2000);  // at the bright end
    expectLook(glow->look(), 0.68, 0, 1.13, "bright");

    // Hiding stops the loop but does not snap the look. A separate settle animation leads from
    // wherever the loop stood back to the dim end.
    content->hide();
    EXPECT_FALSE(glow->state());
    EXPECT_FALSE(glow->isLooping());
    ASSERT_TRUE(glow->isSettling());
    EXPECT_EQ(glow->settleAnimation().timing(), tokens::quickEase);
    // Half of the 200 ms settle, so the opacity must lie strictly between both ends.
    glow->settleAnimation().setCurrentTime(100);
    EXPECT_GT(glow->look().opacity, 0.35);
    EXPECT_LT(glow->look().opacity, 0.68);
    glow->settleAnimation().setCurrentTime(200);
    EXPECT_FALSE(glow->isSettling());
    expectLook(glow->look(), 0.35, 0, 1, "settled");

    // Showing again loops again; a minimised window stops it.
    content->show();
    EXPECT_TRUE(glow->isLooping());
    // The content itself is not hidden here, so the effect has to follow the state of its window
    // as well as that of its widget.
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(glow->isLooping());
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(glow->isLooping());
}

TEST_F(MotionEffects, AnEffectMadeBeforeItsWidgetJoinsAWindowFollowsThatWindow) {
    auto* loose = new QWidget;
    loose->setFixedSize(20, 20);
    // At this point the widget has no parent, so the window the effect must follow is not known
    // yet and has to be picked up later.
    auto* pulse = new LivePulse(loose, 0.5, 1.1);
    auto* group = new QWidget;
    (new QVBoxLayout(group))->addWidget(loose);
    layout->addWidget(group);  // the widget's own parent stays `group`
    show();
    EXPECT_TRUE(pulse->isLooping());
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(pulse->isLooping());
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(pulse->isLooping());
}

TEST_F(MotionEffects, ABounceAtRestAfterAStopSitsBelowItsPlace) {
    auto* bounce = new PlungeBounce(content);
    show();
    bounce->loopAnimation().setCurrentTime(650);
    // Hides the window from the top of the bounce, with the content's own flag untouched. The
    // settle must end at the off look, 2.5 below, and not at an offset of 0.
    window->hide();
    bounce->settleAnimation().setCurrentTime(200);
    expectLook(bounce->look(), 1, 2.5, 1, "rest");
}

TEST_F(MotionEffects, UnderReduceMotionEachEffectStandsStillInItsStillLook) {
    auto* glow = new Glow(content, 2.0);
    auto* other = new QWidget;
    other->setFixedSize(20, 20);
    layout->addWidget(other);
    // With `ownerPaints` the effect puts no graphics effect on the widget. It emits `lookChanged`,
    // and whoever paints the widget reads the look.
    auto* pulse = new LivePulse(other, 0.5, 1.2, LoopEffect::Target::ownerPaints);
    show();
    ASSERT_TRUE(glow->isLooping());
    // Stops midway through the swing, so the still look below can come about only by a jump.
    glow->loopAnimation().setCurrentTime(1000);
    QSignalSpy repaints(pulse, &LoopEffect::lookChanged);
    {
        // The override reaches effects that are already running: they take their still look at
        // once, with no settle animation in between.
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        expectLook(glow->look(), 0.5, 0, 1.05, "glow still");
        expectLook(pulse->look(), 1, 0, 1, "pulse still");
        EXPECT_FALSE(glow->isLooping());
        EXPECT_FALSE(pulse->isLooping());
        EXPECT_FALSE(glow->isSettling());
        EXPECT_EQ(MotionEffect::find(content)->look().opacity, 0.5);
        // An owner-painted effect leaves the widget alone and tells its owner.
        EXPECT_EQ(other->graphicsEffect(), nullptr);
        EXPECT_GT(repaints.count(), 0);
        // Becoming visible again must not restart a loop while motion is reduced.
        window->hide();
        window->show();
        EXPECT_FALSE(glow->isLooping());
    }
    // Leaving the block lifts the override, and the loops start again without any change of
    // visibility.
    EXPECT_TRUE(glow->isLooping());
    EXPECT_TRUE(pulse->isLooping());
}

// A roll needs a number before and after, a difference between them, and motion allowed. In the
// other cases the new text is simply put in place.
TEST(NumericRoll, RollsOnlyWhenItsNumberChangesAndMotionIsAllowed) {
    test::ensureApp();
    const struct {
        const char* name;
        std::optional<double> from, to;
        bool reduceMotion;
        const char* text;
        bool rolls;
    } cases[] = {
        {"number grows", 41, 42, false, "42", true},
        {"number falls", 42, 41, false, "41", true},
        {"no number", std::nullopt, std::nullopt, false, "42", false},
        {"number appears", std::nullopt, 42, false, "42", false},
        {"reduce motion", 41, 42, true, "42", false},
        {"text alone changes", 41, 41, false, "41 GB", false},
    };
    for (const auto& c : cases) {
        NumericRoll roll;
        // The first figure only sets the starting point; it never rolls, even though motion is
        // allowed here.
        roll.setFigure("40", c.from, false);
        EXPECT_FALSE(roll.isRolling()) << c.name;
        roll.setFigure(c.text, c.to, c.reduceMotion);
        EXPECT_EQ(roll.text(), c.text) << c.name;
        EXPECT_EQ(roll.isRolling(), c.rolls) << c.name;
        EXPECT_EQ(roll.value(), c.to) << c.name;
        if (c.rolls) {
            EXPECT_EQ(roll.animation().timing(), tokens::tickLinear) << c.name;
            // The tick is over by 100 ms, so the roll must have ended by itself.
            roll.animation().setCurrentTime(100);
            EXPECT_FALSE(roll.isRolling()) << c.name;
        }
    }
}

TEST_F(MotionEffects, ShimmerTextSweepsOnlyWhileSeenAndReadsAsItsTextAlone) {
    auto* text = new ShimmerText("Thinking", tokens::inkBody, tokens::white);
    layout->addWidget(text);
    // Being active is separate from sweeping: the shimmer is switched on from the start but sweeps
    // only while the text is visible and motion is allowed.
    EXPECT_TRUE(text->shimmer().isActive());
    EXPECT_FALSE(text->shimmer().isSweeping());
    show();
    EXPECT_TRUE(text->shimmer().isSweeping());
    EXPECT_GT(text->width(), 0);
    text->hide();
    EXPECT_FALSE(text->shimmer().isSweeping());
    // When the sweep stops the band goes back to its resting position instead of freezing where it
    // was.
    EXPECT_EQ(text->shimmer().bandPosition(), -3);
    text->show();
    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        EXPECT_FALSE(text->shimmer().isSweeping());
    }
    EXPECT_TRUE(text->shimmer().isSweeping());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Thinking");
    // The moving band must not appear to assistive technology as an element of its own.
    EXPECT_EQ(accessible->childCount(), 0);
}

}  // namespace
}  // namespace motionEffectsTest
}  // namespace vantry
