#include "model/EndedProcess.h"
#include "model/MemoryPlan.h"
#include "model/OrphanedProcess.h"
#include "model/Prediction.h"
#include "model/TrendPoint.h"

#include "support/GenLocales.h"
#include "support/GenProperty.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <unordered_set>

namespace vantry {
namespace memoryRecordsTest {
namespace {

TEST(MemoryRecordsTest, ApproximateMinutesWording) {
    struct Case {
        double minutes;
        const char* text;
    } cases[] = {
        {0, "under a minute"},       {0.99, "under a minute"}, {-5, "under a minute"}, {1, "about 1 min"},
        {2.5, "about 3 min"},        {3.5, "about 4 min"},     {1.49, "about 1 min"},  {90.4, "about 90 min"},
        {12345.6, "about 12346 min"},
    };
    for (const auto& c : cases) EXPECT_EQ(approximateMinutesText(c.minutes), c.text) << c.minutes;
    // Not finite: still a text, never a failure.
    EXPECT_FALSE(approximateMinutesText(NAN).empty());
    EXPECT_FALSE(approximateMinutesText(INFINITY).empty());
}

// The record of what an act ended reads the same whatever locale the
// process runs in (the C library writes a decimal comma under de_DE and
// fr_FR): name, pid, start and memory to the hundredth, in order.
TEST(MemoryRecordsTest, WhatWasEndedIsRecordedAlikeUnderEveryLocale) {
    if (auto compiled = test::compiledLocales(); !compiled) GTEST_SKIP() << compiled.error();
    const auto run = test::runProperty("EndedProcessesDetail", [] {
        const test::LocaleSetting setting = *test::genLocaleSetting();
        const auto hundredths = *rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 100'000));
        std::vector<EndedProcess> ended;
        std::string expected;
        for (std::size_t index = 0; index < hundredths.size(); ++index) {
            const int memory = hundredths[index];
            ended.push_back({"proc " + std::to_string(index), static_cast<std::int32_t>(100 + index), 9000 + index,
                             memory / 100.0});
            const std::string cents = std::to_string(memory % 100);
            expected += (index ? "; " : "") + ended.back().name + " (pid " + std::to_string(100 + index) + ", start " +
                        std::to_string(9000 + index) + ", " + std::to_string(memory / 100) + "." +
                        (cents.size() < 2 ? "0" : "") + cents + " GB)";
        }
        test::ScopedLocale locale(setting);
        RC_ASSERT(locale.problem().empty());
        RC_ASSERT(endedProcessesDetail(ended) == expected);
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(MemoryRecordsTest, PlanSelectsOnlyTickedItemsInItemOrder) {
    MemoryPlan plan;
    for (int id : {3, 1, 2}) plan.items.push_back(MemoryPlanItem{.id = id, .title = "item " + std::to_string(id)});
    plan.selected = {2, 3, 42};  // 42 names no item
    auto chosen = plan.selectedItems();
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].id, 3);
    EXPECT_EQ(chosen[1].id, 2);

    plan.selected.clear();
    EXPECT_TRUE(plan.selectedItems().empty());
    MemoryPlan empty{.selected = {1, 2}};
    EXPECT_TRUE(empty.selectedItems().empty());
}

TEST(MemoryRecordsTest, OrphansCompareAndHashOverEveryField) {
    const Date found = std::chrono::system_clock::now();
    OrphanedProcess a{4242, "node", 0.4, "/work/project", "claude", 4000, found};
    OrphanedProcess b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<OrphanedProcess>()(a), std::hash<OrphanedProcess>()(b));

    b.orphanedAt = found + std::chrono::seconds(1);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.pid, b.pid);  // one identity in lists
    std::unordered_set<OrphanedProcess> set{a, b};
    EXPECT_EQ(set.size(), 2u);

    OrphanedProcess noCwd = a;
    noCwd.cwd.reset();
    EXPECT_NE(a, noCwd);
}

TEST(MemoryRecordsTest, TrendPointRoundTripsWithReferenceDateSeconds) {
    // 2001-01-01T00:01:40Z is 100 seconds after the reference date.
    TrendPoint point{std::chrono::sys_days{std::chrono::year{2001} / 1 / 1} + std::chrono::seconds(100), 3.25};
    nlohmann::json json = point;
    EXPECT_EQ(json, nlohmann::json::parse(R"({"t": 100.0, "free": 3.25})"));
    EXPECT_EQ(json.size(), 2u);
    EXPECT_EQ(json.get<TrendPoint>(), point);

    TrendPoint now{std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()), 7.5};
    TrendPoint back = nlohmann::json(now).get<TrendPoint>();
    EXPECT_LE(std::abs(std::chrono::duration<double>(back.t - now.t).count()), 1e-6);
    EXPECT_EQ(back.free, now.free);
}

TEST(MemoryRecordsTest, TrendPointDecodingFailsOnMissingOrMistypedKeys) {
    for (const char* text : {R"({"t": 1})", R"({"free": 1})", R"({"t": "1", "free": 1})",
                             R"({"t": 1, "free": null})", R"([1, 2])", R"({"t": true, "free": 1})"}) {
        EXPECT_THROW(nlohmann::json::parse(text).get<TrendPoint>(), nlohmann::json::exception) << text;
    }
    // Extra keys are ignored on reading.
    EXPECT_NO_THROW(nlohmann::json::parse(R"({"t": 1, "free": 2, "x": 3})").get<TrendPoint>());
}

}  // namespace
}  // namespace memoryRecordsTest
}  // namespace vantry
