#include "DaemonHarness.h"

#include "privileged/MaintenanceResult.h"

#include <gtest/gtest.h>

namespace vantry::test {
namespace daemonToolTest {
namespace {

using nlohmann::json;

// The tools are scripts that print recorded outputs and note how they were run.
class DaemonToolTest : public ::testing::Test {
protected:
    DaemonToolTest() {
        const std::string notes = folder_ / "notes";
        std::filesystem::create_directories(notes);
        writeScript(folder_, "tools/sh", R"(#!/bin/sh
env > ")" + notes + R"(/env"
printf '%s\n' "$1|$2" >> ")" + notes + R"(/commands"
case "$2" in
  "mdutil -i on /; mdutil -E /") echo "indexing refused"; exit 3 ;;
  "pmset -a powermode 1") printf ' \n\t\n  \n'; exit 0 ;;
  *) echo "unexpected"; exit 99 ;;
esac
)");
        writeScript(folder_, "tools/resolvectl", R"(#!/bin/sh
printf '%s\n' "resolvectl $*" >> ")" + notes + R"(/commands"
printf '  flushed \n'; echo "warned" >&2
)");
        writeScript(folder_, "tools/sfltool", R"(#!/bin/sh
echo "$*" > ")" + notes + R"(/sfltool"
printf '  Records for UID 501\n #1: item\n\n'
echo "noise" >&2
)");
        writeScript(folder_, "tools/lsof", R"(#!/bin/sh
echo "$*" >> ")" + notes + R"(/lsof"
case "$3" in
  -sTCP:LISTEN) printf 'p1\ncsshd\nn*:22\n' ;;
  -sTCP:ESTABLISHED) printf 'p2\ncbad\377name\nn10.0.0.2:22->10.0.0.3:5000\n' ;;
esac
echo "lsof: WARNING" >&2
)");
    }

    DaemonOptions withTools() const {
        return {.tools = {{"sh", folder_ / "tools/sh"},
                          {"resolvectl", folder_ / "tools/resolvectl"},
                          {"sfltool", folder_ / "tools/sfltool"},
                          {"lsof", folder_ / "tools/lsof"}}};
    }
    std::string note(const std::string& name) const { return readFile(folder_ / ("notes/" + name)); }

    TempFolder folder_;
};

TEST_F(DaemonToolTest, MaintenanceRunsOnlyAllowListedTasksInOrder) {
    DaemonProcess daemon(folder_, withTools());
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::runMaintenance,
                              {{"taskIDs", {"dns", "DNS", "dns; rm -rf /", "spotlight", "energy.1"}}});
    ASSERT_TRUE(reply);
    auto results = (*reply)["data"].get<std::vector<MaintenanceResult>>();
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[0], (MaintenanceResult{"dns", true, 0, "flushed \nwarned"}));
    EXPECT_EQ(results[1], (MaintenanceResult{"DNS", false, -1, "Unknown maintenance task"}));
    EXPECT_EQ(results[2], (MaintenanceResult{"dns; rm -rf /", false, -1, "Unknown maintenance task"}));
    EXPECT_EQ(results[3], (MaintenanceResult{"spotlight", false, 3, "indexing refused"}));
    EXPECT_EQ(results[4], (MaintenanceResult{"energy.1", true, 0, ""}));

    EXPECT_EQ(note("commands"),
              "resolvectl flush-caches\n-c|mdutil -i on /; mdutil -E /\n"
              "-c|pmset -a powermode 1\n");
    // The tools get PATH and nothing of the daemon's own environment.
    std::string environment = note("env");
    EXPECT_NE(environment.find("PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"), std::string::npos);
    EXPECT_EQ(environment.find("HOME="), std::string::npos);
    EXPECT_EQ(environment.find("XDG_"), std::string::npos);

    EXPECT_TRUE(daemon.waitForLog("maintenance 'dns' ok"));
    EXPECT_TRUE(daemon.waitForLog("maintenance 'spotlight' failed (exit 3)"));
    EXPECT_TRUE(daemon.waitForLog("maintenance rejected: unknown task id '<private>'"));
    EXPECT_EQ(daemon.log().find("rm -rf"), std::string::npos);

    auto none = client->call(DaemonOperation::runMaintenance, {{"taskIDs", json::array()}});
    ASSERT_TRUE(none);
    EXPECT_EQ((*none)["data"], json::array());
}

TEST_F(DaemonToolTest, TheDnsTaskFlushesTheCacheThisComputerKeeps) {
    writeScript(folder_, "tools/nscd", R"(#!/bin/sh
printf '%s\n' "nscd $*" >> ")" + (folder_ / "notes") + R"(/commands"
)");
    struct Case {
        const char* name;
        bool nscd;
        MaintenanceResult result;
        std::string ran;
    };
    for (const auto& c : {Case{"nscd alone", true, {"dns", true, 0, ""}, "nscd --invalidate=hosts\n"},
                          Case{"no resolver", false, {"dns", false, -1, "No DNS cache on this computer"}, ""}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_ / "notes/commands");
        DaemonOptions options{.tools = {{"sh", folder_ / "tools/sh"}}};
        if (c.nscd) options.tools["nscd"] = folder_ / "tools/nscd";
        TempFolder own;  // a socket of its own for each daemon
        DaemonProcess daemon(own, options);
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        auto reply = client->call(DaemonOperation::runMaintenance, {{"taskIDs", {"dns"}}});
        ASSERT_TRUE(reply);
        auto results = (*reply)["data"].get<std::vector<MaintenanceResult>>();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(std::filesystem::exists(folder_ / "notes/commands") ? note("commands") : std::string(), c.ran);
    }
}

TEST_F(DaemonToolTest, AShellThatCannotStartGivesItsReason) {
    DaemonProcess daemon(folder_);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto reply = client->call(DaemonOperation::runMaintenance, {{"taskIDs", {"energy.2"}}});
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["data"][0], json::parse(R"({"id":"energy.2","ok":false,"exit":-1,
                                                   "output":"No such file or directory"})"));
    EXPECT_TRUE(daemon.waitForLog("maintenance 'energy.2' failed (exit -1)"));
}

TEST_F(DaemonToolTest, BackgroundItemsDumpIsTheToolsOutputUntrimmed) {
    {
        DaemonProcess daemon(folder_, withTools());
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        auto reply = client->call(DaemonOperation::dumpBackgroundItems);
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["text"], "  Records for UID 501\n #1: item\n\n");
        EXPECT_EQ(note("sfltool"), "dumpbtm\n");
    }
    TempFolder bare;
    DaemonProcess daemon(bare);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    EXPECT_EQ((*client->call(DaemonOperation::dumpBackgroundItems))["text"], "");
}

TEST_F(DaemonToolTest, NetworkListingJoinsBothLsofRunsWithTheSeparator) {
    {
        DaemonProcess daemon(folder_, withTools());
        auto client = ProbeClient::connect(daemon.socketPath());
        ASSERT_TRUE(client);
        auto reply = client->call(DaemonOperation::systemNetworkConnections);
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["text"],
                  "p1\ncsshd\nn*:22\n\n\x01vantry-section\x01\np2\ncbad\xEF\xBF\xBDname\nn10.0.0.2:22->10.0.0.3:5000\n");
        EXPECT_EQ(note("lsof"), "-nP -iTCP -sTCP:LISTEN -F pcnT\n-nP -iTCP -sTCP:ESTABLISHED -F pcnT\n");
    }
    TempFolder bare;
    DaemonProcess daemon(bare);
    auto client = ProbeClient::connect(daemon.socketPath());
    ASSERT_TRUE(client);
    auto empty = client->call(DaemonOperation::systemNetworkConnections);
    ASSERT_TRUE(empty);
    EXPECT_EQ((*empty)["text"], "\n\x01vantry-section\x01\n");
    EXPECT_EQ((*empty)["text"].get<std::string>().size(), 18u);
}

}  // namespace
}  // namespace daemonToolTest
}  // namespace vantry::test
