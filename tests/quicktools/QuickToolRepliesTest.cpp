#include "privileged/DnsFlushCommand.h"
#include "quicktools/KeepAwakePlan.h"
#include "quicktools/PublicAddressService.h"
#include "quicktools/QuickToolReplies.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace vantry {
namespace quickToolRepliesTest {
namespace {

using namespace std::chrono;

constexpr const char* kRouteHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(QuickToolRepliesTest, TheDefaultRouteIsTheUpOneWithTheLowestMetric) {
    struct Case {
        const char* name;
        std::string table;
        std::optional<std::string> interface;
    };
    const Case cases[] = {
        {"a tunnel with a lower metric wins over the wired port",
         std::string(kRouteHeader) + "enp3s0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                     "wg0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0\n"
                                     "enp3s0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         "wg0"},
        {"a route that is down does not count",
         std::string(kRouteHeader) + "wlan0\t00000000\t0102A8C0\t0002\t0\t0\t10\t00000000\t0\t0\t0\n"
                                     "eth1\t00000000\t0102A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
         "eth1"},
        {"broken lines are skipped",
         std::string(kRouteHeader) + "garbage\n\tonly\ttwo\n"
                                     "eth0\tZZZZZZZZ\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
                                     "eth0\t00000000\t0102A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
         "eth0"},
        {"no default route", std::string(kRouteHeader) + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         std::nullopt},
        {"an unreadable file", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickToolReplies::defaultRouteInterface(c.table), c.interface);
    }
}

TEST(QuickToolRepliesTest, TheSourceVolumeIsTheFirstPercentage) {
    struct Case {
        const char* text;
        std::optional<int> percent;
    };
    const Case cases[] = {
        {"Volume: front-left: 42598 /  65% / -11.23 dB,   front-right: 42598 /  65% / -11.23 dB\n"
         "        balance 0.00\n",
         65},
        {"Volume: mono: 0 /   0% / -inf dB\n", 0},
        {"Volume: mono: 98304 / 150% / 10.57 dB\n", 150},
        {"Connection failure: Connection refused\n", std::nullopt},
        {"100 percent", std::nullopt},
        {"%", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuickToolReplies::sourceVolumePercent(c.text), c.percent);
    }
}

TEST(QuickToolRepliesTest, OnlyAnAddressCountsAsThePublicAnswer) {
    const std::string longest = "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255";  // 45 characters
    ASSERT_EQ(longest.size(), 45u);
    struct Case {
        std::string body;
        std::optional<std::string> address;
    };
    const Case cases[] = {
        {"203.0.113.7\n", "203.0.113.7"},
        {"  2001:db8::1  ", "2001:db8::1"},
        {longest, longest},
        {longest + "0", std::nullopt},
        {"Forbidden", std::nullopt},
        {"<html>203.0.113.7</html>", std::nullopt},
        {"203.0.113.7 extra", std::nullopt},
        {"999.1.1.1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(QuickToolReplies::publicAddress(c.body), c.address);
    }
}

TEST(QuickToolRepliesTest, TheAddressServiceMustBeHttpsWithAHost) {
    struct Case {
        const char* setting;
        bool accepted;
    };
    const Case cases[] = {
        {"https://ip.example.net/plain", true}, {"https://ip.example.net", true},
        {"http://ip.example.net", false},       {"https://", false},
        {"https://user@ip.example.net", false}, {"https://ip.example.net/a b", false},
        {"", false},                            {"ftp://ip.example.net", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(publicAddressServiceURL(c.setting).has_value(), c.accepted);
    }
}

TEST(QuickToolRepliesTest, AStoredHiddenFilesValueReadsAsShownOrNot) {
    struct Case {
        const char* name;
        std::optional<PreferenceValue> stored;
        bool shown;
    };
    const Case cases[] = {
        {"true", PreferenceValue::boolean(true), true},  {"false", PreferenceValue::boolean(false), false},
        {"YeS", PreferenceValue::string("YeS"), true},   {"TRUE", PreferenceValue::string("TRUE"), true},
        {"1 text", PreferenceValue::string("1"), true},  {"NO", PreferenceValue::string("NO"), false},
        {"0 text", PreferenceValue::string("0"), false}, {"other text", PreferenceValue::string("on"), false},
        {"2", PreferenceValue::integer(2), true},        {"0", PreferenceValue::integer(0), false},
        {"-0.0", PreferenceValue::real(-0.0), false},    {"0.5", PreferenceValue::real(0.5), true},
        {"removed", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuickToolReplies::hiddenFilesShown(c.stored), c.shown);
    }
}

TEST(QuickToolRepliesTest, TheDnsFlushUsesTheResolverThatIsInstalled) {
    auto only = [](std::set<std::string> installed) {
        return [installed](const std::string& tool) -> std::optional<std::string> {
            if (!installed.contains(tool)) return std::nullopt;
            return "/usr/bin/" + tool;
        };
    };
    EXPECT_EQ(dnsFlushCommand(only({"resolvectl", "nscd"})),
              (std::vector<std::string>{"/usr/bin/resolvectl", "flush-caches"}));
    EXPECT_EQ(dnsFlushCommand(only({"nscd"})), (std::vector<std::string>{"/usr/bin/nscd", "--invalidate=hosts"}));
    EXPECT_EQ(dnsFlushCommand(only({})), std::nullopt);
}

// Keep Awake's child for each choice, at fixed times of a UTC day.
class KeepAwakePlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
    static Date at(int hour, int minute) {
        return sys_days{year{2026} / December / 19} + hours(hour) + minutes(minute);
    }
    std::unique_ptr<icu::Calendar> calendar;
};

TEST_F(KeepAwakePlanTest, TheChildLastsAsLongAsTheChoice) {
    struct Case {
        const char* name;
        AwakeDuration duration;
        Date now;
        std::vector<std::string> child;
        std::optional<Date> until;
    };
    const Date noon = at(12, 0);
    const Case cases[] = {
        {"until turned off: ends with the app", AwakeDuration::indefinite, noon,
         {"tail", "--pid=4242", "-f", "/dev/null"}, std::nullopt},
        {"one hour", AwakeDuration::hour, noon, {"sleep", "3600"}, noon + hours(1)},
        {"rest of the day at 22:30", AwakeDuration::restOfDay, at(22, 30), {"sleep", "1800"}, at(23, 0)},
        {"rest of the day at 23:10", AwakeDuration::restOfDay, at(23, 10), {"sleep", "3000"}, at(24, 0)},
        {"rest of the day at 23:00 sharp", AwakeDuration::restOfDay, at(23, 0), {"sleep", "3600"}, at(24, 0)},
        {"under a second still sleeps one", AwakeDuration::restOfDay, at(23, 0) - milliseconds(300), {"sleep", "1"},
         at(23, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AwakeConfig config{.system = true, .display = false, .duration = c.duration};
        const KeepAwakePlan portal = KeepAwakePlan::make(config, c.now, *calendar, 4242, true);
        EXPECT_EQ(portal.program, c.child.front());
        EXPECT_EQ(portal.arguments, std::vector<std::string>(c.child.begin() + 1, c.child.end()));
        EXPECT_EQ(portal.until, c.until);

        const KeepAwakePlan logind = KeepAwakePlan::make(config, c.now, *calendar, 4242, false);
        std::vector<std::string> inhibited{"--what=idle:sleep", "--who=Vantry", "--why=Keep Awake", "--mode=block"};
        inhibited.insert(inhibited.end(), c.child.begin(), c.child.end());
        EXPECT_EQ(logind.program, "systemd-inhibit");
        EXPECT_EQ(logind.arguments, inhibited);
        EXPECT_EQ(logind.portalFlags, 0u);
    }
}

TEST_F(KeepAwakePlanTest, ThePortalHoldsIdleOnlyWhenTheScreenStaysOn) {
    struct Case {
        bool system;
        bool display;
        unsigned flags;
    };
    for (const auto& c : {Case{true, false, 4}, Case{false, true, 12}, Case{true, true, 12}, Case{false, false, 4}}) {
        SCOPED_TRACE(testing::Message() << "system " << c.system << " display " << c.display);
        const AwakeConfig config{.system = c.system, .display = c.display, .duration = AwakeDuration::hour};
        EXPECT_EQ(KeepAwakePlan::make(config, at(9, 0), *calendar, 1, true).portalFlags, c.flags);
    }
}

}  // namespace
}  // namespace quickToolRepliesTest
}  // namespace vantry
