/*
 * Checks how shares turn into bar widths, percentages and spoken text, and how a pick on a mode
 * strip gets back to its caller. The `MeterShares` tests are plain arithmetic; the others build
 * real widgets, so their fixtures call `test::ensureApp()` first. Widgets are put in a shown
 * window where their size or input matters, then read back through the accessibility interface and
 * through pixels of a grabbed image. Where the fill could slide, the tests force the motion
 * setting, so the result does not depend on the machine.
 */
#include "KitTesting.h"

#include "model/EnergyMode.h"
#include "support/TestEnvironment.h"
#include "ui/MeterShares.h"
#include "ui/views/KitColor.h"
#include "ui/views/MeterBar.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/SegmentedMeter.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace vantry {
namespace metersTest {
namespace {

using test::kNaN;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The drawn share is held to 0..1, with NaN taken as empty and the infinities as the nearest end.
// The spoken share is rounded to the nearest whole percent, so 0.005 is read as 1 while 0.004 is
// read as 0.
TEST(MeterShares, TheBarFillsAndSpeaksItsShare) {
    const struct {
        double fraction;
        double filled;
        std::int64_t percent;
    } cases[] = {{-0.2, 0, 0},    {0, 0, 0},      {0.005, 0.005, 1}, {0.004, 0.004, 0}, {0.5, 0.5, 50},
                 {0.994, 0.994, 99}, {1, 1, 100}, {1.3, 1, 100},     {kNaN, 0, 0},      {kInf, 1, 100},
                 {-kInf, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MeterShares::filled(c.fraction), c.filled) << c.fraction;
        EXPECT_EQ(MeterShares::spokenPercent(c.fraction), c.percent) << c.fraction;
    }
}

TEST(MeterShares, SegmentsShareTheRoomInProportion) {
    // An empty list totals a tiny positive number instead of 0, so a value divided by the total
    // stays finite.
    EXPECT_EQ(MeterShares::total({}), 0.0001);
    EXPECT_EQ(MeterShares::total({3, -2}), 1);  // negative values count
    EXPECT_EQ(MeterShares::total({2, kNaN}), 2);
    // The -2 pulls the total down to 1, so the part of 3 comes out at 300 percent: a segment's
    // percent is not capped at 100.
    EXPECT_EQ(MeterShares::segmentPercent(3, MeterShares::total({3, -2})), 300);

    // `shown` returns indices into the list, not values. The 0.4 out of 100 is too small to draw,
    // so just index 1 remains.
    EXPECT_EQ(MeterShares::shown({0.4, 99.6}), (std::vector<std::size_t>{1}));
    EXPECT_EQ(MeterShares::shown({0, -1, kNaN}), (std::vector<std::size_t>{}));

    using Span = MeterShares::Span;
    // A span holds the segment's index, its start and its width. A single segment needs no gap and
    // takes the full 200.
    EXPECT_EQ(MeterShares::spans({5}, 200, 4), (std::vector<Span>{{0, 0, 200}}));
    // One gap of 4 leaves 100 of the 104 to share: 3 of 4 parts give 75, and the second segment
    // starts at 75 + 4 = 79 with 25.
    EXPECT_EQ(MeterShares::spans({3, 1}, 104, 4), (std::vector<Span>{{0, 0, 75}, {1, 79, 25}}));
    // Segments too small to draw take neither width nor gap, and the ones that remain keep their
    // index in the input, here 1 and 3.
    EXPECT_EQ(MeterShares::spans({0.01, 3, 0, 1}, 104, 4), (std::vector<Span>{{1, 0, 75}, {3, 79, 25}}));
    // The gap is wider than the whole room. Widths stop at 0 instead of turning negative, while
    // the starts still step by the gap.
    EXPECT_EQ(MeterShares::spans({3, 1}, 2, 4), (std::vector<Span>{{0, 0, 0}, {1, 4, 0}}));
    EXPECT_TRUE(MeterShares::spans({}, 100, 4).empty());
}

class Meters : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};

TEST_F(Meters, TheBarIsReadInPercentOrNotAtAll) {
    // With motion reduced a new fraction is drawn at once, so `drawnShare()` can be checked
    // straight after `setFraction()`.
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* labelled = new MeterBar(0.005, tokens::greenAccent, tokens::surfaceFill, 5, "Memory");
    // Without a label the bar is mere decoration and reports itself as invisible to assistive
    // technology, although it is on screen.
    auto* plain = new MeterBar(0.5, tokens::greenAccent, tokens::surfaceFill, 5);
    column->addWidget(labelled);
    column->addWidget(plain);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(labelled);
    ASSERT_TRUE(accessible);
    EXPECT_FALSE(accessible->state().invisible);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "Memory");
    EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), "1 percent");
    labelled->setFraction(kNaN);
    EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), "0 percent");
    EXPECT_EQ(labelled->drawnShare(), 0);
    EXPECT_EQ(labelled->height(), 5);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(plain)->state().invisible);
}

TEST_F(Meters, TheFillSlidesToANewShareUnlessMotionIsReduced) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    MeterBar bar(0.2, Color(Rgba::hex(0x2B8A3E)), Color(Rgba::hex(0xDDDDDD)), 8);
    bar.resize(200, 8);
    bar.setFraction(0.8);
    EXPECT_LT(bar.drawnShare(), 0.8);
    // Runs the event loop until the slide has finished; the pixel checks below need the final
    // width.
    QTRY_COMPARE(bar.drawnShare(), 0.8);
    const QImage image = bar.grab().toImage();
    // At 0.8 of 200 pixels the fill ends at 160, so x = 158 is just inside it and x = 180 is on
    // the bare track.
    const QColor end(image.pixel(158, 4));  // the fill ends in the colour
    EXPECT_NEAR(end.red(), 0x2B, 2);
    EXPECT_NEAR(end.green(), 0x8A, 2);
    EXPECT_EQ(QColor(image.pixel(180, 4)), QColor(0xDDDDDD));          // the track beyond it
    EXPECT_NE(QColor(image.pixel(8, 4)), QColor(0x2B8A3E));            // softened at the start

    // While both overrides are alive this inner one decides, so 1.3 is drawn at once, held to 1.
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    bar.setFraction(1.3);
    EXPECT_EQ(bar.drawnShare(), 1);
}

TEST_F(Meters, TheSegmentedMeterSpeaksEveryPartAboveZero) {
    using Segment = SegmentedMeter::Segment;
    EXPECT_EQ(SegmentedMeter::spokenSummary({{3, tokens::brand2, "Apps"}, {1, tokens::teal, "System"}}).toStdString(),
              "Apps 75 percent, System 25 percent");
    // The spoken summary goes by value above zero, so a part of 0.4 is still spoken, as 0 percent,
    // although `MeterShares::shown` leaves such a part out. A part without a label gives just its
    // percent.
    EXPECT_EQ(SegmentedMeter::spokenSummary({{0.4, tokens::brand2, "Tiny"}, {99.6, tokens::teal, std::nullopt}})
                  .toStdString(),
              "Tiny 0 percent, 100 percent");
    EXPECT_EQ(SegmentedMeter::spokenSummary({Segment{0}, Segment{-3}}).toStdString(), "");
    // The negative part is not spoken but still lowers the total to 1, hence 300 percent.
    EXPECT_EQ(SegmentedMeter::spokenSummary({Segment{3}, Segment{-2}}).toStdString(), "300 percent");

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* meter = new SegmentedMeter({{3, Color(Rgba::hex(0xFF0000)), "Apps"}, {1, Color(Rgba::hex(0x0000FF)), "System"}},
                                     10, 5, 4, "Spending");
    auto* decoration = new SegmentedMeter({{1, tokens::teal, std::nullopt}}, 10, 5, 4);
    column->addWidget(meter);
    column->addWidget(decoration);
    // With no margins the meter gets all 104 pixels. After the gap of 4 the parts cover 0 to 75
    // and 79 to 104, which is why x = 77 below hits neither.
    window.setFixedWidth(104);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(meter->width(), 104);
    EXPECT_EQ(meter->segmentAt({10, 5}), 0u);
    EXPECT_EQ(meter->segmentAt({77, 5}), std::nullopt);  // in the gap
    EXPECT_EQ(meter->segmentAt({90, 5}), 1u);
    const QImage image = meter->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(40, 5)), QColor(0xFF0000));
    EXPECT_EQ(QColor(image.pixel(90, 5)), QColor(0x0000FF));
    EXPECT_NE(QColor(image.pixel(0, 0)), QColor(0xFF0000));  // the outer corners are rounded
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(meter);
    EXPECT_FALSE(accessible->state().invisible);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "Spending");
    EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), "Apps 75 percent, System 25 percent");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(decoration)->state().invisible);
}

// Holds a window for strips and records each mode they report in `picked`. A strip reports a pick
// without moving its own highlight, so tests look at `picked` and `selected()` separately.
class ModeStripView : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        // Passing the window to the constructor installs the layout there and gives the window
        // ownership; `add()` reaches it through `window->layout()`.
        new QVBoxLayout(window.get());
    }

    // Adding the strip to the layout makes it a child of the window, which deletes it, so the
    // returned pointer must not be deleted by a test.
    ModeStrip* add(std::vector<EnergyMode> modes, EnergyMode selection, bool busy) {
        ModeStrip* strip = ModeStrip::of<EnergyMode>("Energy mode", modes, selection, busy,
                                                     [this](const EnergyMode& mode) { picked.push_back(mode); });
        window->layout()->addWidget(strip);
        return strip;
    }

    // Returns void because gtest's fatal assertions may only be used in functions that return
    // nothing.
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    std::unique_ptr<QWidget> window;
    std::vector<EnergyMode> picked;
};

// With fewer than two modes there is nothing to choose, so the strip stays hidden even in a shown
// window, and its zero size hint claims no room.
TEST_F(ModeStripView, FewerThanTwoModesShowNothing) {
    auto* empty = add({}, EnergyMode::automatic, false);
    auto* single = add({EnergyMode::automatic}, EnergyMode::automatic, false);
    show();
    EXPECT_FALSE(empty->isVisible());
    EXPECT_FALSE(single->isVisible());
    EXPECT_EQ(single->sizeHint(), QSize(0, 0));
}

TEST_F(ModeStripView, APickGoesToTheCallerWhoMovesTheHighlight) {
    const std::vector<EnergyMode> modes{EnergyMode::automatic, EnergyMode::lowPower, EnergyMode::highPower};
    auto* strip = add(modes, EnergyMode::automatic, false);
    show();
    EXPECT_EQ(strip->labels(), (QStringList{"Auto", "Low", "High"}));
    EXPECT_EQ(strip->accessibleName(), "Energy mode");
    EXPECT_EQ(strip->size(), strip->sizeHint());  // never stretched
    // `segmentRect` is in the strip's own coordinates, as `mouseClick` expects, so the centre of
    // segment 2 lands on "High".
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(2).center().toPoint());
    EXPECT_EQ(picked, (std::vector<EnergyMode>{EnergyMode::highPower}));
    EXPECT_EQ(strip->selected(), 0);  // until the caller passes the new mode back
    strip->setSelected(ModeStrip::indexOf(modes, EnergyMode::highPower));
    EXPECT_EQ(strip->accessibleValue(), "High");
    strip->setFocus();
    // The key steps from the highlight set above, index 2, to index 1. Like a click it reports the
    // mode through the callback.
    QTest::keyClick(strip, Qt::Key_Left);
    EXPECT_EQ(picked.back(), EnergyMode::lowPower);
}

TEST_F(ModeStripView, WhileBusyItIsDimmedAndTakesNoInput) {
    const std::vector<EnergyMode> modes{EnergyMode::automatic, EnergyMode::lowPower};
    auto* strip = add(modes, EnergyMode::automatic, true);
    show();
    EXPECT_FALSE(strip->isEnabled());
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(1).center().toPoint());
    EXPECT_TRUE(picked.empty());
    // The track at half strength over the ground.
    const ViewEnvironment environment = KitEnvironment::of(strip);
    const QColor ground = window->palette().color(QPalette::Window);
    const QColor track = toQColor(environment.color(tokens::surfaceFill));
    // Three pixels from the right edge lies in the last segment, which is not selected, so this
    // pixel shows the track and not the highlight.
    const QColor drawn(strip->grab().toImage().pixel(strip->width() - 3, 10));
    EXPECT_NEAR(drawn.red(), (ground.red() + track.red()) / 2.0, 2);
    // Ending the busy state makes the strip usable again. `picked` then holds one entry, which
    // shows that the earlier click was dropped and not kept for later.
    strip->setBusy(false);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->segmentRect(1).center().toPoint());
    EXPECT_EQ(picked, (std::vector<EnergyMode>{EnergyMode::lowPower}));
}

}  // namespace
}  // namespace metersTest
}  // namespace vantry
