#include "DaemonHarness.h"

#include "privileged/FanCapability.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

namespace vantry::test {
namespace daemonFanTest {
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
    EXPECT_EQ(setFan(*client, 3, true, 2000)["error"], "Fan 3 isn't controllable on this computer");
    EXPECT_EQ(setFan(*client, 3, false, 0)["error"], "Fan 3 isn't controllable on this computer");
    EXPECT_EQ(setFan(*client, 9, true, 2000)["error"], "Fan 9 isn't controllable on this computer");
    EXPECT_EQ(setFan(*client, -1, true, 2000)["error"], "Fan -1 isn't controllable on this computer");
    EXPECT_EQ(setFan(*client, 1, true, 2000)["error"], "Fan 1 min/max RPM unreadable");
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "2");

    if (!makeUnwritable(folder_ / "hwmon/hwmon10/fan1_manual")) GTEST_SKIP() << "cannot make a file unwritable";
    auto rejected = setFan(*client, 2, true, 2000);
    makeUnwritable(folder_ / "hwmon/hwmon10/fan1_manual", true);
    EXPECT_EQ(rejected["error"], "Fan 2 mode write rejected and this computer has no Ftst unlock");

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

// Forced again after another program changed its mode, a fan goes back to
// that program's mode, not to the one it had the first time.
TEST_F(DaemonFanTest, AFanForcedAgainGoesBackToTheModeItHadJustBefore) {
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
    put("hwmon2/pwm1_enable", "2\n");
    EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "1");
    EXPECT_EQ(setFan(*client, 0, false, 0)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "2");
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

// Fans another program put in manual mode are not the daemon's: start, a
// ping, an explicit hand-back and the last connection's end leave them alone.
TEST_F(DaemonFanTest, FansTheDaemonNeverForcedAreLeftAlone) {
    put("hwmon2/pwm2_enable", "1\n");
    put("hwmon10/fan1_manual", "1\n");
    put("hwmon10/fan1_output", "2500\n");
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->call(DaemonOperation::ping));
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "1");
    EXPECT_EQ(value("hwmon10/fan1_manual"), "1");
    // Automatic asked for a fan the daemon never forced: nothing to hand back.
    EXPECT_EQ(setFan(*client, 1, false, 0)["ok"], true);
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "1");
    EXPECT_EQ((*client->call(DaemonOperation::resetAllToAuto))["ok"], true);
    EXPECT_EQ(value("hwmon10/fan1_manual"), "1");
    EXPECT_EQ(value("hwmon10/fan1_output"), "2500");

    // A fan the daemon does force goes back at the last close; the others stay.
    EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
    client->close();
    EXPECT_TRUE(becomes("hwmon2/pwm1_enable", "5"));
    EXPECT_TRUE(daemon.waitForLog("handed 1 fans back"));
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "1");
    EXPECT_EQ(value("hwmon10/fan1_manual"), "1");
    EXPECT_EQ(value("hwmon10/fan1_output"), "2500");
}

TEST_F(DaemonFanTest, AStopSignalHandsForcedFansBack) {
    put("hwmon2/pwm2_enable", "1\n");
    DaemonProcess daemon(folder_, options());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
    EXPECT_EQ(setFan(*client, 2, true, 1500)["ok"], true);
    daemon.signal(SIGTERM);
    EXPECT_EQ(daemon.waitForExit(), 0);
    EXPECT_TRUE(daemon.waitForLog("stopping on signal"));
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "5");
    EXPECT_EQ(value("hwmon10/fan1_manual"), "0");
    EXPECT_EQ(value("hwmon10/fan1_output"), "0");
    EXPECT_EQ(value("hwmon2/pwm2_enable"), "1");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "fan-record"));
}

// The record outlives a daemon that is killed: the service's stop step puts
// the fan back to the mode it had, found by its device even when the chips
// are numbered anew.
TEST_F(DaemonFanTest, AForcedFanSurvivesAKillAndGoesBackToItsOwnMode) {
    folder_.mkdir("devices/platform/nct6775.656");
    folder_.symlink("hwmon/hwmon2/device", folder_ / "devices/platform/nct6775.656");
    {
        DaemonProcess daemon(folder_, options());
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
        ASSERT_EQ(value("hwmon2/pwm1_enable"), "1");
        daemon.signal(SIGKILL);
        ASSERT_TRUE(daemon.waitForExit());
    }
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "1");
    struct stat facts {};
    ASSERT_EQ(::stat((folder_ / "fan-record").c_str(), &facts), 0);
    EXPECT_EQ(facts.st_mode & 07777, 0600u);
    auto record = json::parse(readFile(folder_ / "fan-record"));
    ASSERT_EQ(record.size(), 1u);
    EXPECT_EQ(record[0]["channel"], 1);
    EXPECT_EQ(record[0]["before"], "5");
    EXPECT_EQ(record[0]["written"], "1");
    EXPECT_EQ(record[0]["modeFile"], "pwm1_enable");

    std::filesystem::rename(folder_ / "hwmon/hwmon2", folder_ / "hwmon/hwmon7");
    EXPECT_EQ(runDaemonToEnd({"--hand-back-fans", "--hwmon-root", folder_ / "hwmon", "--fan-record",
                              folder_ / "fan-record"}),
              0);
    EXPECT_EQ(value("hwmon7/pwm1_enable"), "5");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "fan-record"));
}

// A fan the daemon could not note down would stay forced if the daemon died,
// so it is not forced at all.
TEST_F(DaemonFanTest, AFanIsNotForcedWhenItCannotBeRecorded) {
    auto unrecorded = options();
    unrecorded.fanRecord = folder_ / "no-such-folder/fan-record";
    DaemonProcess daemon(folder_, unrecorded);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto refused = setFan(*client, 0, true, 1500);
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"], "Fan 0 can't be forced: the helper could not note how to hand it back");
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "5");
    EXPECT_EQ(value("hwmon2/pwm1"), "90");
}

TEST_F(DaemonFanTest, AFanChangedBySomeoneElseAfterwardsIsLeftAlone) {
    {
        DaemonProcess daemon(folder_, options());
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        EXPECT_EQ(setFan(*client, 0, true, 1500)["ok"], true);
        EXPECT_EQ(setFan(*client, 2, true, 1500)["ok"], true);
        daemon.signal(SIGKILL);
        daemon.waitForExit();
    }
    // Another controller takes fan 0 over; fan 2 is still as the daemon left it.
    put("hwmon2/pwm1_enable", "3\n");
    // The next start hands back what it can (its own socket, the same fans and record).
    TempFolder next;
    auto sameFans = options();
    sameFans.fanRecord = folder_ / "fan-record";
    DaemonProcess daemon(next, sameFans);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->call(DaemonOperation::ping));
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "3");
    EXPECT_EQ(value("hwmon10/fan1_manual"), "0");
    EXPECT_TRUE(daemon.waitForLog("handed 1 fans back; left 1 alone"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "fan-record"));
}

TEST_F(DaemonFanTest, ARecordAnyoneElseCouldWriteIsIgnored) {
    put("hwmon2/pwm1_enable", "1\n");
    std::string record = folder_.write(
        "fan-record", json::array({{{"device", std::filesystem::canonical(folder_ / "hwmon/hwmon2").string()},
                                    {"channel", 1},
                                    {"modeFile", "pwm1_enable"},
                                    {"before", "0"},
                                    {"written", "1"}}})
                          .dump());
    ASSERT_EQ(::chmod(record.c_str(), 0666), 0);
    EXPECT_EQ(runDaemonToEnd({"--hand-back-fans", "--hwmon-root", folder_ / "hwmon", "--fan-record", record}), 0);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "1");

    // The same record kept private is followed, but only for the fan's own mode file.
    ASSERT_EQ(::chmod(record.c_str(), 0600), 0);
    auto forged = json::parse(readFile(record));
    forged.push_back(forged[0]);
    forged[1]["modeFile"] = "pwm1";
    forged[1]["channel"] = 2;
    folder_.write("fan-record", forged.dump());
    EXPECT_EQ(runDaemonToEnd({"--hand-back-fans", "--hwmon-root", folder_ / "hwmon", "--fan-record", record}), 0);
    EXPECT_EQ(value("hwmon2/pwm1_enable"), "0");
    EXPECT_EQ(value("hwmon2/pwm1"), "90");
}

}  // namespace
}  // namespace daemonFanTest
}  // namespace vantry::test
