#include "DaemonHarness.h"

#include "privileged/FanCapability.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <thread>

namespace vantry::test {
namespace {

using nlohmann::json;

// Three chips, listed by number (hwmon2 before hwmon10):
// hwmon2: fan1 on a generic chip (pwm1_enable, pwm1, no RPM target), auto mode 5
//         fan2 with a speed target (fan2_target, pwm2_enable)
// hwmon10: fan1 on the Apple SMC driver (fan1_manual, fan1_output)
//          fan2 with speeds only (no mode file)
class DaemonFanTest : public ::testing::Test {
protected:
    DaemonFanTest() {
        put("hwmon2/name", "nct6775");
        put("hwmon2/fan1_input", "812\n");
        put("hwmon2/fan1_min", "300\n");
        put("hwmon2/fan1_max", "2000\n");
        put("hwmon2/pwm1_enable", "5\n");
        put("hwmon2/pwm1", "90\n");
        put("hwmon2/fan2_input", "1000\n");
        put("hwmon2/fan2_min", "500\n");
        put("hwmon2/fan2_max", "3000\n");
        put("hwmon2/fan2_target", "0\n");
        put("hwmon2/pwm2_enable", "2\n");
        put("hwmon10/name", "applesmc");
        put("hwmon10/fan1_input", "1799\n");
        put("hwmon10/fan1_min", "1200\n");
        put("hwmon10/fan1_max", "6000\n");
        put("hwmon10/fan1_manual", "0\n");
        put("hwmon10/fan1_output", "0\n");
        put("hwmon10/fan2_input", "2100\n");
        put("hwmon10/fan2_min", "1000\n");
        put("hwmon10/fan2_max", "5000\n");
        folder_.write("hwmon/readme", "not a chip");
    }

    void put(const std::string& relative, const std::string& value) { folder_.write("hwmon/" + relative, value); }
    std::string value(const std::string& relative) const {
        std::string text = readFile(folder_ / ("hwmon/" + relative));
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // Waits until the file reads `expected` (the daemon acts after we see the reply).
    bool becomes(const std::string& relative, const std::string& expected) const {
        for (int attempt = 0; attempt < 400; ++attempt) {
            if (value(relative) == expected) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    DaemonOptions options() const { return {.hwmonRoot = folder_ / "hwmon"}; }

    static json setFan(ProbeClient& client, int index, bool manual, int target) {
        return client.call(DaemonOperation::setFan, {{"index", index}, {"manual", manual}, {"targetRPM", target}})
            .value_or(json());
    }

    TempFolder folder_;
};

TEST_F(DaemonFanTest, CapabilitiesListEveryFanInChipOrder) {
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::capabilities);
    ASSERT_TRUE(reply);
    auto fans = (*reply)["data"].get<std::vector<FanCapability>>();
    ASSERT_EQ(fans.size(), 4u);
    EXPECT_EQ(fans[0], (FanCapability{0, 300, 2000, 812, true, false}));
    EXPECT_EQ(fans[1], (FanCapability{1, 500, 3000, 1000, true, false}));
    EXPECT_EQ(fans[2], (FanCapability{2, 1200, 6000, 1799, true, false}));
    EXPECT_EQ(fans[3], (FanCapability{3, 1000, 5000, 2100, false, false}));
    // The daemon always writes "manual".
    EXPECT_TRUE((*reply)["data"][3].contains("manual"));
}

TEST_F(DaemonFanTest, WithoutFanAccessEveryOperationIsStillAnswered) {
    TempFolder empty;
    DaemonProcess daemon(empty);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    EXPECT_EQ((*client->call(DaemonOperation::capabilities))["data"], json::array());
    EXPECT_EQ(setFan(*client, 0, true, 2000), json::parse(R"({"seq":2,"ok":false,"error":"SMC unavailable"})"));
    auto reset = client->call(DaemonOperation::resetAllToAuto);
    ASSERT_TRUE(reset);
    EXPECT_EQ((*reset)["ok"], false);
    EXPECT_EQ((*reset)["error"], "SMC unavailable");
    EXPECT_EQ((*client->call(DaemonOperation::ping))["text"], "16");
}

TEST_F(DaemonFanTest, ForcedTargetsAreClampedToTheFansRange) {
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);

    auto high = setFan(*client, 2, true, 9000);
    EXPECT_EQ(high["ok"], true);
    EXPECT_TRUE(high["error"].is_null());
    EXPECT_EQ(value("hwmon10/fan1_manual"), "1");
    EXPECT_EQ(value("hwmon10/fan1_output"), "6000");
    EXPECT_EQ(setFan(*client, 2, true, 10)["ok"], true);
    EXPECT_EQ(value("hwmon10/fan1_output"), "1200");

    EXPECT_EQ(setFan(*client, 1, true, 2400)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "1");
    EXPECT_EQ(value("hwmon2/fan2_target"), "2400");

    // No speed target on this chip: the duty stands for the share of the maximum.
    EXPECT_EQ(setFan(*client, 0, true, 1000)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "1");
    EXPECT_EQ(value("hwmon2/pwm1"), "128");
    EXPECT_EQ(setFan(*client, 0, true, 99999)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm1"), "255");

    auto capabilities = (*client->call(DaemonOperation::capabilities))["data"];
    EXPECT_EQ(capabilities[0]["manual"], true);
    EXPECT_EQ(capabilities[3]["manual"], false);
}

TEST_F(DaemonFanTest, RefusalsUseTheFanTexts) {
    put("hwmon2/fan2_max", "garbage\n");
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    EXPECT_EQ(setFan(*client, 3, true, 2000)["error"], "Fan 3 isn't controllable on this Mac");
    EXPECT_EQ(setFan(*client, 3, false, 0)["error"], "Fan 3 isn't controllable on this Mac");
    EXPECT_EQ(setFan(*client, 9, true, 2000)["error"], "Fan 9 isn't controllable on this Mac");
    EXPECT_EQ(setFan(*client, -1, true, 2000)["error"], "Fan -1 isn't controllable on this Mac");
    EXPECT_EQ(setFan(*client, 1, true, 2000)["error"], "Fan 1 min/max RPM unreadable");
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "2");

    if (!makeUnwritable(folder_ / "hwmon/hwmon10/fan1_manual")) GTEST_SKIP() << "cannot make a file unwritable";
    auto rejected = setFan(*client, 2, true, 2000);
    makeUnwritable(folder_ / "hwmon/hwmon10/fan1_manual", true);
    EXPECT_EQ(rejected["error"], "Fan 2 mode write rejected and this Mac has no Ftst unlock");

    ASSERT_TRUE(makeUnwritable(folder_ / "hwmon/hwmon10/fan1_output"));
    auto noTarget = setFan(*client, 2, true, 2000);
    makeUnwritable(folder_ / "hwmon/hwmon10/fan1_output", true);
    EXPECT_EQ(noTarget["ok"], false);
    EXPECT_EQ(noTarget["error"], "Target-RPM write failed for fan 2");
}

TEST_F(DaemonFanTest, HandingBackRestoresEachFansOwnAutomaticMode) {
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
    EXPECT_EQ(setFan(*client, 1, true, 1500)["ok"], true);
    EXPECT_EQ(setFan(*client, 2, true, 1500)["ok"], true);

    EXPECT_EQ(setFan(*client, 0, false, 0)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "5");
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "1");

    auto reset = client->call(DaemonOperation::resetAllToAuto);
    ASSERT_TRUE(reset);
    EXPECT_EQ((*reset)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "2");
    EXPECT_EQ(value("hwmon10/fan1_manual"), "0");
    EXPECT_EQ(value("hwmon10/fan1_output"), "0");
}

TEST_F(DaemonFanTest, HandingBackRestoresTheModeTheFanHadWhenItWasForced) {
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->call(DaemonOperation::ping));
    // Switched to another automatic mode after the daemon started.
    put("hwmon2/pwm1_enable", "3\n");
    EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "1");
    EXPECT_EQ(setFan(*client, 0, false, 0)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "3");
}

TEST_F(DaemonFanTest, FansGoBackWhenTheLastConnectionEnds) {
    DaemonProcess daemon(folder_, options());
    auto first = ProbeClient::connect(daemon.socketPath());
    auto second = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(second->call(DaemonOperation::ping));
    EXPECT_EQ(setFan(*first, 0, true, 1500)["ok"], true);
    first->close();
    // Give the daemon time to see the first connection end; the other one
    // still relies on the fans as they are.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "1");
    ASSERT_TRUE(second->call(DaemonOperation::ping));
    second->close();
    EXPECT_TRUE(becomes("hwmon2/pwm1_enable", "5"));
}

TEST_F(DaemonFanTest, StartAndStopHandEveryFanBack) {
    // Left forced by an earlier run that died.
    put("hwmon2/pwm2_enable", "1\n");
    put("hwmon10/fan1_manual", "1\n");
    {
        DaemonProcess daemon(folder_, options());
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        EXPECT_EQ(value("hwmon2/pwm2_enable"), "2");
        EXPECT_EQ(value("hwmon10/fan1_manual"), "0");
        EXPECT_EQ(value("hwmon2/pwm1_enable"), "5");

        EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
        daemon.signal(SIGTERM);
        EXPECT_EQ(daemon.waitForExit(), 0);
        EXPECT_EQ(value("hwmon2/pwm1_enable"), "5");
        EXPECT_TRUE(daemon.waitForLog("stopping on signal"));
    }
    // The service's stop step, after a daemon that could not hand back.
    put("hwmon2/pwm1_enable", "1\n");
    put("hwmon10/fan1_manual", "1\n");
    EXPECT_EQ(runDaemonToEnd({"--hand-back-fans", "--hwmon-root", folder_ / "hwmon"}), 0);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "2");
    EXPECT_EQ(value("hwmon10/fan1_manual"), "0");
}

}  // namespace
}  // namespace vantry::test
