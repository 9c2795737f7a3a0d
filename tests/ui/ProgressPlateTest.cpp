#include "KitTesting.h"

#include "platform/qt/LowPowerMode.h"
#include "ui/ProgressBarShader.h"
#include "ui/ProgressPlateClock.h"
#include "ui/ProgressPlateParameters.h"
#include "ui/views/FrameTimeline.h"
#include "ui/views/ProgressPlate.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace vantry {
namespace progressPlateTest {
namespace {

using namespace std::chrono_literals;
using Clock = ProgressPlateClock::Clock;

TEST(ProgressPlateParameters, ProgressAndActivityAreClampedAndTheRestIsFixed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double fraction, progress;
    } progress[] = {{0, 0}, {-0.3, 0}, {nan, 0}, {inf, 0}, {-inf, 0}, {0.5, 50}, {1.7, 100}, {1, 100}};
    for (const auto& c : progress) {
        EXPECT_DOUBLE_EQ(ProgressPlateParameters::make(c.fraction, 0, 0).progress, c.progress) << c.fraction;
    }
    const struct { double activity, alive; } alive[] = {{0.4, 0.4}, {-1, 0}, {3, 1}, {nan, 0}, {inf, 0}};
    for (const auto& c : alive) {
        EXPECT_DOUBLE_EQ(ProgressPlateParameters::make(0.5, c.activity, 0).alive, c.alive) << c.activity;
    }
    const ProgressPlateParameters p = ProgressPlateParameters::make(0.25, 0.5, 7.5);
    EXPECT_EQ(p.time, 7.5);
    EXPECT_EQ(p.warp, 7.5);
    EXPECT_EQ(p.style, 1.0);
    EXPECT_EQ(p.scale, 9.5);
    EXPECT_EQ(p.frontIn, -0.12);
    EXPECT_EQ(p.pulseRate, 3.0);
    EXPECT_EQ(p.sparkle, 1.0);
    EXPECT_EQ(p.background, (Rgba{0.0784, 0.0667, 0.1216, 1}));
    EXPECT_EQ(p.color7, (Rgba{0.5216, 0.4627, 1.0, 1}));
    EXPECT_EQ(p, ProgressPlateParameters::make(0.25, 0.5, 7.5));
    EXPECT_NE(p, ProgressPlateParameters::make(0.25, 0.5, 7.6));
}

TEST(ProgressPlateClock, MarksOnlyOnAChangeAndEasesBetweenMarks) {
    const Clock::time_point start{1000s};
    ProgressPlateClock clock;
    // Unmarked, it answers the mark's values for any moment.
    clock.markActivity = 0.3;
    clock.markWarp = 2;
    EXPECT_EQ(clock.activityAt(start + 50s), 0.3);
    EXPECT_EQ(clock.warpAt(start + 50s), 2);

    clock = ProgressPlateClock{};
    clock.record(false, start);  // the first call marks even with the flag it holds
    ASSERT_TRUE(clock.mark);
    EXPECT_EQ(*clock.mark, start);
    clock.record(false, start + 3s);
    EXPECT_EQ(*clock.mark, start);

    clock.record(true, start + 1s);
    EXPECT_NEAR(clock.activityAt(start + 2s), 1 - std::exp(-1.8), 1e-12);  // ≈ 0.835
    EXPECT_EQ(clock.activityAt(start), clock.activityAt(start + 1s));      // before the mark counts as the mark
    EXPECT_EQ(clock.warpAt(start), 0);

    // The warp is 1.3 × the integral of the activity since the mark.
    double integral = 0;
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) {
        const auto at =
            start + 1s +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(3.0 * (i + 0.5) / steps));
        integral += clock.activityAt(at) * 3.0 / steps;
    }
    EXPECT_NEAR(clock.warpAt(start + 4s), 1.3 * integral, 1e-6);

    ProgressPlateClock idle;
    idle.markActivity = 1;
    idle.isWorking = true;
    idle.mark = start;
    idle.record(false, start);
    EXPECT_NEAR(idle.activityAt(start + 1s), std::exp(-0.7), 1e-12);  // ≈ 0.497
    EXPECT_GT(idle.warpAt(start + 1s), 0);
    EXPECT_LT(idle.warpAt(start + 1s), 1.3);
}

TEST(ProgressBarShader, APureOpaquePictureThatFillsUpToTheProgress) {
    const double width = 200;
    const double height = 20;
    auto brightness = [](const Rgba& c) { return c.red + c.green + c.blue; };
    const ProgressPlateParameters empty = ProgressPlateParameters::make(0, 0, 0);
    const ProgressPlateParameters half = ProgressPlateParameters::make(0.5, 1, 3.2);
    const ProgressPlateParameters full = ProgressPlateParameters::make(1, 0, 0);
    for (double x : {2.0, 60.0, 99.0, 140.0, 198.0}) {
        for (double y : {1.0, 10.0, 19.0}) {
            const Rgba a = progressBarShader(x, y, width, height, half);
            EXPECT_EQ(a, progressBarShader(x, y, width, height, half));  // the same inputs, the same colour
            EXPECT_EQ(a.alpha, 1);
            for (double c : {a.red, a.green, a.blue}) {
                EXPECT_GE(c, 0);
                EXPECT_LE(c, 1);
            }
        }
    }
    // Empty: nothing lit; full: lit to the far end; half: lit then dark.
    EXPECT_LT(brightness(progressBarShader(190, 10, width, height, empty)), 0.5);
    EXPECT_LT(brightness(progressBarShader(10, 10, width, height, empty)), 0.5);
    EXPECT_GT(brightness(progressBarShader(190, 10, width, height, full)), 0.8);
    EXPECT_GT(brightness(progressBarShader(80, 10, width, height, half)),
              brightness(progressBarShader(180, 10, width, height, half)) + 0.3);
    // While alive the flow moves with the warp.
    int moved = 0;
    for (double x = 5; x < 100; x += 10) {
        moved += progressBarShader(x, 10, width, height, ProgressPlateParameters::make(0.5, 1, 0)) !=
                 progressBarShader(x, 10, width, height, ProgressPlateParameters::make(0.5, 1, 1.5));
    }
    EXPECT_GT(moved, 5);
    // A plate without room is its ground.
    EXPECT_EQ(progressBarShader(0, 0, 0, 10, half), half.background);
}

TEST(LowPowerMode, OnlyThePowerSaverProfileSavesPower) {
    test::ensureApp();
    LowPowerMode mode(false);
    QSignalSpy changes(&mode, &LowPowerMode::changed);
    const struct {
        const char* profile;
        bool saving;
    } cases[] = {
        {"balanced", false}, {"power-saver", true}, {"power-saver", true}, {"performance", false}, {"", false}};
    for (const auto& c : cases) {
        mode.takeProfile(c.profile);
        EXPECT_EQ(mode.isEnabled(), c.saving) << c.profile;
    }
    EXPECT_EQ(changes.count(), 2);  // on, then off
}

class Plate : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        LowPowerMode::shared().takeProfile("balanced");
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        plate = new ProgressPlate(8);
        plate->setFixedSize(240, 40);
        plate->setNow([this] { return now; });
        layout->addWidget(plate);
    }
    void TearDown() override { LowPowerMode::shared().takeProfile("balanced"); }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    Clock::time_point now{5000s};
    std::unique_ptr<QWidget> window;
    ProgressPlate* plate = nullptr;
};

TEST_F(Plate, ItComesAliveWhileWorkingAndHoldsItsLastFrameWhenWorkStops) {
    plate->setFraction(0.4);
    show();
    EXPECT_TRUE(plate->clock().mark);  // marked on appear
    EXPECT_FALSE(plate->isTicking());  // no work, no frames
    EXPECT_TRUE(plate->animates());

    plate->setWorking(true);
    EXPECT_TRUE(plate->isTicking());
    EXPECT_EQ(plate->findChild<FrameTimeline*>()->intervalMilliseconds(), 34);  // at most 30 a second
    now += 1s;
    plate->frame();
    const ProgressPlateParameters alive = plate->shownParameters();
    EXPECT_NEAR(alive.alive, 1 - std::exp(-1.8), 1e-9);
    EXPECT_DOUBLE_EQ(alive.progress, 40);
    EXPECT_GT(alive.warp, 0);

    now += 500ms;
    plate->frame();
    const ProgressPlateParameters last = plate->shownParameters();
    plate->setWorking(false);
    EXPECT_FALSE(plate->isTicking());
    now += 10s;
    EXPECT_EQ(plate->shownParameters(), last);  // the last frame holds

    // Hidden, no frames even while working.
    plate->setWorking(true);
    EXPECT_TRUE(plate->isTicking());
    plate->hide();
    EXPECT_FALSE(plate->isTicking());
    plate->show();
    EXPECT_TRUE(plate->isTicking());
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(plate->isTicking());
}

TEST_F(Plate, ReduceMotionAndLowPowerDrawOneStillFrame) {
    plate->setFraction(0.7);
    show();
    now += 2s;
    plate->setWorking(true);
    now += 2s;
    plate->setWorking(false);  // marks activity and warp
    const ProgressPlateClock marked = plate->clock();
    ASSERT_GT(marked.markActivity, 0);
    plate->setWorking(true);
    ASSERT_TRUE(plate->isTicking());
    now += 1s;
    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        EXPECT_FALSE(plate->animates());
        EXPECT_FALSE(plate->isTicking());
        EXPECT_EQ(plate->shownParameters(), ProgressPlateParameters::make(0.7, 0, 0));
    }
    EXPECT_TRUE(plate->isTicking());

    LowPowerMode::shared().takeProfile("power-saver");
    EXPECT_TRUE(plate->isSavingPower());
    EXPECT_FALSE(plate->isTicking());
    const ProgressPlateClock clock = plate->clock();
    EXPECT_EQ(plate->shownParameters(), ProgressPlateParameters::make(0.7, clock.markActivity, clock.markWarp));
    LowPowerMode::shared().takeProfile("balanced");
    EXPECT_TRUE(plate->isTicking());

    // The picture fills the plate's rounded shape and leaves its corners.
    test::snapshot(plate, "progress-plate");
    QImage image(plate->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    plate->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(image.pixel(120, 20)), 255);
    EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);
    EXPECT_EQ(ProgressPlate::shade(QSizeF(240, 40), plate->shownParameters()).size(), QSize(120, 20));
}

TEST_F(Plate, AnInactiveWindowShowsAStillFrameAndTheWholeIsDecoration) {
    show();
    plate->setWorking(true);
    ASSERT_TRUE(plate->isTicking());
    auto other = std::make_unique<QWidget>();
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    EXPECT_FALSE(plate->animates());
    EXPECT_FALSE(plate->isTicking());
    other.reset();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(plate->isTicking());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(plate);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().invisible);
}

}  // namespace
}  // namespace progressPlateTest
}  // namespace vantry
