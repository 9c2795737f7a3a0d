#include "DaemonHarness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry::test {
namespace daemonLaunchdTest {
namespace {

using nlohmann::json;

constexpr const char* kRefusal = "That background item is not one Vantry's helper may change.";

std::string plist(std::string_view label) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Label</key><string>" +
           std::string(label) + "</string></dict></plist>\n";
}

// launchctl is a script that notes its arguments and exits with the status
// found in codes/<first argument> (0 when there is none).
class DaemonLaunchdTest : public ::testing::Test {
protected:
    DaemonLaunchdTest() {
        std::filesystem::create_directories(folder_ / "codes");
        writeScript(folder_, "tools/launchctl", R"(#!/bin/sh
echo "$*" >> ")" + folder_ / "launchctl.log" + R"("
code=0
[ -f ")" + folder_ / "codes" + R"(/$1" ] && code=$(cat ")" + folder_ / "codes" + R"(/$1")
exit $code
)");
        daemon_.emplace(folder_, DaemonOptions{.tools = {{"launchctl", folder_ / "tools/launchctl"}}});
        client_ = ProbeClient::connect(daemon_->socketPath());
    }

    void item(const std::string& systemPath, const std::string& label, mode_t mode = 0644) {
        std::string full = folder_.write("root" + systemPath, plist(label));
        ::chmod(full.c_str(), mode);
    }
    void failWith(const std::string& subcommand, int code) {
        folder_.write("codes/" + subcommand, std::to_string(code));
    }
    json toggle(const std::string& label, const std::string& path, bool enable) {
        return client_->call(DaemonOperation::setLaunchdItem,
                             {{"label", label}, {"plistPath", path}, {"enable", enable}})
            .value_or(json());
    }
    std::string runs() const { return readFile(folder_ / "launchctl.log"); }

    TempFolder folder_;
    std::optional<DaemonProcess> daemon_;
    std::optional<ProbeClient> client_;
};

TEST_F(DaemonLaunchdTest, RefusedItemsRunNothing) {
    ASSERT_TRUE(client_);
    item("/Library/LaunchDaemons/com.apple.thing.plist", "com.apple.thing");
    item("/Library/LaunchDaemons/com.crowdstrike.falcond.plist", "com.crowdstrike.falcond");
    item("/Library/LaunchAgents/org.example.w.plist", "org.example.w", 0666);
    const std::pair<std::string, std::string> refused[] = {
        {"com.apple.thing", "/Library/LaunchDaemons/com.apple.thing.plist"},
        {"com.vantry.bellows", "/Library/LaunchDaemons/com.vantry.bellows.plist"},
        {"com.crowdstrike.falcond", "/Library/LaunchDaemons/com.crowdstrike.falcond.plist"},
        {"org.example.w", "/Library/LaunchAgents/org.example.w.plist"},
        {"org.example", "/etc/systemd/system/org.example.plist"},
        {"org.example; reboot", "/Library/LaunchDaemons/org.example.plist"},
    };
    for (const auto& [label, path] : refused) {
        auto reply = toggle(label, path, false);
        EXPECT_EQ(reply["ok"], false) << label;
        EXPECT_EQ(reply["error"], kRefusal) << label;
    }
    EXPECT_EQ(runs(), "");
    EXPECT_TRUE(daemon_->waitForLog("systemd toggle refused (securityAgent): <private>"));
    EXPECT_TRUE(daemon_->waitForLog("systemd toggle refused (unsafeOwnership): <private>"));
}

TEST_F(DaemonLaunchdTest, AgentsAreSwitchedInTheCallersDomainAndDaemonsInTheSystemDomain) {
    ASSERT_TRUE(client_);
    if (!runningAsRoot()) GTEST_SKIP() << "root-owned property lists need root";
    item("/Library/LaunchAgents/org.example.a.plist", "org.example.a");
    item("/Library/LaunchDaemons/org.example.d.plist", "org.example.d");
    std::string uid = std::to_string(::geteuid());

    auto enabled = toggle("org.example.a", "/Library/LaunchAgents/org.example.a.plist", true);
    EXPECT_EQ(enabled["ok"], true);
    EXPECT_TRUE(enabled["error"].is_null());
    auto disabled = toggle("org.example.d", "/Library/LaunchDaemons/org.example.d.plist", false);
    EXPECT_EQ(disabled["ok"], true);
    EXPECT_EQ(runs(), "enable gui/" + uid + "/org.example.a\nbootstrap gui/" + uid +
                          " /Library/LaunchAgents/org.example.a.plist\n"
                          "bootout system/org.example.d\ndisable system/org.example.d\n");
    EXPECT_TRUE(daemon_->waitForLog("systemd enable in gui/" + uid + " → ok"));
    EXPECT_TRUE(daemon_->waitForLog("systemd disable in system → ok"));
}

TEST_F(DaemonLaunchdTest, TheFirstFailingRunNamesTheErrorAndTheSecondStillRuns) {
    ASSERT_TRUE(client_);
    if (!runningAsRoot()) GTEST_SKIP() << "root-owned property lists need root";
    item("/Library/LaunchDaemons/org.example.d.plist", "org.example.d");
    const std::string path = "/Library/LaunchDaemons/org.example.d.plist";

    failWith("bootout", 3);
    EXPECT_EQ(toggle("org.example.d", path, false)["error"], "launchctl bootout failed");
    failWith("disable", 1);
    EXPECT_EQ(toggle("org.example.d", path, false)["error"], "launchctl bootout failed");
    failWith("bootout", 0);
    EXPECT_EQ(toggle("org.example.d", path, false)["error"], "launchctl disable failed");
    failWith("bootstrap", 5);
    EXPECT_EQ(toggle("org.example.d", path, true)["error"], "launchctl bootstrap failed");
    failWith("enable", 1);
    auto both = toggle("org.example.d", path, true);
    EXPECT_EQ(both["ok"], false);
    EXPECT_EQ(both["error"], "launchctl enable failed");
    EXPECT_EQ(runs().substr(runs().rfind("enable system")), "enable system/org.example.d\nbootstrap system " + path + "\n");
    EXPECT_TRUE(daemon_->waitForLog("systemd enable in system → failed"));
}

TEST(DaemonLaunchdToolTest, AMissingLaunchctlFailsTheFirstRun) {
    if (!runningAsRoot()) GTEST_SKIP() << "root-owned property lists need root";
    TempFolder folder;
    DaemonProcess daemon(folder);
    folder.write("root/Library/LaunchAgents/org.example.a.plist", plist("org.example.a"));
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::setLaunchdItem, {{"label", "org.example.a"},
                                                                {"plistPath", "/Library/LaunchAgents/org.example.a.plist"},
                                                                {"enable", false}});
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["error"], "launchctl bootout failed");
}

}  // namespace
}  // namespace daemonLaunchdTest
}  // namespace vantry::test
