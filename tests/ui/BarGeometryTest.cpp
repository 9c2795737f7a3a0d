#include "ui/BarGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace vantry {
namespace barGeometryTest {
namespace {

using Style = CapacitySegment::Style;

CapacitySegment segment(std::string id, double weight, Style style = Style::solid, std::string label = "",
                        std::string value = "") {
    CapacitySegment made;
    made.id = std::move(id);
    made.label = std::move(label);
    made.weight = weight;
    made.value = std::move(value);
    made.style = style;
    return made;
}

double sum(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

TEST(CapacityGeometry, TotalUsableWidthFloorsRadiusTrackAndRow) {
    EXPECT_DOUBLE_EQ(BarGeometry::totalWeight({}), 0.0001);
    EXPECT_DOUBLE_EQ(BarGeometry::totalWeight({segment("a", 0), segment("b", -3)}), 0.0001);
    EXPECT_DOUBLE_EQ(BarGeometry::totalWeight({segment("a", 2), segment("b", -3), segment("c", 1)}), 3);

    const BarGeometry::CapacitySettings spaced{.height = 20, .gap = 3, .minimumSegment = 2, .inset = 4};
    EXPECT_DOUBLE_EQ(BarGeometry::usableWidth(200, spaced, 3), 200 - 8 - 6);
    EXPECT_DOUBLE_EQ(BarGeometry::usableWidth(200, spaced, 0), 192);  // no gaps without segments
    EXPECT_DOUBLE_EQ(BarGeometry::usableWidth(10, spaced, 3), 1);     // never below 1

    EXPECT_EQ(BarGeometry::segmentFloor(Style::proposed, 2), 7);
    EXPECT_EQ(BarGeometry::segmentFloor(Style::proposed, 7), 7);
    EXPECT_EQ(BarGeometry::segmentFloor(Style::proposed, 10), 10);
    EXPECT_EQ(BarGeometry::segmentFloor(Style::solid, 2), 2);
    EXPECT_EQ(BarGeometry::segmentFloor(Style::settled, 3), 3);

    EXPECT_EQ(BarGeometry::segmentRadius({.gap = 0, .inset = 0}), 0);
    EXPECT_EQ(BarGeometry::segmentRadius({.gap = 3, .inset = 0}), 7);
    EXPECT_EQ(BarGeometry::segmentRadius({.gap = 0, .inset = 1}), 7);

    EXPECT_TRUE(BarGeometry::drawsTrack(std::nullopt, 0));
    EXPECT_FALSE(BarGeometry::drawsTrack(std::nullopt, 3));
    EXPECT_TRUE(BarGeometry::drawsTrack(true, 3));
    EXPECT_FALSE(BarGeometry::drawsTrack(false, 0));

    EXPECT_EQ(BarGeometry::rowHeight({.height = 20, .inset = 4}), 12);
    EXPECT_EQ(BarGeometry::rowHeight({.height = 6, .inset = 4}), 0);  // less than both insets: no row
}

TEST(CapacityGeometry, WidthsShareTheUsableWidthAndHonourFloors) {
    const BarGeometry::CapacitySettings flush{.height = 10, .gap = 0, .minimumSegment = 2, .inset = 0};
    const BarGeometry::CapacitySettings wideFloor{.height = 10, .gap = 0, .minimumSegment = 10, .inset = 0};
    const BarGeometry::CapacitySettings spaced{.height = 10, .gap = 3, .minimumSegment = 2, .inset = 2};
    const struct {
        const char* name;
        std::vector<CapacitySegment> segments;
        double offered;
        BarGeometry::CapacitySettings settings;
        std::vector<double> widths;
    } cases[] = {
        {"empty", {}, 200, flush, {}},
        {"all zero", {segment("a", 0), segment("b", 0)}, 200, flush, {0, 0}},
        {"one fills the usable width", {segment("a", 0.3)}, 200, flush, {200}},
        {"in proportion", {segment("a", 3), segment("b", 1)}, 200, flush, {150, 50}},
        {"negative is 0 wide", {segment("a", -1), segment("b", 1)}, 200, flush, {0, 200}},
        {"gaps and insets leave the usable width", {segment("a", 1), segment("b", 1)}, 200, spaced, {96.5, 96.5}},
        {"tiny proposed at 7", {segment("a", 1000), segment("p", 1e-9, Style::proposed)}, 1000, flush, {993, 7}},
        {"tiny proposed at 10", {segment("a", 1000), segment("p", 1e-9, Style::proposed)}, 1000, wideFloor, {990, 10}},
        {"tiny solid at 2", {segment("a", 1000), segment("s", 1e-9)}, 1000, flush, {998, 2}},
        {"tiny solid at 10", {segment("a", 1000), segment("s", 1e-9)}, 1000, wideFloor, {990, 10}},
        {"too narrow: the share of 1 or the floor", {segment("a", 1), segment("b", 1)}, 3, spaced, {2, 2}},
    };
    for (const auto& c : cases) {
        const auto widths = BarGeometry::capacityWidths(c.segments, c.offered, c.settings);
        ASSERT_EQ(widths.size(), c.widths.size()) << c.name;
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-6) << c.name << " " << i;
    }
}

// The floors would push the row past its end: the segments above their
// floors give way so every segment stays in sight.
TEST(CapacityGeometry, FloorsThatOverflowShrinkTheFreeSegmentsUntilTheRowFits) {
    const BarGeometry::CapacitySettings flush{.height = 10, .gap = 0, .minimumSegment = 2, .inset = 0};
    const std::vector<CapacitySegment> segments{segment("a", 3), segment("b", 1),
                                                segment("p", 0.0001, Style::proposed)};
    const auto widths = BarGeometry::capacityWidths(segments, 200, flush);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_NEAR(sum(widths), 200, 1e-9);
    EXPECT_DOUBLE_EQ(widths[2], 7);
    EXPECT_NEAR(widths[0] / widths[1], 3, 1e-9);  // the free ones keep their proportion
    EXPECT_NEAR(widths[0], 193 * 0.75, 1e-3);

    // A segment that the shrinking would push under its floor is held there too.
    const BarGeometry::CapacitySettings floor6{.height = 10, .gap = 0, .minimumSegment = 6, .inset = 0};
    const auto held = BarGeometry::capacityWidths(
        {segment("a", 90), segment("b", 6.5), segment("c", 0.001), segment("d", 0.001)}, 100, floor6);
    EXPECT_NEAR(sum(held), 100, 1e-9);
    EXPECT_DOUBLE_EQ(held[1], 6);
    EXPECT_DOUBLE_EQ(held[2], 6);
    EXPECT_DOUBLE_EQ(held[3], 6);
    EXPECT_NEAR(held[0], 82, 1e-9);
    for (double width : held) EXPECT_GE(width, 6);

    // Only floors that alone exceed the width run past it.
    const auto crowded = BarGeometry::capacityWidths(
        {segment("p", 1, Style::proposed), segment("q", 1, Style::proposed), segment("r", 1, Style::proposed)}, 12,
        flush);
    EXPECT_EQ(crowded, (std::vector<double>{7, 7, 7}));
}

TEST(CapacityGeometry, WeightsThatAreNotNumbersCountAsZero) {
    const BarGeometry::CapacitySettings flush{.height = 10, .gap = 0, .minimumSegment = 2, .inset = 0};
    const auto widths =
        BarGeometry::capacityWidths({segment("nan", std::numeric_limits<double>::quiet_NaN()),
                                     segment("inf", std::numeric_limits<double>::infinity()), segment("a", 1)},
                                    100, flush);
    EXPECT_EQ(widths, (std::vector<double>{0, 0, 100}));
}

TEST(CapacitySegmentTexts, TooltipAndSummary) {
    EXPECT_EQ(segment("a", 1, Style::solid, "Apps", "12 GB").tooltip(), "Apps \u00B7 12 GB");
    EXPECT_EQ(CapacitySegment::summary({}), "");
    EXPECT_EQ(CapacitySegment::summary({segment("a", 0, Style::solid, "Apps", "0 GB")}), "");
    EXPECT_EQ(CapacitySegment::summary({segment("a", 2, Style::solid, "Apps", "12 GB"),
                                        segment("b", -1, Style::solid, "Gone", "x"),
                                        segment("c", 1, Style::proposed, "Caches", "3 GB")}),
              "Apps 12 GB, Caches 3 GB");
}

TEST(CompositionGeometry, WidthsAreSharesOfTheSpaceBetweenGaps) {
    const struct {
        std::vector<double> shares;
        double total;
        double gap;
        std::vector<double> widths;
    } cases[] = {
        {{}, 100, 1, {}},
        {{5}, 100, 1, {100}},
        {{1, 3}, 101, 1, {25, 75}},
        {{0, -2, 0}, 100, 2, {0, 0, 0}},
        {{1, 1, 1}, 1, 2, {0, 0, 0}},  // the gaps take more than the width
        {{-1, 1}, 50, 0, {0, 50}},
    };
    for (const auto& c : cases) EXPECT_EQ(BarGeometry::compositionWidths(c.shares, c.total, c.gap), c.widths);
}

}  // namespace
}  // namespace barGeometryTest
}  // namespace vantry
