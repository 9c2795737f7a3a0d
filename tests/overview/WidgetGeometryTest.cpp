#include "overview/StackLayout.h"
#include "overview/WidgetBonesLayout.h"
#include "overview/WidgetInstrumentGeometry.h"
#include "overview/WidgetMonthGridLayout.h"
#include "overview/WidgetSegmentsLayout.h"
#include "overview/WidgetTraceCurve.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>

namespace vantry {
namespace widgetGeometryTest {
namespace {

using test::kNaN;

// --- segments

std::vector<std::string> idsFor(std::size_t count) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < count; ++i) ids.push_back("part" + std::to_string(i));
    return ids;
}

// The row of segments (and tail) with its gaps ends inside the track.
double rowLength(const WidgetSegmentsLayout& layout) {
    const std::size_t children = layout.widths.size() + (layout.remainder > 0 ? 1 : 0);
    double total = std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0) + layout.remainder;
    if (children > 1) total += WidgetSegmentsLayout::kGap * static_cast<double>(children - 1);
    return total;
}

TEST(WidgetSegmentsLayoutTest, SharesDivideTheInsideLessTheGaps) {
    // 310 wide: 300 inside the padding, 8 of it for two gaps.
    const auto layout = WidgetSegmentsLayout::of(idsFor(3), {0.5, 0.3, 0.2}, 0, std::nullopt, 310);
    ASSERT_EQ(layout.widths.size(), 3u);
    EXPECT_NEAR(layout.widths[0], 146, 1e-9);
    EXPECT_NEAR(layout.widths[1], 87.6, 1e-9);
    EXPECT_NEAR(layout.widths[2], 58.4, 1e-9);
    EXPECT_NEAR(rowLength(layout), 300, 1e-9);
    // Shares need not add up to 1: 2 and 2 draw as 0.5 and 0.5.
    EXPECT_EQ(WidgetSegmentsLayout::of(idsFor(2), {2, 2}, 0, std::nullopt, 200).widths,
              WidgetSegmentsLayout::of(idsFor(2), {0.5, 0.5}, 0, std::nullopt, 200).widths);
}

TEST(WidgetSegmentsLayoutTest, OneToFivePartsKeepTheirMinimumAndStayInsideTheTrack) {
    struct Case {
        std::vector<double> shares;
        double remainder;
        double width;
    } cases[] = {
        {{1}, 0, 120},
        {{0.98, 0.01}, 0, 120},
        {{0.9, 0.04, 0.03}, 0.03, 150},
        {{0.7, 0.1, 0.1, 0.05}, 0, 90},
        {{0.6, 0.1, 0.1, 0.05, 0.01}, 0.14, 120},
        {{0.2, 0.2, 0.2, 0.2, 0.2}, 0, 80},
        {{0, -1, kNaN}, 0, 200},
    };
    for (const auto& c : cases) {
        const auto layout = WidgetSegmentsLayout::of(idsFor(c.shares.size()), c.shares, c.remainder, std::nullopt,
                                                     c.width);
        ASSERT_EQ(layout.widths.size(), c.shares.size());
        for (double width : layout.widths) EXPECT_GE(width, WidgetSegmentsLayout::kMinimum - 1e-9) << c.width;
        EXPECT_LE(rowLength(layout), c.width - 2 * WidgetSegmentsLayout::kPadding + 1e-9) << c.width;
    }
    // The minimums are paid for by the largest segment alone.
    const auto paid = WidgetSegmentsLayout::of(idsFor(3), {0.9, 0.05, 0.05}, 0, std::nullopt, 118);
    EXPECT_DOUBLE_EQ(paid.widths[1], 10);
    EXPECT_DOUBLE_EQ(paid.widths[2], 10);
    EXPECT_NEAR(paid.widths[0], 100 - 20, 1e-9);
}

TEST(WidgetSegmentsLayoutTest, TheHoveredSegmentTakesMostOfTheBar) {
    auto ids = idsFor(3);
    const auto third = WidgetSegmentsLayout::of(ids, {0.5, 0.3, 0.2}, 0, std::string("part2"), 310);
    // Weights 0.5, 0.3 and 1.7 of 2.5.
    EXPECT_NEAR(third.widths[0], 292 * 0.5 / 2.5, 1e-9);
    EXPECT_NEAR(third.widths[2], 292 * 1.7 / 2.5, 1e-9);
    // A part of no share hovered still widens; an id of no part widens nothing.
    const auto zero = WidgetSegmentsLayout::of(ids, {0.5, 0.5, 0}, 0, std::string("part2"), 310);
    EXPECT_NEAR(zero.widths[2], 292 * 1.7 / 2.7, 1e-9);
    EXPECT_EQ(WidgetSegmentsLayout::of(ids, {0.5, 0.3, 0.2}, 0, std::string("other"), 310).widths,
              WidgetSegmentsLayout::of(ids, {0.5, 0.3, 0.2}, 0, std::nullopt, 310).widths);
    // All shares at nothing: every segment at the minimum until one is hovered.
    const auto none = WidgetSegmentsLayout::of(ids, {0, 0, 0}, 0, std::nullopt, 310);
    EXPECT_EQ(none.widths, (std::vector<double>{10, 10, 10}));
    const auto pointed = WidgetSegmentsLayout::of(ids, {0, 0, 0}, 0, std::string("part0"), 310);
    EXPECT_NEAR(pointed.widths[0], 292 - 20, 1e-9);
}

TEST(WidgetSegmentsLayoutTest, TheRemainderIsAnEmptyTail) {
    const auto tail = WidgetSegmentsLayout::of(idsFor(1), {0.25}, 0.75, std::nullopt, 110);
    EXPECT_NEAR(tail.widths[0], 96 * 0.25, 1e-9);
    EXPECT_NEAR(tail.remainder, 96 * 0.75, 1e-9);
    const auto alone = WidgetSegmentsLayout::of({}, {}, 0.4, std::nullopt, 110);
    EXPECT_TRUE(alone.widths.empty());
    EXPECT_NEAR(alone.remainder, 100, 1e-9);
    EXPECT_EQ(WidgetSegmentsLayout::of({}, {}, -1, std::nullopt, 110).remainder, 0);
}

// --- fractions and bars

TEST(WidgetInstrumentGeometryTest, FractionsClampAndNothingDrawsGarbage) {
    namespace G = WidgetInstrumentGeometry;
    struct Case {
        double fraction, clamped;
    } cases[] = {{-0.5, 0}, {0, 0}, {0.25, 0.25}, {1, 1}, {7, 1}, {kNaN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(clampedFraction(c.fraction), c.clamped) << c.fraction;
        EXPECT_DOUBLE_EQ(G::dialFill(c.fraction), 0.78 * c.clamped) << c.fraction;
        EXPECT_DOUBLE_EQ(G::railFillWidth(200, c.fraction), 200 * c.clamped) << c.fraction;
    }
    // The gauge's fill never narrows below 30, even on a gauge narrower than 40.
    EXPECT_EQ(G::gaugeFillWidth(300, 0), 30);
    EXPECT_EQ(G::gaugeFillWidth(300, 2), 290);
    EXPECT_EQ(G::gaugeFillWidth(20, 1), 30);
    // The rail's knob centres on the fill's end, but never starts before the rail.
    EXPECT_EQ(G::railKnobLeft(200, 0.5), 95);
    EXPECT_EQ(G::railKnobLeft(200, 0.01), 0);
    // A ring's line stays 1 inside its square.
    EXPECT_EQ(G::arcDiameter(54, 6), 46);
}

// --- trace

TEST(WidgetTraceCurveTest, SamplesSpreadOverTheWidthAndAreMetLevel) {
    EXPECT_TRUE(WidgetTraceCurve::of({}, 300, 124).empty());
    EXPECT_TRUE(WidgetTraceCurve::of({0.5}, 300, 124).empty());

    const auto two = WidgetTraceCurve::of({0, 1}, 300, 100);
    EXPECT_EQ(two.start, (WidgetTraceCurve::Point{0, 100}));
    ASSERT_EQ(two.segments.size(), 1u);
    // One S from the bottom-left to the top-right corner, level at both ends.
    EXPECT_EQ(two.segments[0].control1, (WidgetTraceCurve::Point{150, 100}));
    EXPECT_EQ(two.segments[0].control2, (WidgetTraceCurve::Point{150, 0}));
    EXPECT_EQ(two.segments[0].end, (WidgetTraceCurve::Point{300, 0}));

    const auto clamped = WidgetTraceCurve::of({-1, 2, 0.5, kNaN}, 90, 100);
    const std::vector<double> ys{100, 0, 50, 100};
    EXPECT_EQ(clamped.start.y, ys[0]);
    for (std::size_t i = 0; i < clamped.segments.size(); ++i) {
        EXPECT_EQ(clamped.segments[i].end, (WidgetTraceCurve::Point{30.0 * (i + 1), ys[i + 1]}));
        EXPECT_EQ(clamped.segments[i].control1.y, ys[i]);
    }
}

// --- month grid

TEST(WidgetMonthGridLayoutTest, RowsCellsAndFills) {
    const auto month = WidgetMonthGridLayout::of(31, 7, false);
    EXPECT_EQ(month.rowStarts, (std::vector<std::size_t>{0, 7, 14, 21, 28}));
    EXPECT_EQ(month.cell, 14);
    EXPECT_EQ(month.spacing, 5);
    const auto wide = WidgetMonthGridLayout::of(4, 7, true);
    EXPECT_EQ(wide.rowStarts, (std::vector<std::size_t>{0}));
    EXPECT_EQ(wide.cell, 20);
    EXPECT_EQ(wide.radius, 5);
    EXPECT_TRUE(WidgetMonthGridLayout::of(0, 7, false).rowStarts.empty());
    EXPECT_TRUE(WidgetMonthGridLayout::of(31, 0, false).rowStarts.empty());

    const std::vector<MonthDay> days{MonthDay::beforeRun, MonthDay::inRun, MonthDay::today, MonthDay::ahead};
    using F = WidgetMonthGridLayout::Fill;
    EXPECT_EQ(WidgetMonthGridLayout::fill(days, 0), F::track);
    EXPECT_EQ(WidgetMonthGridLayout::fill(days, 1), F::run);
    EXPECT_EQ(WidgetMonthGridLayout::fill(days, 2), F::accent);
    EXPECT_EQ(WidgetMonthGridLayout::fill(days, 3), F::track);
    EXPECT_EQ(WidgetMonthGridLayout::fill(days, 9), F::track);
}

// --- stacks and skeletons

TEST(StackLayoutTest, SpacersShareTheRoomLeftAndNegativePaddingBleeds) {
    const StackChild children[] = {StackChild::fixed(20), StackChild::spacer(10), StackChild::fixed(30, 5),
                                   StackChild::spacer(0), StackChild::fixed(26, 0, -20)};
    const auto placed = layoutStack(children, 200, 0);
    // 20 + 10 + 35 + 6 = 71 used; 129 shared between the two spacers.
    EXPECT_DOUBLE_EQ(placed[1].length, 10 + 64.5);
    EXPECT_DOUBLE_EQ(placed[2].start, 20 + 74.5 + 5);
    // The band ends 20 past the stack.
    EXPECT_DOUBLE_EQ(placed[4].start + placed[4].length, 220);

    // Too little room: spacers keep their minimum, the stack runs over.
    const auto tight = layoutStack(children, 50, 6);
    EXPECT_DOUBLE_EQ(tight[1].length, 10);
    EXPECT_DOUBLE_EQ(tight[4].start, 20 + 6 + 10 + 6 + 35 + 6 + 0 + 6);
}

TEST(WidgetBonesLayoutTest, BonesKeepTheirSizesAndBandsReachTheCardsEdges) {
    // A tall card's inside: 210 by 440 less 40 both ways.
    for (WidgetArchetype archetype : {WidgetArchetype::split, WidgetArchetype::trace, WidgetArchetype::proposal,
                                      WidgetArchetype::ranking}) {
        const auto layout = WidgetBonesLayout::of(archetype, 170, 400, false);
        const auto& band = layout.bones.back();
        EXPECT_EQ(band.x, -20) << rawValue(archetype);
        EXPECT_EQ(band.width, 210) << rawValue(archetype);
        EXPECT_DOUBLE_EQ(band.y + band.height, 420) << rawValue(archetype);
    }
    // Too tall for a small card, the trace's skeleton runs on under the card's edge.
    const auto cut = WidgetBonesLayout::of(WidgetArchetype::trace, 170, 170, false);
    EXPECT_GT(cut.bones.back().y + cut.bones.back().height, 190);
    // The same archetype in a larger card: fixed bones keep their size.
    const auto small = WidgetBonesLayout::of(WidgetArchetype::ledger, 170, 170, false);
    const auto large = WidgetBonesLayout::of(WidgetArchetype::ledger, 400, 400, true);
    ASSERT_EQ(small.bones.size(), large.bones.size());
    EXPECT_EQ(small.bones[0], large.bones[0]);  // the 58 square picture
    EXPECT_EQ(large.bones[3].x, 400 - 40);      // the corner mark follows the width
}

TEST(WidgetBonesLayoutTest, OnlyTheWidthClassChangesASkeleton) {
    const auto narrowTall = WidgetBonesLayout::of(WidgetArchetype::trace, 170, 400, false);
    const auto wide = WidgetBonesLayout::of(WidgetArchetype::trace, 170, 400, true);
    EXPECT_EQ(narrowTall.bones[1].height, 25);
    EXPECT_EQ(wide.bones[1].height, 29);
    // Sentence and receipt skeletons are one and the same.
    EXPECT_EQ(WidgetBonesLayout::of(WidgetArchetype::sentence, 400, 170, true).bones,
              WidgetBonesLayout::of(WidgetArchetype::receipt, 400, 170, true).bones);
    const auto almanac = WidgetBonesLayout::of(WidgetArchetype::almanac, 400, 170, true);
    EXPECT_EQ(almanac.bones.back().height, 20);
    EXPECT_EQ(almanac.bones.back().radius, 5);
    // The portrait's picture reaches 30 past the inside's trailing edge.
    const auto portrait = WidgetBonesLayout::of(WidgetArchetype::portrait, 400, 170, true);
    const auto& picture = portrait.bones.back();
    EXPECT_EQ(picture.width, 200);
    EXPECT_DOUBLE_EQ(picture.x + picture.width, 430);
    EXPECT_DOUBLE_EQ(picture.y, -15);
    // The dial's disc sits in the middle of the room between label and line.
    const auto dial = WidgetBonesLayout::of(WidgetArchetype::dial, 170, 300, false);
    EXPECT_DOUBLE_EQ(dial.bones[1].x, (170 - 132) / 2.0);
    EXPECT_DOUBLE_EQ(dial.bones[1].y, 15 + (300 - 15 - 22 - 132) / 2.0);
}

}  // namespace
}  // namespace widgetGeometryTest
}  // namespace vantry
