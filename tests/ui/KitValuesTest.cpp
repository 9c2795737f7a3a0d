/*
 * Checks the kit's value rules without creating a widget: which surface look is chosen, how a
 * sparkline is averaged and scaled, how a change is judged and written, and what the about text
 * says. The rules are mostly run as tables of inputs and expected results. The about lines differ
 * in reading a dictionary set through a static call, so their fixture clears it after each test.
 */
#include "ui/ChipTier.h"
#include "platform/MainBundle.h"
#include "ui/AboutLines.h"
#include "ui/AreaSeries.h"
#include "ui/BarSparklineGeometry.h"
#include "ui/DeltaChange.h"
#include "ui/GlassLooks.h"
#include "ui/services/ChipTierWord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace kitValuesTest {
namespace {

using Look = GlassLooks::Look;

// Reduced transparency wins over everything and gives solid. Otherwise system 26 has glass, which
// a card takes only in the liquid style; on 15 the floating look falls back to material, while
// card and capsule turn solid. The host's own version gives the same looks as 15.
TEST(GlassLooks, GlassOnlyWhereTheSystemHasItAndTransparencyIsAllowed) {
    const struct {
        CardStyle style;
        bool reduceTransparency;
        int osMajor;
        Look card, floating, capsule;
    } cases[] = {
        {CardStyle::liquid, false, 26, Look::glass, Look::glass, Look::glass},
        {CardStyle::flat, false, 26, Look::solid, Look::glass, Look::glass},  // pills and panels ignore the card style
        {CardStyle::liquid, true, 26, Look::solid, Look::solid, Look::solid},
        {CardStyle::liquid, false, 15, Look::solid, Look::material, Look::solid},
        {CardStyle::flat, true, 15, Look::solid, Look::solid, Look::solid},
        {CardStyle::liquid, false, GlassLooks::kHostSystemMajor, Look::solid, Look::material, Look::solid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "os " << c.osMajor << " rt " << c.reduceTransparency);
        EXPECT_EQ(GlassLooks::card(c.style, c.reduceTransparency, c.osMajor), c.card);
        EXPECT_EQ(GlassLooks::floating(c.reduceTransparency, c.osMajor), c.floating);
        EXPECT_EQ(GlassLooks::capsule(c.reduceTransparency, c.osMajor), c.capsule);
    }
    // Here glass is never chosen.
    EXPECT_FALSE(GlassLooks::systemHasGlass(GlassLooks::kHostSystemMajor));
}

// The expected means fit buckets that run from floor(i * n / bars) up to, but not including,
// floor((i + 1) * n / bars). For 20 values in 18 bars, bucket 8 starts at floor(8.89) = 8 and ends
// before 10, so its mean is (8 + 9) / 2 = 8.5. Fewer values than bars come back unpadded, yet an
// empty list gives a zero for each bar.
TEST(BarSparklineGeometry, BucketMeans) {
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(i);
    std::vector<double> thirtySix;
    for (int i = 0; i < 36; ++i) thirtySix.push_back(i * 2);
    const struct {
        const char* name;
        std::vector<double> values;
        int bars;
        std::vector<double> expected;
    } cases[] = {
        {"no bars", {1, 2, 3}, 0, {}},
        {"negative bars", {1, 2, 3}, -4, {}},
        {"no values", {}, 4, {0, 0, 0, 0}},
        {"fewer values than bars", {5, 1, 4, 2, 3}, 18, {5, 1, 4, 2, 3}},
        {"as many values as bars", {1, 2}, 2, {1, 2}},
        {"two per bar", thirtySix, 18, {1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57, 61, 65, 69}},
        // Every bucket holds one value except bucket 8 (8 and 9) and bucket 17 (18 and 19).
        {"twenty into eighteen", twenty, 18, {0, 1, 2, 3, 4, 5, 6, 7, 8.5, 10, 11, 12, 13, 14, 15, 16, 17, 18.5}},
        {"one bar", {1, 2, 3, 6}, 1, {3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarSparklineGeometry::bucketMeans(c.values, c.bars), c.expected) << c.name;
    }
}

// Without a given maximum the scale is the largest value, raised to at least 0.0001 so that it can
// be divided by; an empty list gives 1 instead, and a lone NaN gives the floor. A given maximum is
// taken unchanged, so 0 stays 0 and barHeight has to cope with it.
TEST(BarSparklineGeometry, ScaleRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::vector<double> values;
        std::optional<double> maxValue;
        double expected;
    } cases[] = {
        {{}, std::nullopt, 1},              // nothing to measure
        {{0, 0, 0}, std::nullopt, 0.0001},  // raised to the floor
        {{-5, -2}, std::nullopt, 0.0001},
        {{3, 9, 4}, std::nullopt, 9},
        {{3, 9, 4}, 50.0, 50},  // given as it is
        {{3, 9, 4}, 0.0, 0},    // no floor for a given maximum
        {{nan}, std::nullopt, 0.0001},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(BarSparklineGeometry::scale(c.values, c.maxValue), c.expected);
    }
}

// The height is value / maximum * full height, held between 2 and the full height: 5 / 10 * 20 =
// 10, and 50 is cut from 100 to 20. With a maximum of 0, a positive value divides to infinity and
// is cut to 20, while 0 / 0 is NaN and takes the minimum.
TEST(BarSparklineGeometry, BarHeightsAndTheReferenceRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(BarSparklineGeometry::barHeight(5, 10, 20), 10);
    EXPECT_DOUBLE_EQ(BarSparklineGeometry::barHeight(50, 10, 20), 20);  // above the scale: full height
    EXPECT_DOUBLE_EQ(BarSparklineGeometry::barHeight(0, 10, 20), 2);    // never below 2
    EXPECT_DOUBLE_EQ(BarSparklineGeometry::barHeight(-3, 10, 20), 2);
    EXPECT_DOUBLE_EQ(BarSparklineGeometry::barHeight(nan, 10, 20), 2);
    EXPECT_DOUBLE_EQ(BarSparklineGeometry::barHeight(3, 0, 20), 20);  // a maximum of 0: positive is full
    EXPECT_DOUBLE_EQ(BarSparklineGeometry::barHeight(0, 0, 20), 2);   // 0/0

    // Where a bar would be clamped, the reference rule is left out: it has a height only for a
    // value above 0 and up to the maximum, so 11 against 10 gives nothing rather than 20.
    EXPECT_DOUBLE_EQ(*BarSparklineGeometry::referenceHeight(5.0, 10, 20), 10);
    EXPECT_DOUBLE_EQ(*BarSparklineGeometry::referenceHeight(10.0, 10, 20), 20);  // at the top edge
    EXPECT_FALSE(BarSparklineGeometry::referenceHeight(11.0, 10, 20));
    EXPECT_FALSE(BarSparklineGeometry::referenceHeight(0.0, 10, 20));
    EXPECT_FALSE(BarSparklineGeometry::referenceHeight(-1.0, 10, 20));
    EXPECT_FALSE(BarSparklineGeometry::referenceHeight(std::nullopt, 10, 20));
    EXPECT_FALSE(BarSparklineGeometry::referenceHeight(1.0, 0, 20));
}

TEST(AreaSeries, EqualWhenEveryFieldIs) {
    const AreaSeries temperature{"Temperature", {0.2, 0.4}, tokens::amber, 0.3, 1.8, true, std::string("41 °C")};
    AreaSeries other = temperature;
    EXPECT_EQ(other, temperature);
    other.reading.reset();
    EXPECT_NE(other, temperature);
    // Starting again from a fresh copy makes a single field account for each inequality.
    other = temperature;
    other.points.push_back(0.5);
    EXPECT_NE(other, temperature);
    other = temperature;
    other.hue = tokens::teal;
    EXPECT_NE(other, temperature);
}

TEST(DeltaChange, DirectionToneArrowAndFigure) {
    const struct {
        double change;
        bool higherIsBetter;
        bool increase, bad;
        const char* arrow;
        const char* figure;
    } cases[] = {
        {0, true, true, false, "arrow.up.right", "0"},
        {0, false, true, true, "arrow.up.right", "0"},
        {-12.34, true, false, true, "arrow.down.right", "12.3"},
        {-12.34, false, false, false, "arrow.down.right", "12.3"},
        {5.0, true, true, false, "arrow.up.right", "5"},
        {1234.56, true, true, false, "arrow.up.right", "1,234.6"},
    };
    for (const auto& c : cases) {
        const DeltaChange delta{c.change, c.higherIsBetter};
        EXPECT_EQ(delta.isIncrease(), c.increase) << c.change;
        EXPECT_EQ(delta.isBad(), c.bad) << c.change;
        EXPECT_EQ(delta.tone(), c.bad ? tokens::redText : tokens::greenChipInk) << c.change;
        EXPECT_EQ(delta.arrowSymbol(), c.arrow) << c.change;
        EXPECT_EQ(delta.magnitude("en_US"), c.figure) << c.change;
    }
    EXPECT_EQ((DeltaChange{-12.34, true}).magnitude("de_DE"), "12,3");
}

TEST(ChipTier, EachTierHasItsWord) {
    EXPECT_EQ(chipTierWord(ChipTier::confirmed), "confirmed");
    EXPECT_EQ(chipTierWord(ChipTier::inRange), "in range");
    EXPECT_EQ(chipTierWord(ChipTier::neutral), "measured");
    EXPECT_EQ(chipTierWord(ChipTier::improvable), "worth a look");
    EXPECT_EQ(chipTierWord(ChipTier::wrong), "needs attention");
}

// The dictionary outlives the test body, and TearDown runs even after a failed assertion, so these
// values do not reach a later test.
class AboutLinesTest : public ::testing::Test {
protected:
    void TearDown() override { MainBundle::setInfoDictionaryForTesting(std::nullopt); }
};

TEST_F(AboutLinesTest, VersionAndRightsFromTheInformationDictionary) {
    MainBundle::setInfoDictionaryForTesting(PropertyValue::Dictionary{{"CFBundleShortVersionString", "1.4"},
                                                                      {"CFBundleVersion", "212"},
                                                                      {"NSHumanReadableCopyright", "© Dunmarrow"}});
    EXPECT_EQ(AboutLines::versionLine(), "Version 1.4 (212)");
    EXPECT_EQ(AboutLines::rightsLine(), "© Dunmarrow");

    // Setting replaces the whole dictionary: the 212 from before is gone, and the build alone
    // falls back to a dash while the version is kept.
    MainBundle::setInfoDictionaryForTesting(PropertyValue::Dictionary{{"CFBundleShortVersionString", "1.4"}});
    EXPECT_EQ(AboutLines::versionLine(), "Version 1.4 (—)");
    EXPECT_EQ(AboutLines::rightsLine(), AboutLines::kFallbackRights);

    // Values that are not text count as missing.
    MainBundle::setInfoDictionaryForTesting(
        PropertyValue::Dictionary{{"CFBundleVersion", 212}, {"NSHumanReadableCopyright", true}});
    EXPECT_EQ(AboutLines::versionLine(), "Version — (—)");
    EXPECT_EQ(AboutLines::rightsLine(), AboutLines::kFallbackRights);
    // Just the start and the end are fixed here, so the wording between them can change without
    // breaking the test.
    EXPECT_TRUE(std::string(AboutLines::kFallbackRights).starts_with("Vantry — "));
    EXPECT_TRUE(std::string(AboutLines::kFallbackRights).ends_with("."));
}

}  // namespace
}  // namespace kitValuesTest
}  // namespace vantry
