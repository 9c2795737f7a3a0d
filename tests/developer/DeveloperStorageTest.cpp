// node_modules folders and the developer storage breakdown over fixture
// folders, recorded find and git answers and a stand-in sizer.
#include "DeveloperFixtures.h"

#include "developer/DeveloperStorage.h"
#include "platform/Places.h"
#include "processes/CommandPresence.h"
#include "support/FakeCommandRunner.h"
#include "support/FakePushedRepository.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vantry {
namespace developerStorageTest {
namespace {

using test::FakeCommandRunner;
using test::TempFolder;

std::string program(std::string_view name) {
    std::string found = findCommand(name);
    return found.empty() ? std::string(name) : found;
}

std::vector<std::string> findArguments(const std::string& root) {
    return {root, "-maxdepth", "4", "-type", "d", "-name", "node_modules", "-prune", "-print"};
}

std::vector<std::string> gitArguments(const std::string& project, std::vector<std::string> rest) {
    return test::gitQuestion(project, std::move(rest));
}

// A project that is its own repository with an upstream and a remote, no
// stash, nothing changed or untracked and no submodule, and the commits git
// lists as on no remote.
void repository(FakeCommandRunner& runner, const std::string& project, const std::string& unpushed) {
    test::answerRepository(runner, program("git"), project, ShellResult{unpushed, "", 0}, ShellResult{"origin\n", "", 0},
                           std::string("H 100644 e69de29bb2d1d6434b8b29ae775ad8c2e48c5391 0\tindex.js\0", 61));
}

using test::sizes;

TEST(DeveloperStorageTest, RootsAreTheProjectFoldersThatExistThenTheWatchedOnesEachOnce) {
    TempFolder home;
    EXPECT_TRUE(nodeModulesRoots(home.path(), {}).empty());
    home.mkdir("code");
    home.mkdir("src");
    home.mkdir("Work Stuff");
    EXPECT_EQ(nodeModulesRoots(home.path(), {"~/code", home / "Work Stuff", "~/missing", home / "src"}),
              (std::vector<std::string>{home / "code", home / "src", home / "Work Stuff"}));
}

TEST(DeveloperStorageTest, FoldersFromFiveHundredthsAreListedLargestFirstWithWhetherTheyArePushed) {
    FakeCommandRunner runner;
    const std::string root = "/work/projects";
    runner.answer(program("find"), findArguments(root),
                  ShellResult{root + "/small/node_modules\n" + root + "/ahead/node_modules\n\n" + root +
                                  "/plain/node_modules\n" + root + "/synced/node_modules\n",
                              "find: permission denied", 1});
    repository(runner, root + "/ahead", "9c1e2f0\n");
    repository(runner, root + "/synced", "");
    runner.answer(program("git"), gitArguments(root + "/plain", {"rev-parse", "--show-toplevel"}),
                  ShellResult{"", "fatal: not a git repository", 128});
    const auto found = findNodeModules(runner, {root}, 30,
                                       sizes({{root + "/small/node_modules", 0.04},
                                              {root + "/ahead/node_modules", 2.0},
                                              {root + "/plain/node_modules", 0.05},
                                              {root + "/synced/node_modules", 0.5}}));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].project, "ahead");
    EXPECT_FALSE(found[0].pushed);
    EXPECT_EQ(found[0].id, root + "/ahead/node_modules");
    EXPECT_EQ(found[0].path, found[0].id);
    EXPECT_EQ(found[1].project, "synced");
    EXPECT_TRUE(found[1].pushed);
    EXPECT_EQ(found[2].project, "plain");
    EXPECT_FALSE(found[2].pushed);  // git failed: not proven pushed
    // A folder below the threshold is never asked of git.
    for (const auto& call : runner.calls()) EXPECT_EQ(std::count(call.arguments.begin(), call.arguments.end(), root + "/small"), 0);
}

TEST(DeveloperStorageTest, SixtyLinesARootAndTwiceTheLimitBeforeTheNextRoot) {
    FakeCommandRunner runner;
    std::string listing;
    std::map<std::string, double> table;
    for (int index = 0; index < 80; ++index) {
        const std::string path = "/a/p" + std::to_string(index) + "/node_modules";
        listing += path + "\n";
        table[path] = 1.0 + index;
    }
    runner.answer(program("find"), findArguments("/a"), ShellResult{listing, "", 0});
    runner.answer(program("find"), findArguments("/b"), ShellResult{"/b/q/node_modules\n/b/r/node_modules\n", "", 0});
    table["/b/q/node_modules"] = 500;
    table["/b/r/node_modules"] = 600;
    // Limit 40: the first root is cut at its 60th line, under twice the limit, so the next root adds both.
    const auto many = findNodeModules(runner, {"/a", "/b"}, 40, sizes(table));
    ASSERT_EQ(many.size(), 40u);
    EXPECT_EQ(many[0].project, "r");
    EXPECT_EQ(many[1].project, "q");
    EXPECT_EQ(many[2].project, "p59");
    // Limit 10: the first root stops at 20 entries; the second still adds one.
    const auto few = findNodeModules(runner, {"/a", "/b"}, 10, sizes(table));
    ASSERT_EQ(few.size(), 10u);
    EXPECT_EQ(few[0].project, "q");
    EXPECT_EQ(few[1].project, "p19");
    for (const auto& entry : few) EXPECT_NE(entry.project, "r");
    EXPECT_TRUE(findNodeModules(runner, {"/a"}, 0, sizes(table)).empty());
    // A root that is not absolute is never handed to find.
    const auto before = runner.calls().size();
    EXPECT_TRUE(findNodeModules(runner, {"-delete"}, 10, sizes(table)).empty());
    EXPECT_EQ(runner.calls().size(), before);
}

TEST(DeveloperStorageTest, TheRealFindReportsFourLevelsDownAndNeverInsideAReportedFolder) {
    if (findCommand("find").empty()) GTEST_SKIP() << "no find here";
    TempFolder root;
    root.mkdir("a/b/c/node_modules/inner/node_modules");
    root.mkdir("a/b/c/d/node_modules");
    root.mkdir("top/node_modules");
    SystemCommandRunner runner;
    std::vector<std::string> seen;
    findNodeModules(runner, {root.path()}, 30, [&](const std::string& path) {
        seen.push_back(path);
        return 0.0;
    });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{root / "a/b/c/node_modules", root / "top/node_modules"}));
}

TEST(DeveloperStorageTest, TheBreakdownKeepsRowsFromFiveHundredthsInItsOrderAndTheRestNeverNegative) {
    TempFolder home;
    Places::Sources sources;
    sources.home = home.path();
    sources.systemRoot = home.mkdir("root");
    const Places places(sources);
    std::vector<DevToolEntry> tools(2);
    tools[0].sizeGB = 1.5;
    tools[1].sizeGB = 0.5;
    std::vector<NodeModulesEntry> modules(1);
    modules[0].sizeGB = 0.049;
    std::vector<DiskCategory> categories(3);
    categories[0].ruleId = "npm";
    categories[0].sizeGB = 1.2;
    categories[1].ruleId = "derived";
    categories[1].sizeGB = 3.0;
    categories[2].ruleId = "trash";
    categories[2].sizeGB = 5.0;
    const auto measure = sizes({{places.home() + "/.docker", 0.3}});
    const auto rows = devStorageSegments(tools, modules, categories, 20.0, places, measure);
    std::vector<std::string> ids;
    for (const auto& row : rows) ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"toolchains", "docker", "caches", "other"}));
    EXPECT_DOUBLE_EQ(rows[0].sizeGB, 2.0);
    EXPECT_DOUBLE_EQ(rows[1].sizeGB, 0.3);
    EXPECT_DOUBLE_EQ(rows[2].sizeGB, 4.2);
    EXPECT_EQ(rows[2].label, "Caches & build");
    EXPECT_NEAR(rows[3].sizeGB, 20.0 - 6.5, 1e-9);
    EXPECT_EQ(rows[3].kind, StorageKind::other);

    const auto empty = devStorageSegments({}, {}, {}, 12.0, places, sizes({}));
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_DOUBLE_EQ(empty[0].sizeGB, 12.0);
    const auto over = devStorageSegments(tools, {}, {}, 1.0, places, sizes({}));
    EXPECT_EQ(over.back().sizeGB, 0.0);
}

}  // namespace
}  // namespace developerStorageTest
}  // namespace vantry
