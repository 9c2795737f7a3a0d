/*
 * Checks how command-line arguments become the daemon's configuration and how a configured tool
 * path is resolved to a program. The two halves meet in lookUpInSystemFolders: it is on for the
 * default tools and off for a path given with --tool, and locateTool obeys it.
 */
#include "daemon/DaemonConfig.h"
#include "daemon/ToolRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantry::daemon {
namespace daemonConfigTest {
namespace {

TEST(DaemonConfigTest, WithoutArgumentsItIsTheProductionDaemon) {
    auto config = parseDaemonArguments({});
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->socketPath);
    EXPECT_EQ(config->allowedClients, std::vector<std::string>{"/usr/bin/vantry"});
    EXPECT_EQ(config->hwmonRoot, "/sys/class/hwmon");
    EXPECT_EQ(config->fanRecordPath, "/run/com.vantry.bellows.fans");
    EXPECT_EQ(config->systemRoot, "/");
    EXPECT_EQ(config->tools.lsof.path, "/usr/sbin/lsof");
    EXPECT_TRUE(config->tools.lsof.lookUpInSystemFolders);
    EXPECT_FALSE(config->handBackFansOnly);
}

TEST(DaemonConfigTest, TestModeArguments) {
    // The first --allow-client replaces the default client and later ones add to the list, so
    // /usr/bin/vantry is no longer allowed here.
    auto config = parseDaemonArguments({"--socket", "/tmp/x/s", "--allow-client", "/a", "--allow-client", "/b",
                                        "--tool", "lsof=/t/lsof", "--system-root", "/r", "--hand-back-fans",
                                        "--fan-record", "/tmp/x/fans"});
    ASSERT_TRUE(config);
    EXPECT_EQ(config->socketPath, "/tmp/x/s");
    EXPECT_EQ(config->allowedClients, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(config->tools.lsof.path, "/t/lsof");
    // A tool named explicitly must not be swapped for the system's own when its path is missing.
    EXPECT_FALSE(config->tools.lsof.lookUpInSystemFolders);
    EXPECT_EQ(config->systemRoot, "/r");
    EXPECT_TRUE(config->handBackFansOnly);
    EXPECT_EQ(config->fanRecordPath, "/tmp/x/fans");
    // Refused in turn: a missing value, an empty one, a tool without a path, a relative tool path,
    // an unknown tool, a relative record path and an unknown option.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--socket"}, {"--socket", ""}, {"--tool", "lsof"}, {"--tool", "lsof=rel"},
          {"--tool", "rm=/bin/rm"}, {"--fan-record", "fans"}, {"--verbose"}}) {
        EXPECT_FALSE(parseDaemonArguments(bad)) << testing::PrintToString(bad);
    }
}

TEST(ToolRunnerTest, AToolMissingAtItsPathIsLookedForInTheSystemFoldersOnly) {
    // Which folder holds sh differs between systems, so any of the four will do.
    std::string found = locateTool({"/nowhere/sh", true});
    bool inSystemFolder = false;
    for (const char* folder : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
        inSystemFolder = inSystemFolder || found == std::string(folder) + "sh";
    }
    EXPECT_TRUE(inSystemFolder) << found;
    EXPECT_EQ(locateTool({"/nowhere/sh", false}), "/nowhere/sh");
    // When the search finds nothing, the configured path comes back unchanged.
    EXPECT_EQ(locateTool({"/nowhere/no-such-tool-anywhere", true}), "/nowhere/no-such-tool-anywhere");
    EXPECT_EQ(toolEnvironment(), std::vector<std::string>{"PATH=/usr/sbin:/usr/bin:/sbin:/bin"});
}

}  // namespace
}  // namespace daemonConfigTest
}  // namespace vantry::daemon
