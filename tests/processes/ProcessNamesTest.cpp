#include "processes/DevServerNames.h"
#include "processes/SystemProcessNames.h"

#include <gtest/gtest.h>

namespace vantry {
namespace processNamesTest {
namespace {

TEST(ProcessNamesTest, SystemDescriptions) {
    struct Case {
        const char* name;
        std::optional<std::string> expected;
    };
    for (const auto& c : std::vector<Case>{
             {"WindowServer", "Draws everything on screen"},
             {"WINDOWSERVER", "Draws everything on screen"},
             {"kernel_task", "System core · thermal & CPU"},
             {"mdworker_shared", "Desktop search · indexing files"},
             {"mds", "Desktop search · file index"},
             {"com.apple.WebKit.WebContent", "Safari web page"},
             {"Google Chrome Helper (Renderer)", "App · web/render helper"},
             {"Slack Helper (GPU)", "App · GPU rendering"},
             {"Slack Helper", "App · background helper"},
             {"chrome_crashpad_handler", "Crash handler"},
             {"timed", "Keeps the clock in sync"},
             {"dasd", "Background task scheduler"},
             {"totally-unknown", std::nullopt},
             {"bird", std::nullopt},  // the BIRD routing daemon here, no file-sync agent
         }) {
        EXPECT_EQ(systemFriendlyName(c.name), c.expected) << c.name;
    }
    EXPECT_EQ(systemProcessNameCount(), 99u);
}

TEST(ProcessNamesTest, LabelsFallBackToTheSpawnerThenTheProject) {
    TrackedProcess cursor;
    cursor.executablePath = "/Applications/Cursor.app/Contents/MacOS/Cursor";
    cursor.spawner = {SpawnerKind::editor, "Cursor", std::nullopt};
    EXPECT_EQ(processFriendlyLabel(cursor), "Cursor · editor");

    TrackedProcess agent;
    agent.comm = "aider";
    agent.spawner = {SpawnerKind::agent, "Aider", AgentRole::cli};
    EXPECT_EQ(processFriendlyLabel(agent), "Aider · AI agent");

    TrackedProcess user;
    user.executablePath = "/home/me/shop/bin/server";
    user.spawner = {SpawnerKind::user, "server", std::nullopt};
    EXPECT_EQ(processFriendlyLabel(user), std::nullopt);
    user.project = "shop";
    EXPECT_EQ(processFriendlyLabel(user), "in shop");

    TrackedProcess node = user;
    node.executablePath = "/usr/bin/node";
    EXPECT_EQ(processFriendlyLabel(node), "Node.js runtime") << "the table comes before the spawner";
}

TrackedProcess withArgs(std::string args, std::optional<std::string> project = std::nullopt) {
    TrackedProcess process;
    process.args = std::move(args);
    process.project = std::move(project);
    return process;
}

TEST(ProcessNamesTest, DevServerLabels) {
    struct Case {
        std::string args;
        std::optional<std::string> project;
        std::optional<std::string> label;
    };
    for (const auto& c : std::vector<Case>{
             {"node /Users/me/shop/node_modules/.bin/vite", std::nullopt, "Vite dev server · shop"},
             {"node /Users/me/shop/node_modules/next/dist/server/lib/start-server.js", std::nullopt, "Next.js · shop"},
             {"/opt/homebrew/bin/python3 /Users/me/api/manage.py runserver", std::nullopt, "manage.py · api"},
             {"node /x/node_modules/.bin/jest --watch", "web", "Jest tests · web"},
             {"node next-server", std::nullopt, "Next.js"},
             {"/usr/local/bin/tsc", std::nullopt, "TypeScript compiler"},
             {"server", std::nullopt, std::nullopt},
             {"server", "shop", "shop"},
             {"", std::nullopt, std::nullopt},
         }) {
        EXPECT_EQ(devServerLabel(withArgs(c.args, c.project)), c.label) << c.args;
    }
    EXPECT_EQ(devToolName("NODE /x/VITE"), "vite") << "tool words match in any letter case";
    EXPECT_EQ(devToolName("ruby Script.RB"), std::nullopt) << "script suffixes are case-sensitive";
    EXPECT_EQ(devToolFriendlyName("server.js"), "server.js");
    EXPECT_EQ(projectNameFromArgs("/usr/local/bin/node /app.js"), std::nullopt) << "'/' and 'local' are generic";
}

TEST(ProcessNamesTest, RestartHints) {
    struct Case {
        std::string label;
        bool isApp;
        std::string hint;
    };
    for (const auto& c : std::vector<Case>{
             {"Vite dev server · shop", false, "auto-restarts on next dev run"},
             {"Vitest · shop", false, "restarts on next test run"},
             {"Jest tests", false, "restarts on next test run"},
             {"TypeScript server", false, "restarts when you reopen the project"},
             {"rust-analyzer", false, "restarts when you reopen the file"},
             {"watchman", false, "auto-restarts on demand"},
             {"manage.py · api", false, "relaunches when you need it"},
             {"in nextgen", false, "auto-restarts on next dev run"},
             {"Vite dev server", true, "reopen from the dock or panel"},
         }) {
        EXPECT_EQ(restartHint(c.label, c.isApp), c.hint) << c.label;
    }
    EXPECT_EQ(systemProcessAlias("WindowServer"), "System display engine");
    EXPECT_EQ(systemProcessAlias("windowserver"), std::nullopt);
}

}  // namespace
}  // namespace processNamesTest
}  // namespace vantry
