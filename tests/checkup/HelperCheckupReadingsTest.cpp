#include "checkup/HelperCheckupReadings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace vantry {
namespace helperCheckupReadingsTest {
namespace {

using namespace std::chrono;

CheckupReadings sample() {
    CheckupReadings readings;
    readings.firewall.state = HelperSection::State::read;
    readings.firewall.filtering = false;
    readings.listeners.state = HelperSection::State::read;
    readings.listeners.reachablePrograms = {"sshd"};
    readings.listeners.loopbackOnlyPrograms = {"postgres"};
    readings.driveHealth.state = HelperSection::State::read;
    readings.driveHealth.drives = {{"/dev/sda", true}, {"/dev/sdb", false}};
    readings.snapshots.markAbsent("a btrfs or LVM root volume");
    readings.crashRecords.markFailed({HelperSection::Problem::Kind::toolTimedOut, "pstore", -2, ""});
    return readings;
}

TEST(HelperCheckupReadingsTest, SectionsBecomeReadingsOrTheErrorsTheyStandFor) {
    // The wire form reads back as it was written.
    nlohmann::json wire = sample();
    EXPECT_EQ(wire["snapshots"], nlohmann::json::parse(R"({"state":"absent","source":"a btrfs or LVM root volume"})"));
    EXPECT_EQ(wire.get<CheckupReadings>(), sample());
    wire["firewall"].erase("filtering");
    EXPECT_THROW((void)wire.get<CheckupReadings>(), nlohmann::json::exception);

    int calls = 0;
    auto now = steady_clock::time_point{};
    HelperCheckupReadings readings(
        [&calls]() -> std::expected<CheckupReadings, std::string> {
            ++calls;
            return sample();
        },
        [&now] { return now; });
    EXPECT_EQ(readings.firewallIsOn().value(), false);
    EXPECT_EQ(readings.listeners().value(), (CheckupProbes::ListeningReading{{"sshd"}, {"postgres"}}));
    EXPECT_EQ(readings.driveFailing().value(), true);
    EXPECT_EQ(readings.snapshotCount().error(), ProbeError::toolMissing("a btrfs or LVM root volume"));
    EXPECT_EQ(readings.crashRecords().error(), ProbeError::toolTimedOut("pstore"));
    EXPECT_EQ(calls, 1);  // one helper call serves the whole run
    now += seconds(31);
    (void)readings.firewallIsOn();
    EXPECT_EQ(calls, 2);
}

TEST(HelperCheckupReadingsTest, AHelperThatDoesNotAnswerFailsEachReading) {
    HelperCheckupReadings readings([]() -> std::expected<CheckupReadings, std::string> {
        return std::unexpected(std::string("the helper is not running"));
    });
    auto firewall = readings.firewallIsOn();
    ASSERT_FALSE(firewall);
    EXPECT_EQ(firewall.error().userMessage(),
              "the privileged helper's readings could not be read: the helper is not running");
    EXPECT_EQ(readings.driveFailing().error().kind, ProbeError::Kind::pathUnreadable);
}

}  // namespace
}  // namespace helperCheckupReadingsTest
}  // namespace vantry
