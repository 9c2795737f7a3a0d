#include "MetricSheetFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace awakeSheetTest {
namespace {

using namespace metricsheettest;

// MARK: Awake

SleepAssertions::Holder holder(std::int32_t pid, std::string process, std::string kind, double held) {
    return {pid, std::move(process), std::move(kind), held};
}

TrackedProcess tracked(std::int32_t pid, std::uint32_t uid, std::uint64_t start, bool sessionPart = false) {
    TrackedProcess process;
    process.pid = pid;
    process.uid = uid;
    process.startTime = start;
    process.sessionPart = sessionPart;
    return process;
}

AwakeSheetReadings awake(std::optional<std::vector<SleepAssertions::Holder>> holders) {
    const Date now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + 12h;
    return {.holders = std::move(holders),
            .now = now,
            .processes = ProcessSnapshot(now, {tracked(400, 1000, 4000), tracked(401, 1000, 4010),
                                               tracked(402, 0, 4020), tracked(403, 1000, 4030, true),
                                               tracked(1, 1000, 10)}),
            .ownUid = 1000,
            .ownPid = 401,
            .locale = en,
            .timeZone = "UTC"};
}

TEST(AwakeSheet, WhatHoldsItAwakeAndForHowLong) {
    MetricSheetContent content = awakeContent(tileOf(MetricDomain::sleep), awake(std::nullopt));
    EXPECT_EQ(content.cause, "Vantry could not read what is holding this computer awake");
    EXPECT_FALSE(content.chart);
    EXPECT_FALSE(content.breakdownLabel);
    EXPECT_EQ(content.provenance, "logind inhibitors · did not answer");
    const std::string about = content.about;

    content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector<SleepAssertions::Holder>{}));
    EXPECT_EQ(content.cause, "Nothing is keeping this computer awake");
    EXPECT_FALSE(content.breakdownLabel);
    EXPECT_FALSE(content.subject);
    EXPECT_FALSE(content.chart->value);
    EXPECT_EQ(content.about, about);

    content = awakeContent(tileOf(MetricDomain::sleep),
                           awake(std::vector{holder(400, "player", "BackgroundTask", 600),
                                             holder(400, "player", "PreventDisplaySleep", 600)}));
    EXPECT_EQ(content.cause, "player is keeping this computer awake");
    EXPECT_EQ(ids(content), (std::vector<std::string>{"400-BackgroundTask", "400-PreventDisplaySleep"}));
    EXPECT_EQ(content.breakdown[0].detail, "Keeps the screen on only");
    EXPECT_EQ(content.breakdown[1].detail, "Stops the computer sleeping");

    content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector{holder(400, "player", "BackgroundTask", 600)}));
    EXPECT_EQ(content.cause, "Nothing is keeping this computer awake");
    EXPECT_EQ(content.breakdown.size(), 1u);
    EXPECT_FALSE(content.subject);

    const std::pair<double, const char*> durations[] = {{3599.6, "1h 0m"}, {59, "0m"}, {7380, "2h 3m"}, {600, "10m"}};
    for (auto [held, text] : durations) {
        content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector{holder(400, "player", "PreventSystemSleep", held)}));
        EXPECT_EQ(content.chart->value, text) << held;
        EXPECT_EQ(content.breakdown[0].value, text);
        EXPECT_EQ(content.consequence.substr(0, 21 + std::string(text).size()), "It has held that for " + std::string(text));
    }
}

TEST(AwakeSheet, TheLongestHolderCanBeQuitOnlyWhenItIsTheUsersOwn) {
    auto content = awakeContent(tileOf(MetricDomain::sleep),
                                awake(std::vector{holder(400, "first", "PreventSystemSleep", 3600),
                                                  holder(300, "second", "PreventUserIdleSystemSleep", 3600)}));
    ASSERT_TRUE(content.subject);
    EXPECT_EQ(content.subject->title, "first since 11:00\u202fAM");
    EXPECT_EQ(content.subject->detail, "The system calls this PreventSystemSleep.");
    EXPECT_EQ(content.subject->action, MetricSheetAction(MetricSheetActions::Quit{{400, 4000}, "first"}));

    const struct {
        std::int32_t pid;
        const char* why;
    } hidden[] = {{1, "init"}, {0, "no process"}, {401, "this app"}, {402, "another user"},
                  {403, "the session's own"}, {404, "not in the scan"}};
    for (const auto& h : hidden) {
        content = awakeContent(tileOf(MetricDomain::sleep), awake(std::vector{holder(h.pid, "x", "PreventSystemSleep", 60)}));
        ASSERT_TRUE(content.subject) << h.why;
        EXPECT_FALSE(content.subject->action) << h.why;
        EXPECT_FALSE(content.subject->actionLabel) << h.why;
    }
}

}  // namespace
}  // namespace awakeSheetTest
}  // namespace vantry
