#include "clean/SmartPlungeActivityPlan.h"
#include "clean/SmartPlungeGroup.h"
#include "clean/SmartPlungeLedger.h"
#include "clean/SmartPlungePolicy.h"
#include "clean/SmartPlungeSchedule.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vantry {
namespace smartPlungeTest {
namespace {

using namespace std::chrono;
using enum SmartPlungeSchedule;

const Date kNow = Date(seconds(1'740'000'000));

TEST(SmartPlungeScheduleTest, WordsAndPeriods) {
    EXPECT_EQ(title(weekly), "Weekly");
    EXPECT_EQ(cadenceWord(off), "manual");
    EXPECT_EQ(cadenceWord(monthly), "monthly");
    EXPECT_EQ(dayCount(off), std::nullopt);
    EXPECT_EQ(periodSeconds(monthly), 2'592'000);
    EXPECT_EQ(enumFromRaw<SmartPlungeSchedule>("hourly"), std::nullopt);
    EXPECT_EQ(SmartPlungeActivityPlan::standard(),
              (SmartPlungeActivityPlan{"com.dunmarrow.vantry.smartplunge", 1800, 900, true}));
}

TEST(SmartPlungePolicyTest, WhenAPlungeIsDue) {
    struct Case {
        SmartPlungeSchedule schedule;
        std::optional<Date> lastRunAt;
        bool due;
    };
    const Case cases[] = {
        {off, std::nullopt, false},
        {daily, std::nullopt, true},
        {daily, kNow - seconds(86'399), false},
        {daily, kNow - seconds(86'400), true},
        {weekly, kNow - seconds(604'800), true},
        {monthly, kNow - hours(24 * 29), false},
        {daily, kNow + hours(1), false},  // a last run in the future counts as no time passed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmartPlungePolicy::isDue(c.schedule, c.lastRunAt, kNow), c.due) << rawValue(c.schedule);
    }
}

TEST(SmartPlungePolicyTest, GroupsTargetsAndTheFloor) {
    using enum CleanTarget;
    std::size_t covered = 0;
    for (auto group : allCases<SmartPlungeGroup>()) covered += plungeTargets(group).size();
    EXPECT_EQ(covered, 13u);
    for (auto target : allCases<CleanTarget>()) {
        EXPECT_EQ(smartPlungeGroup(target).has_value(), isSmartPlungeEligible(target)) << rawValue(target);
    }
    EXPECT_EQ(smartPlungeGroup(crashReports), SmartPlungeGroup::logs);
    EXPECT_EQ(smartPlungeGroup(largeOldFiles), std::nullopt);
    EXPECT_TRUE(SmartPlungePolicy::includes(appCaches, {SmartPlungeGroup::rebuilt}));
    EXPECT_FALSE(SmartPlungePolicy::includes(appCaches, {SmartPlungeGroup::browsers}));
    SmartPlungeLedger everything;
    for (auto target : {trash, purgeableSpace, projectBuildArtifacts}) {
        EXPECT_FALSE(SmartPlungePolicy::includes(target, everything.enabledGroups())) << rawValue(target);
    }
    EXPECT_FALSE(SmartPlungePolicy::clearsFloor(499'999'999));
    EXPECT_TRUE(SmartPlungePolicy::clearsFloor(500'000'000));
    EXPECT_EQ(SmartPlungePolicy::receiptBody(2'400'000'000), "Freed 2.4 GB. The receipt is in Clean.");
    // Nothing freed is never announced as if something had gone.
    EXPECT_EQ(SmartPlungePolicy::receiptBody(0), "Nothing could be freed this time. The details are in Clean.");
    EXPECT_FALSE(SmartPlungePolicy::receiptTitle().empty());
}

TEST(SmartPlungeLedgerTest, RecordingAPlunge) {
    SmartPlungeLedger ledger;
    ledger.schedule = weekly;
    ledger.groups = std::set{SmartPlungeGroup::logs};
    auto first = ledger.recording(900, 800, kNow);
    EXPECT_EQ(first.lastRunAt, kNow);
    EXPECT_EQ(first.lastFreedBytes, 800);
    EXPECT_EQ(first.lastRegrownBytes, std::nullopt);
    EXPECT_EQ(first.lifetimeFreedBytes, 800);
    auto second = first.recording(700, 600, kNow + hours(200));
    EXPECT_EQ(second.lastRegrownBytes, 700);
    EXPECT_EQ(second.lifetimeFreedBytes, 1'400);
    EXPECT_EQ(second.schedule, weekly);
    EXPECT_EQ(second.groups, ledger.groups);
}

TEST(SmartPlungeLedgerTest, AQuietLookWaitsAWholePeriod) {
    SmartPlungeLedger ledger;
    ledger.schedule = daily;
    ledger.lastRunAt = kNow - hours(24 * 10);
    EXPECT_TRUE(ledger.isDue(kNow));
    auto looked = ledger.checked(kNow);
    EXPECT_EQ(looked.lastRunAt, ledger.lastRunAt);
    EXPECT_FALSE(looked.isDue(kNow + hours(1)));
    EXPECT_FALSE(looked.isDue(kNow + seconds(86'399)));
    EXPECT_TRUE(looked.isDue(kNow + seconds(86'400)));
    // A plunge that cleans starts the period from its own run.
    auto cleaned = looked.recording(1, 1, kNow + hours(30));
    EXPECT_EQ(cleaned.lastCheckedAt, std::nullopt);
    EXPECT_FALSE(cleaned.isDue(kNow + hours(40)));
}

TEST(SmartPlungeLedgerTest, JSONForm) {
    SmartPlungeLedger empty;
    EXPECT_EQ(empty.toJSON(), (nlohmann::json{{"schedule", "off"}, {"lastFreedBytes", 0}, {"lifetimeFreedBytes", 0}}));
    SmartPlungeLedger full;
    full.schedule = daily;
    full.lastRunAt = Date(seconds(1'740'903'300));
    full.lastFreedBytes = 5;
    full.lastRegrownBytes = 9;
    full.lifetimeFreedBytes = 50;
    full.groups = std::set{SmartPlungeGroup::developer, SmartPlungeGroup::rebuilt};
    full.lastCheckedAt = Date(seconds(1'740'903'360));
    auto json = full.toJSON();
    EXPECT_EQ(json["lastRunAt"], "2025-03-02T08:15:00Z");
    EXPECT_EQ(json["groups"], (nlohmann::json{"rebuilt", "developer"}));
    EXPECT_EQ(SmartPlungeLedger::fromJSON(json), full);

    auto minimal = SmartPlungeLedger::fromJSON(
        nlohmann::json::parse(R"({"schedule":"weekly","lastFreedBytes":1,"lifetimeFreedBytes":2,"lastRunAt":null,"x":1})"));
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->lastRunAt, std::nullopt);
    EXPECT_EQ(minimal->enabledGroups().size(), 5u);

    auto repeated = SmartPlungeLedger::fromJSON(nlohmann::json::parse(
        R"({"schedule":"off","lastFreedBytes":0,"lifetimeFreedBytes":0,"groups":["logs","logs"]})"));
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->groups, std::set{SmartPlungeGroup::logs});
    auto none = SmartPlungeLedger::fromJSON(
        nlohmann::json::parse(R"({"schedule":"off","lastFreedBytes":0,"lifetimeFreedBytes":0,"groups":[]})"));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->enabledGroups().empty());

    for (const char* bad : {R"({"schedule":"hourly","lastFreedBytes":0,"lifetimeFreedBytes":0})",
                            R"({"schedule":"off","lifetimeFreedBytes":0})",
                            R"({"schedule":"off","lastFreedBytes":0,"lifetimeFreedBytes":0,"groups":["pets"]})",
                            R"({"schedule":"off","lastFreedBytes":0,"lifetimeFreedBytes":0,"lastRunAt":"yesterday"})",
                            R"([])"}) {
        EXPECT_FALSE(SmartPlungeLedger::fromJSON(nlohmann::json::parse(bad))) << bad;
    }
}

}  // namespace
}  // namespace smartPlungeTest
}  // namespace vantry
