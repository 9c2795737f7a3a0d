#include "processes/ScanDurationEstimate.h"

#include "platform/Log.h"
#include "platform/PreferenceDomain.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantry {
namespace scanDurationEstimateTest {
namespace {

using enum CleanTarget;

using test::kNaN;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A defaults domain of its own, emptied for each test.
PreferenceDomain& freshDefaults() {
    static auto domain = PreferenceDomain::named("com.dunmarrow.vantry.tests.scan-durations");
    domain->removeAll();
    return *domain;
}

void storeRaw(PreferenceDomain& defaults, const std::string& text) {
    defaults.set(ScanDurationEstimate::kHistoryKey, PropertyValue(PropertyValue::Data(text.begin(), text.end())));
}

std::string storedText(const PreferenceDomain& defaults) {
    auto value = defaults.object(ScanDurationEstimate::kHistoryKey);
    if (!value || !value->isData()) return "<none>";
    return std::string(value->asData()->begin(), value->asData()->end());
}

bool logged(const std::string& text) {
    for (const auto& record : Log::recent()) {
        if (record.category == "clean" && record.message.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(ScanDurationEstimateTest, OnlyFiniteDurationsOfZeroOrMoreEnter) {
    ScanDurationEstimate estimate({{trash, 2}, {appCaches, -1}, {appLogs, kNaN}, {crashReports, kInfinity}, {systemLogs, 0}});
    EXPECT_EQ(estimate.recorded(), (ScanDurationEstimate::Durations{{trash, 2}, {systemLogs, 0}}));
    EXPECT_TRUE(estimate.hasRecords());
    EXPECT_FALSE(ScanDurationEstimate({{trash, -3}}).hasRecords());
    EXPECT_EQ(estimate.total({appLogs, crashReports}, 2), std::nullopt) << "unusable durations count as unknown";

    EXPECT_EQ(ScanDurationEstimate::sanitized(1.5), 1.5);
    EXPECT_EQ(ScanDurationEstimate::sanitized(0), 0);
    EXPECT_EQ(ScanDurationEstimate::sanitized(-0.1), 0);
    EXPECT_EQ(ScanDurationEstimate::sanitized(kNaN), 0);
    EXPECT_EQ(ScanDurationEstimate::sanitized(kInfinity), 0);
}

TEST(ScanDurationEstimateTest, HistoryKeepsTheLastFiveScansOldestFirst) {
    auto& defaults = freshDefaults();
    ScanDurationEstimate::record({{trash, -1}, {appLogs, kNaN}}, defaults);
    EXPECT_EQ(storedText(defaults), "<none>") << "nothing usable, nothing written";

    for (int scan = 1; scan <= 6; ++scan) ScanDurationEstimate::record({{trash, double(scan)}, {appLogs, kNaN}}, defaults);
    auto history = ScanDurationEstimate::loadHistory(defaults);
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history.front(), (ScanDurationEstimate::Durations{{trash, 2}}));
    EXPECT_EQ(history.back(), (ScanDurationEstimate::Durations{{trash, 6}}));

    const std::string before = storedText(defaults);
    ScanDurationEstimate::record({{trash, kInfinity}}, defaults);
    EXPECT_EQ(storedText(defaults), before) << "an unusable scan leaves the history alone";
}

TEST(ScanDurationEstimateTest, LoadingDropsUnknownTargetsAndUnusableValuesButKeepsTheScan) {
    auto& defaults = freshDefaults();
    storeRaw(defaults, R"([{"trash": 0.42, "appCaches": 3.1, "warpDrive": 9}, {"warpDrive": 1}, {"appLogs": -2}])");
    auto history = ScanDurationEstimate::loadHistory(defaults);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0], (ScanDurationEstimate::Durations{{trash, 0.42}, {appCaches, 3.1}}));
    EXPECT_TRUE(history[1].empty());
    EXPECT_TRUE(history[2].empty());

    // Emptied scans are written back empty and still count toward the five.
    ScanDurationEstimate::record({{appLogs, 1}}, defaults);
    ScanDurationEstimate::record({{appLogs, 2}}, defaults);
    ScanDurationEstimate::record({{appLogs, 3}}, defaults);
    history = ScanDurationEstimate::loadHistory(defaults);
    ASSERT_EQ(history.size(), 5u);
    EXPECT_TRUE(history[0].empty());
    EXPECT_TRUE(history[1].empty());
    EXPECT_EQ(storedText(defaults).find("warpDrive"), std::string::npos);
}

TEST(ScanDurationEstimateTest, UndecodableHistoryReadsAsNoneAndStaysUntilTheNextRecord) {
    for (const std::string text : {"not json", R"({"trash": 1})", R"([{"trash": "slow"}])", R"([[1, 2]])",
                                   R"([{"trash": null}])"}) {
        auto& defaults = freshDefaults();
        storeRaw(defaults, text);
        Log::clearRecent();
        EXPECT_TRUE(ScanDurationEstimate::loadHistory(defaults).empty()) << text;
        EXPECT_TRUE(logged("scan durations failed to decode")) << text;
        EXPECT_EQ(storedText(defaults), text) << "left in place";

        ScanDurationEstimate::record({{trash, 4}}, defaults);
        auto history = ScanDurationEstimate::loadHistory(defaults);
        ASSERT_EQ(history.size(), 1u) << text;
        EXPECT_EQ(history[0], (ScanDurationEstimate::Durations{{trash, 4}}));
    }
    auto& defaults = freshDefaults();
    defaults.set(ScanDurationEstimate::kHistoryKey, PropertyValue("a string, not data"));
    EXPECT_TRUE(ScanDurationEstimate::loadHistory(defaults).empty());
}

TEST(ScanDurationEstimateTest, EstimateIsTheMedianOfEachTarget) {
    auto estimate = ScanDurationEstimate::fromHistory(
        {{{trash, 2}, {appLogs, 1}}, {{trash, 4}, {appLogs, 10}}, {{appLogs, 2}, {crashReports, 7}}, {}});
    EXPECT_EQ(estimate.recorded(), (ScanDurationEstimate::Durations{{trash, 3}, {appLogs, 2}, {crashReports, 7}}));
    EXPECT_FALSE(ScanDurationEstimate::fromHistory({}).hasRecords());
    EXPECT_FALSE(ScanDurationEstimate::fromHistory({{}, {}}).hasRecords());
}

TEST(ScanDurationEstimateTest, FractionFallsThroughRemainingExpectedAndFallback) {
    struct Case {
        std::optional<double> remaining;
        std::optional<double> expected;
        double elapsed;
        double fallback;
        double fraction;
    };
    for (const auto& c : std::vector<Case>{
             {30, 100, 10, 0.5, 0.25},            // remaining wins
             {-5, 100, 10, 0.5, 1.0},             // negative remaining counts as 0
             {0, 40, 0, 0.5, 0.0},                // 0 + 0: on to expected
             {0, std::nullopt, 0, 0.3, 0.3},      // and on to the fallback
             {kInfinity, 40, 10, 0.5, 0.25},      // a remaining that is not finite is ignored
             {std::nullopt, 40, 10, 0.5, 0.25},
             {std::nullopt, 0, 10, 0.6, 0.6},     // an expected of 0 is no expectation
             {std::nullopt, 20, 50, 0.5, 1.0},    // clamped
             {std::nullopt, 20, -4, 0.5, 0.0},    // negative elapsed counts as 0
             {30, 100, kNaN, 0.4, 0.4},           // elapsed not finite: fallback
             {30, 100, kInfinity, 0.4, 0.4},
             {std::nullopt, std::nullopt, 5, 1.5, 1.0},
             {std::nullopt, std::nullopt, 5, kNaN, 0.0},
             {std::nullopt, std::nullopt, 5, -0.5, 0.0},
         }) {
        EXPECT_DOUBLE_EQ(ScanFractionRatchet::fraction(c.remaining, c.expected, c.elapsed, c.fallback), c.fraction)
            << c.elapsed << " " << c.fallback;
    }
}

TEST(ScanDurationEstimateTest, RatchetNeverGoesBackAndRestsBelowOneUntilFinished) {
    ScanFractionRatchet ratchet;
    ratchet.advance(30, 100, false, 10, 0);
    EXPECT_DOUBLE_EQ(ratchet.highest, 0.25);
    ratchet.advance(90, 100, false, 10, 0);
    EXPECT_DOUBLE_EQ(ratchet.highest, 0.25) << "a smaller fraction leaves it";
    ratchet.advance(0, 100, false, 100, 0);
    EXPECT_DOUBLE_EQ(ratchet.highest, ScanFractionRatchet::ceiling);
    ratchet.advance(std::nullopt, std::nullopt, false, 100, 1.0);
    EXPECT_DOUBLE_EQ(ratchet.highest, 0.97);
    ratchet.advance(std::nullopt, std::nullopt, true, 100, 0);
    EXPECT_DOUBLE_EQ(ratchet.highest, 1.0);
}

TEST(ScanDurationEstimateTest, WholeScan) {
    ScanDurationEstimate estimate{{{trash, 7}, {appCaches, 5}, {appLogs, 4}, {crashReports, 3}}};
    EXPECT_EQ(estimate.total({trash, appCaches, appLogs, crashReports}, 2), 10.0);
    EXPECT_EQ(estimate.total({trash, appCaches, appLogs, crashReports}, 1), 19.0);
    EXPECT_EQ(estimate.total({trash, appCaches, appLogs, crashReports}, 9), 7.0);
    EXPECT_EQ(estimate.total({trash, appCaches, systemLogs, systemCaches}, 2), 7.0) << "half is enough";
    EXPECT_EQ(estimate.total({trash, systemLogs, systemCaches, safariCache}, 2), std::nullopt);
    EXPECT_EQ(estimate.total({trash}, 0), std::nullopt);
    EXPECT_EQ(estimate.total({}, 2), std::nullopt);

    ScanDurationEstimate fives{{{trash, 5}, {appCaches, 5}, {appLogs, 5}}};
    EXPECT_EQ(fives.total({trash, appCaches, appLogs}, 2), 10.0);
    ScanDurationEstimate zeros{{{trash, 0}, {appCaches, 0}}};
    EXPECT_EQ(zeros.total({trash, appCaches}, 2), std::nullopt) << "absent, not 0";
}

TEST(ScanDurationEstimateTest, Remaining) {
    ScanDurationEstimate estimate{{{trash, 20}, {appCaches, 6}, {appLogs, 4}}};
    using Run = ScanDurationEstimate::RunningTarget;
    EXPECT_EQ(estimate.remaining({}, {}), 0.0);
    EXPECT_EQ(estimate.remaining({}, {trash}), std::nullopt);
    EXPECT_EQ(estimate.remaining({{systemLogs, 1}}, {trash, appCaches}), std::nullopt)
        << "a running target without a record";
    EXPECT_EQ(estimate.remaining({{trash, 25}}, {}), std::nullopt) << "past its time, nothing known pending";
    EXPECT_EQ(estimate.remaining({{trash, 25}, Run{appCaches, 1}}, {appLogs}), 5.0);
    EXPECT_EQ(estimate.remaining({{trash, 10}}, {appCaches, appLogs}), 20.0);
    EXPECT_EQ(estimate.remaining({{trash, std::nan("")}}, {}), std::nullopt);
}

TEST(ScanDurationEstimateTest, Wording) {
    struct Case {
        std::optional<double> seconds;
        std::optional<std::string> text;
    };
    for (const auto& c : std::vector<Case>{{std::nullopt, std::nullopt},
                                           {std::numeric_limits<double>::infinity(), std::nullopt},
                                           {-3, "Nearly done"},
                                           {7.9, "Nearly done"},
                                           {8, "About 10 seconds left"},
                                           {12.4, "About 10 seconds left"},
                                           {12.5, "About 15 seconds left"},
                                           {87.5, "About 90 seconds left"},
                                           {89, "About 90 seconds left"},
                                           {90, "About 2 minutes left"},
                                           {149, "About 2 minutes left"},
                                           {150, "About 3 minutes left"}}) {
        auto text = ScanDurationWording::text(c.seconds);
        EXPECT_EQ(text ? std::optional<std::string>(text->english()) : std::nullopt, c.text);
    }
    EXPECT_EQ(ScanDurationWording::text(60)->key, "About %lld seconds left");
    EXPECT_EQ(ScanDurationWording::text(600)->argument, 10);
}

}  // namespace
}  // namespace scanDurationEstimateTest
}  // namespace vantry
