#include "processes/ScanDurationEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantry {
namespace {

using enum CleanTarget;

TEST(ScanDurationEstimateTest, WholeScan) {
    ScanDurationEstimate estimate{{{trash, 7}, {appCaches, 5}, {appLogs, 4}, {crashReports, 3}}};
    EXPECT_EQ(estimate.totalSeconds({trash, appCaches, appLogs, crashReports}, 2), 10.0);
    EXPECT_EQ(estimate.totalSeconds({trash, appCaches, appLogs, crashReports}, 1), 19.0);
    EXPECT_EQ(estimate.totalSeconds({trash, appCaches, appLogs, crashReports}, 9), 7.0);
    EXPECT_EQ(estimate.totalSeconds({trash, appCaches, systemLogs, systemCaches}, 2), 7.0) << "half is enough";
    EXPECT_EQ(estimate.totalSeconds({trash, systemLogs, systemCaches, safariCache}, 2), std::nullopt);
    EXPECT_EQ(estimate.totalSeconds({trash}, 0), std::nullopt);
    EXPECT_EQ(estimate.totalSeconds({}, 2), std::nullopt);

    ScanDurationEstimate fives{{{trash, 5}, {appCaches, 5}, {appLogs, 5}}};
    EXPECT_EQ(fives.totalSeconds({trash, appCaches, appLogs}, 2), 10.0);
    ScanDurationEstimate zeros{{{trash, 0}, {appCaches, 0}}};
    EXPECT_EQ(zeros.totalSeconds({trash, appCaches}, 2), std::nullopt) << "absent, not 0";
}

TEST(ScanDurationEstimateTest, Remaining) {
    ScanDurationEstimate estimate{{{trash, 20}, {appCaches, 6}, {appLogs, 4}}};
    using Run = ScanDurationEstimate::RunningTarget;
    EXPECT_EQ(estimate.remainingSeconds({}, {}), 0.0);
    EXPECT_EQ(estimate.remainingSeconds({}, {trash}), std::nullopt);
    EXPECT_EQ(estimate.remainingSeconds({{systemLogs, 1}}, {trash, appCaches}), std::nullopt)
        << "a running target without a record";
    EXPECT_EQ(estimate.remainingSeconds({{trash, 25}}, {}), std::nullopt) << "past its time, nothing known pending";
    EXPECT_EQ(estimate.remainingSeconds({{trash, 25}, Run{appCaches, 1}}, {appLogs}), 5.0);
    EXPECT_EQ(estimate.remainingSeconds({{trash, 10}}, {appCaches, appLogs}), 20.0);
    EXPECT_EQ(estimate.remainingSeconds({{trash, std::nan("")}}, {}), std::nullopt);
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
                                           {12.5, "About 15 seconds left"},
                                           {87.5, "About 90 seconds left"},
                                           {90, "About 2 minutes left"},
                                           {149, "About 2 minutes left"},
                                           {150, "About 3 minutes left"}}) {
        auto text = ScanDurationWording::remainingText(c.seconds);
        EXPECT_EQ(text ? std::optional<std::string>(text->english()) : std::nullopt, c.text);
    }
    EXPECT_EQ(ScanDurationWording::remainingText(60)->key, "About %lld seconds left");
    EXPECT_EQ(ScanDurationWording::remainingText(600)->argument, 10);
}

}  // namespace
}  // namespace vantry
