/*
 * Checks the sparkline in three layers: the timeline that stores and eases readings, the monotone
 * curve through its points, and the widget that joins them. The timeline takes the time as an
 * argument, so its cases run without an event loop and compare against exact numbers. A series is
 * seeded first and readings are then ingested one by one, each easing from the one before. The
 * widget cases inject a clock that moves only when a test advances it, and they need an
 * application and an exposed window.
 */
#include "KitTesting.h"

#include "support/TestEnvironment.h"
#include "ui/SmoothSparklineTimeline.h"
#include "ui/views/KitColor.h"
#include "ui/views/SmoothSparkline.h"

#include <QPainterPath>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace vantry {
namespace smoothSparklineTest {
namespace {

using Timeline = SmoothSparklineTimeline;
using test::kNaN;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Fills in parameters by position, so the order here must match the members of
// `Timeline::Parameters`. By default there is no fixed scale top and no window, and a case passes
// only what it is about.
Timeline::Parameters params(std::optional<double> maxValue = std::nullopt, std::optional<double> window = std::nullopt,
                            double tau = 0.3, double fps = 30, double settleAfter = 1) {
    return {maxValue, window, tau, fps, settleAfter};
}

TEST(SparklineTimeline, SeedsTheSeriesOneIntervalApartAtRest) {
    Timeline timeline(params());
    // Seeded times count back from the given time in steps of the interval, which starts at 1:
    // three readings at 100 get 98, 99 and 100. Each sample holds its time, the value and the
    // value it eases from, then the same pair for the secondary series.
    timeline.seed({1, 2, 3}, std::vector<double>{4, 5}, 100);
    ASSERT_EQ(timeline.samples().size(), 3u);
    EXPECT_EQ(timeline.samples()[0], (Timeline::Sample{98, 1, 1, 0, 0}));  // a secondary of another length is zeros
    EXPECT_EQ(timeline.samples()[2], (Timeline::Sample{100, 3, 3, 0, 0}));
    EXPECT_TRUE(timeline.settled());
    EXPECT_EQ(timeline.lastT(), 100);

    // The second reading falls out for its primary value and the third for its secondary. The one
    // left keeps the time 98 of its place in the series, so dropping neighbours does not shift it.
    timeline.seed({1, kNaN, 3}, std::vector<double>{1, 1, kInf}, 100);
    ASSERT_EQ(timeline.samples().size(), 1u);  // readings that are not finite are left out
    EXPECT_EQ(timeline.samples()[0].t, 98);
    // Seeding replaces whatever was there, so an empty series clears the timeline.
    timeline.seed({}, std::nullopt, 100);
    EXPECT_TRUE(timeline.samples().empty());
}

TEST(SparklineTimeline, TakesInTheNewestReadingEasingFromThePreviousOne) {
    Timeline timeline(params());
    timeline.seed({1, 2}, std::vector<double>{7, 8}, 10);
    // Refused input is an empty series, a newest value that is not finite, or a newest secondary
    // that is not finite. The data stamp stays at 0, so callers can rely on it to count accepted
    // readings only.
    EXPECT_FALSE(timeline.ingest({}, std::nullopt, 11));
    EXPECT_FALSE(timeline.ingest({1, kNaN}, std::nullopt, 11));
    EXPECT_FALSE(timeline.ingest({1, 2}, std::vector<double>{kInf}, 11));
    EXPECT_EQ(timeline.dataStamp(), 0);

    // Only the last element of each series is taken, so the secondary may be shorter than the
    // primary. The new sample eases from the stored values: 6 from 2, and 9 from 8.
    ASSERT_TRUE(timeline.ingest({1, 2, 6}, std::vector<double>{9}, 12));
    EXPECT_EQ(timeline.samples().back(), (Timeline::Sample{12, 6, 2, 9, 8}));
    EXPECT_EQ(timeline.headFrom(), 10);  // the settled edge stood at the last arrival
    EXPECT_FALSE(timeline.settled());
    EXPECT_EQ(timeline.dataStamp(), 1);
    ASSERT_TRUE(timeline.ingest({4}, std::nullopt, 12.5));
    // A missing secondary counts as 0 and still eases from the last one, here 9.
    EXPECT_EQ(timeline.samples().back(), (Timeline::Sample{12.5, 4, 6, 0, 9}));

    // While moving, the edge continues from where it was.
    EXPECT_NEAR(timeline.headFrom(), 12 - (12 - 10) * std::exp(-0.5 / 0.3), 1e-12);
    EXPECT_EQ(timeline.headTime(12.5, false), timeline.headFrom());
    // Value and edge share one decay: what remains after time dt is exp(-dt / tau). At 12.8, 0.3
    // after the arrival and with tau 0.3, about 37 % of the way is left, so a value going from 6
    // to 4 stands near 4.74.
    EXPECT_NEAR(timeline.headTime(12.8, false), 12.5 - (12.5 - timeline.headFrom()) * std::exp(-1), 1e-12);
    EXPECT_EQ(timeline.headTime(12.8, true), 12.5);
    EXPECT_NEAR(timeline.eased(4, 6, 12.5, 12.8, false), 4 + 2 * std::exp(-1), 1e-12);
    EXPECT_EQ(timeline.eased(4, 6, 12.5, 12.8, true), 4);
}

// The interval moves a fifth of the way toward each accepted gap: 1 + 0.2 × (0.5 − 1) = 0.9 and 1
// + 0.2 × (2 − 1) = 1.2. Gaps of 0.1 and less, or 5 and more, leave it alone in these cases, so a
// burst or a long pause does not distort the spacing.
TEST(SparklineTimeline, SmoothsTheIntervalOnlyForPlausibleGaps) {
    const struct {
        double gap;
        double interval;
    } cases[] = {{0.05, 1.0}, {0.1, 1.0}, {0.5, 0.9}, {2, 1.2}, {5, 1.0}, {6, 1.0}};
    for (const auto& c : cases) {
        Timeline timeline(params());
        timeline.seed({1}, std::nullopt, 100);
        timeline.ingest({1, 2}, std::nullopt, 100 + c.gap);
        EXPECT_NEAR(timeline.interval(), c.interval, 1e-12) << c.gap;
    }
    Timeline steady(params());
    steady.seed({1}, std::nullopt, 100);
    steady.ingest({1, 2}, std::nullopt, 102);
    steady.ingest({1, 2}, std::nullopt, 104);
    // The second gap of 2 starts from the smoothed 1.2: 1.2 + 0.2 × 0.8 = 1.36.
    EXPECT_NEAR(steady.interval(), 1.36, 1e-12);
}

TEST(SparklineTimeline, TrimsToTheSpanAndThinsLongTimelines) {
    Timeline trimmed(params(std::nullopt, 10.0));
    // The twenty seeds run from 81 to 100, so those from 81 to 88 are dropped and the one exactly
    // on the cutoff stays.
    trimmed.seed(std::vector<double>(20, 1.0), std::nullopt, 100);
    trimmed.ingest({1, 2}, std::nullopt, 101);
    // Cutoff 101 − 10 − 2 × 1 = 89.
    EXPECT_EQ(trimmed.samples().front().t, 89);

    // Up to 1200 samples are kept whole; beyond that every third one stays. From 1201 samples,
    // indices 0, 3, … 1200 give 401. From 1202 the same 401 remain and the newest, at index 1201,
    // is kept as well, which makes 402.
    const struct {
        std::size_t seeded;
        std::size_t kept;
    } cases[] = {{1199, 1200}, {1200, 401}, {1201, 402}};
    for (const auto& c : cases) {
        // The huge window keeps trimming out of the way, so only thinning can lower the count.
        Timeline timeline(params(std::nullopt, 1e9));
        timeline.seed(std::vector<double>(c.seeded, 1.0), std::nullopt, 5000);
        timeline.ingest({2}, std::nullopt, 5001);
        ASSERT_EQ(timeline.samples().size(), c.kept) << c.seeded;
        EXPECT_EQ(timeline.samples().back().t, 5001) << c.seeded;
        if (c.kept < c.seeded) {
            EXPECT_EQ(timeline.samples()[1].t, timeline.samples()[0].t + 3);
        }
    }
}

TEST(SparklineTimeline, PointsUseTheScaleTopAndTheSpan) {
    Timeline zeros(params());
    zeros.seed({0, 0, 0}, std::nullopt, 10);
    // A series of zeros would give a scale top of 0 and then 0 / 0, so the top has a floor of
    // 0.0001.
    EXPECT_EQ(zeros.scaleTop(10, true), 0.0001);
    for (const auto& point : zeros.points(false, 100, 50, 10, true, 3)) EXPECT_EQ(point.y, 49);

    Timeline capped(params(10.0));
    // Heights keep one pixel free at both ends: y = 49 − 48 × value / top, with the value held
    // between 0 and the top. For 5 out of 10 that is 49 − 24 = 25.
    capped.seed({-3, 5, 40}, std::nullopt, 10);
    const auto points = capped.points(false, 100, 50, 10, true, 3);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], (Timeline::Point{0, 49}));    // negative: on the bottom line
    EXPECT_EQ(points[1], (Timeline::Point{50, 25}));
    EXPECT_EQ(points[2], (Timeline::Point{100, 1}));   // above the top: on the top line

    Timeline one(params());
    one.seed({1}, std::nullopt, 10);
    // One reading makes no line, so there are no points at all.
    EXPECT_TRUE(one.points(false, 100, 50, 10, true, 1).empty());
    // The span is the count less one, times the interval, and never below 1 in these cases, so a
    // single point cannot make it zero.
    EXPECT_EQ(one.span(1), 1);
    EXPECT_EQ(one.span(2), 1);
    EXPECT_EQ(one.span(5), 4);
}

TEST(SparklineTimeline, GuardsParametersThatWouldBreakTheScaleOrTheClock) {
    for (std::optional<double> top : {std::optional<double>(0.0), std::optional<double>(-4.0), std::optional<double>(kNaN),
                                      std::optional<double>(kInf)}) {
        Timeline timeline(params(top));
        timeline.seed({2, 4}, std::nullopt, 10);
        EXPECT_EQ(timeline.scaleTop(10, true), 4);  // automatic
    }
    for (double tau : {0.0, -1.0, kNaN}) {
        Timeline timeline(params(std::nullopt, std::nullopt, tau));
        timeline.seed({2, 4}, std::nullopt, 10);
        // The reading eases from 4 to 8, and at the moment of arrival an ordinary tau would still
        // give 4. With an unusable tau the value is 8 straight away.
        timeline.ingest({8}, std::nullopt, 11);
        EXPECT_EQ(timeline.eased(8, 4, 11, 11, false), 8);  // no easing, no 0/0
        EXPECT_EQ(timeline.headTime(11, false), 11);
        for (const auto& point : timeline.points(false, 100, 50, 11, false, 3)) {
            EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
        }
    }
    // Rates below one frame per second, and those that are not numbers, are treated as 1, which
    // keeps the interval finite and positive.
    const struct {
        double fps;
        double interval;
    } rates[] = {{30, 1.0 / 30}, {0, 1}, {-5, 1}, {kNaN, 1}, {0.5, 1}};
    for (const auto& c : rates) EXPECT_EQ(Timeline(params(std::nullopt, std::nullopt, 0.3, c.fps)).frameInterval(), c.interval);
    Timeline badWindow(params(std::nullopt, -10.0));
    badWindow.seed({1, 2, 3}, std::nullopt, 10);
    badWindow.ingest({1, 2, 3, 4}, std::nullopt, 11);
    // Used as it stands, a window of −10 would put the cutoff at 11 + 10 − 2 = 19 and drop every
    // sample.
    EXPECT_EQ(badWindow.samples().size(), 4u);  // a window that is not positive is no window
}

TEST(MonotonePath, FollowsTheTangentsOfFritschAndCarlson) {
    EXPECT_TRUE(monotonePath({}).empty());
    EXPECT_TRUE(monotonePath({{1, 1}}).empty());
    const Outline flatEnd = monotonePath({{0, 0}, {1, 1}, {2, 1}});
    // Three points give three elements: the start and one curve for each of the two segments. A
    // curve holds two control points and its end.
    ASSERT_EQ(flatEnd.elements.size(), 3u);
    auto expectPoints = [](const Outline::Element& element, std::array<Outline::Point, 3> want) {
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(element.points[i].x, want[i].x, 1e-12) << i;
            EXPECT_NEAR(element.points[i].y, want[i].y, 1e-12) << i;
        }
    };
    // The controls sit a third of the way in from each end, along the tangents. The slope is 1 at
    // the start and 0 in the middle, where the line turns flat, hence (1/3, 1/3) and (2/3, 1).
    expectPoints(flatEnd.elements[1], {{{1.0 / 3, 1.0 / 3}, {2.0 / 3, 1}, {1, 1}}});
    expectPoints(flatEnd.elements[2], {{{4.0 / 3, 1}, {5.0 / 3, 1}, {2, 1}}});

    // A steep step after a gentle one: the tangents are cut so the first
    // segment never overshoots its ends.
    const Outline steep = monotonePath({{0, 0}, {1, 0.1}, {2, 10}});
    const auto& first = steep.elements[1].points;
    for (const auto& control : {first[0], first[1]}) {
        EXPECT_GE(control.y, 0);
        EXPECT_LE(control.y, 0.1);
    }
    // Two points at the same x give a flat slope instead of a division by zero.
    const Outline stacked = monotonePath({{1, 0}, {1, 5}});
    EXPECT_TRUE(std::isfinite(stacked.elements[1].points[0].y));
}

// Gives every chart a fixed size and a clock that the test moves by hand.
class Sparkline : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    std::unique_ptr<SmoothSparkline> make(SmoothSparkline::Style style, Timeline::Parameters parameters,
                                          std::vector<double> values) {
        auto chart = std::make_unique<SmoothSparkline>(std::move(values), std::nullopt, style, parameters);
        // The clock reads `now` through the fixture, so a chart must not outlive the test that
        // made it. The charts are locals of the test bodies, which ensures this.
        chart->setClock([this] { return now; });
        chart->resize(200, 60);
        return chart;
    }

    double now = 1000;
};

TEST_F(Sparkline, AnimatesOnlyWhileSeenAndSettlesAfterTheLastReading) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    // The settling time of 0.05 keeps the wait for the end of the animation short.
    auto chart = make({}, params(std::nullopt, std::nullopt, 0.3, 30, 0.05), {1, 2, 3});
    chart->setSeries({1, 2, 3, 4});  // not shown yet: kept for seeding
    EXPECT_EQ(chart->timeline().dataStamp(), 0);
    chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
    EXPECT_EQ(chart->timeline().samples().size(), 4u);
    EXPECT_FALSE(chart->isAnimating());

    now += 1;
    chart->setSeries({1, 2, 3, 4, 9});
    EXPECT_TRUE(chart->isAnimating());
    // The injected clock stands still during this wait, so settling must not depend on it moving
    // on.
    QTRY_VERIFY(chart->timeline().settled());
    EXPECT_FALSE(chart->isAnimating());

    chart->hide();
    now += 1;
    // A hidden chart still takes the reading in, so its data is current when it is shown again,
    // but it starts no animation.
    chart->setSeries({1, 2, 3, 4, 9, 2});
    EXPECT_FALSE(chart->isAnimating());
    EXPECT_EQ(chart->timeline().samples().back().a, 2);
}

TEST_F(Sparkline, ReduceMotionDrawsEveryReadingAtOnce) {
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true});
    auto chart = make({}, params(), {1, 2, 3});
    chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
    now += 1;
    chart->setSeries({1, 2, 3, 9});
    EXPECT_FALSE(chart->isAnimating());
    // The frame drawn now shows the new reading at its value, at the edge.
    const QPainterPath line = chart->curve(false, now, true);
    // The automatic scale top is the new reading, 9, so its height is 59 − 58 × 9 / 9 = 1, and its
    // x is the full width of 200.
    EXPECT_EQ(line.currentPosition(), QPointF(200, 1));
}

TEST_F(Sparkline, TheHaloGivesWayToReduceTransparency) {
    const test::ScopedAppOverrides still(EnvironmentOverrides{.reduceMotion = true, .reduceTransparency = false});
    SmoothSparkline::Style style{Color(Rgba::hex(0xFF0000)), Color(Rgba::hex(0x0000FF)), false, true};
    auto chart = make(style, params(10.0), {5, 5, 5});
    chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
    // The line lies at y = 59 − 58 × 0.5 = 30; the halo reaches 4 pixels off it.
    const QColor ground = QColor(chart->grab().toImage().pixel(100, 5));
    EXPECT_EQ(QColor(chart->grab().toImage().pixel(100, 30)).red(), 255);
    EXPECT_NE(QColor(chart->grab().toImage().pixel(100, 26)), ground);
    const test::ScopedAppOverrides clear(EnvironmentOverrides{.reduceMotion = true, .reduceTransparency = true});
    // The second override comes on top of the first while the chart stays the same, so the next
    // grab alone has to pick up the change. The row at 26 falls back to the ground while the line
    // itself remains.
    EXPECT_EQ(QColor(chart->grab().toImage().pixel(100, 26)), ground);
    EXPECT_EQ(QColor(chart->grab().toImage().pixel(100, 30)).red(), 255);
}

}  // namespace
}  // namespace smoothSparklineTest
}  // namespace vantry
