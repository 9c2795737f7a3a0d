#include "processes/CommandPresence.h"
#include "disk/DiskRule.h"
#include "disk/DiskTestSupport.h"
#include "disk/StaleProjectCaches.h"
#include "disk/ToolLocations.h"
#include "files/FilesTestSupport.h"
#include "platform/Places.h"
#include "support/FakeCommandRunner.h"
#include "support/FakePushedRepository.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

namespace vantry {
namespace reclaimRulesTest {
namespace {

using test::FakeCommandRunner;
using test::TempFolder;

constexpr double kBytesPerGB = 1e9;  // gigabytes as every page counts them

std::vector<std::string> ids(const std::vector<DiskRule>& rules) {
    std::vector<std::string> result;
    for (const auto& rule : rules) result.push_back(rule.id);
    return result;
}

// A file whose blocks are really allocated, quickly.
std::string allocatedFile(const std::string& path, off_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::posix_fallocate(fd, 0, bytes), 0);
    ::close(fd);
    return path;
}

ShellResult printed(std::string out, int exit = 0) { return ShellResult{std::move(out), "", exit}; }

class ReclaimRulesTest : public ::testing::Test, protected test::FixtureHome {
protected:
    ReclaimRulesTest() {
        system.runner = &runner;
        system.places = &places;
        system.locate = [this](std::string_view name) -> std::string {
            auto found = installed.find(std::string(name));
            return found == installed.end() ? "" : found->second;
        };
    }

    FakeCommandRunner runner;
    std::map<std::string, std::string> installed;
    RuleSystem system;
};

TEST_F(ReclaimRulesTest, TheCatalogHoldsFourteenRulesInTableOrder) {
    auto rules = DiskRule::catalog();
    EXPECT_EQ(ids(rules), (std::vector<std::string>{"docker", "pnpm", "appcaches", "simulators", "derived", "devsupport",
                                                    "npm", "cargo", "gomod", "bun", "gradle", "brew", "ipsw", "logs"}));
    for (const auto& rule : rules) {
        auto row = rule.row(rule.id == "docker");
        EXPECT_EQ(row.reversible, std::holds_alternative<ReclaimMethod::MoveContents>(rule.method.kind)) << rule.id;
        EXPECT_TRUE(row.scanning);
        EXPECT_EQ(row.sizeGB, 0);
        EXPECT_EQ(row.isProtected, rule.id == "docker");
        EXPECT_EQ(row.group, rule.category);
    }
}

TEST_F(ReclaimRulesTest, WhichRulesApply) {
    struct Case {
        const char* name;
        RuleSettings settings;
        std::set<std::string> tools;
        std::vector<std::string> expected;
    };
    RuleSettings developer;
    developer.features = {FeatureFlag::developer};
    RuleSettings noApps = developer;
    noApps.clearAppCaches = false;
    RuleSettings noPackages = developer;
    noPackages.clearPackageCaches = false;
    RuleSettings plain;
    RuleSettings plainOff;
    plainOff.clearAppCaches = false;
    const std::set<std::string> every{"docker", "pnpm", "go", "brew"};
    const std::vector<Case> cases{
        {"without the developer flag only app caches", plain, every, {"appcaches", "ipsw", "logs"}},
        {"and only while their setting is on", plainOff, every, {}},
        {"every tool installed; never the simulators", developer, every,
         {"docker", "pnpm", "appcaches", "derived", "devsupport", "npm", "cargo", "gomod", "bun", "gradle", "brew", "ipsw",
          "logs"}},
        {"a missing tool drops its rule", developer, {"docker"},
         {"docker", "appcaches", "derived", "devsupport", "npm", "cargo", "bun", "gradle", "ipsw", "logs"}},
        {"a group switched off", noPackages, every, {"docker", "appcaches", "derived", "devsupport", "ipsw", "logs"}},
        {"app caches switched off", noApps, {},
         {"derived", "devsupport", "npm", "cargo", "bun", "gradle"}},
    };
    for (const auto& testCase : cases) {
        std::vector<std::string> asked;
        auto rules = DiskRule::applicable(testCase.settings, [&](std::string_view tool) {
            asked.emplace_back(tool);
            return testCase.tools.contains(std::string(tool));
        });
        EXPECT_EQ(ids(rules), testCase.expected) << testCase.name;
        // The tools are asked about even when their group is off.
        if (testCase.settings.features.contains(FeatureFlag::developer)) {
            EXPECT_EQ(asked, (std::vector<std::string>{"docker", "pnpm", "go", "brew"})) << testCase.name;
        }
    }
}

TEST_F(ReclaimRulesTest, FoldersAreMeasuredThroughThePlaceTableAndUnreadableOnesAreNamed) {
    const std::int64_t caches = test::allocated(test::writeBytes(home + "/Library/Caches/app/blob", 20'000, 1)) +
                                test::allocated(test::writeBytes(home + "/.cache/tool/blob", 40'000, 2));
    auto rules = DiskRule::catalog();
    auto rule = [&](const std::string& id) {
        return *std::find_if(rules.begin(), rules.end(), [&](const DiskRule& each) { return each.id == id; });
    };
    // "~/Library/Caches" also measures the Linux cache folder.
    auto appCaches = rule("appcaches").measure(system);
    EXPECT_DOUBLE_EQ(appCaches.gb, static_cast<double>(caches) / kBytesPerGB);
    EXPECT_TRUE(appCaches.couldNotLook.empty());

    // A folder that is not there is empty, not unknown.
    EXPECT_EQ(rule("gradle").measure(system), (RuleReading{0, {}}));

    std::string locked = folder.mkdir("homes/ada/.npm/_cacache");
    test::writeBytes(locked + "/index", 5'000, 3);
    ::chmod(locked.c_str(), 0);
    RuleReading npm;
    {
        test::ScopedFilePermissionsEnforced enforced;
        npm = rule("npm").measure(system);
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(npm.gb, 0);
    EXPECT_EQ(npm.couldNotLook, std::vector<std::string>{locked});

    // A tool rule measures its size paths without running the tool.
    const std::int64_t modules = test::allocated(test::writeBytes(home + "/go/pkg/mod/cache/x", 30'000, 4));
    EXPECT_DOUBLE_EQ(rule("gomod").measure(system).gb, static_cast<double>(modules) / kBytesPerGB);
    EXPECT_TRUE(runner.calls().empty());
}

TEST_F(ReclaimRulesTest, SizesPrintedByTools) {
    // The bytes each text stands for, by the tool's own units: Docker's
    // powers of 1,000, Homebrew's of 1,024, read back in gigabytes of 10^9.
    struct Case {
        const char* text;
        double step;
        double bytes;
    };
    const std::vector<Case> cases{
        {"1.5GB", 1000, 1.5e9},
        {"300MB", 1000, 300e6},
        {"12kB", 1000, 12e3},
        {"0B", 1000, 0},
        {"(12.3MB)", 1000, 0},
        {"2.3GB (45%)", 1000, 2.3e9},
        {"  1TB\t", 1000, 1e12},
        {"4.2 gb", 1000, 4.2e9},
        {"17", 1000, 0},
        {"1.5GB", 1024, 1.5 * 1073741824.0},
        {"300MB", 1024, 300 * 1048576.0},
        {"12KB", 1024, 12 * 1024.0},
        {"1TB", 1024, 1099511627776.0},
        {"512B", 1024, 0},
    };
    for (const auto& [text, step, bytes] : cases) {
        EXPECT_NEAR(parseToolSizeGB(text, step), bytes / 1e9, 1e-12) << text << " by " << step;
    }
}

TEST_F(ReclaimRulesTest, DockerAndHomebrewAreAskedWithArgumentLists) {
    EXPECT_EQ(dockerReclaimableGB(system), 0);  // not installed: nothing run
    EXPECT_TRUE(runner.calls().empty());

    installed = {{"docker", "/usr/bin/docker"}, {"brew", "/opt/homebrew/bin/brew"}};
    runner.answer("/usr/bin/docker", {"system", "df", "--format", "{{.Reclaimable}}"},
                  printed("2.3GB (45%)\n\n512MB (10%)\n0B\n"));
    EXPECT_DOUBLE_EQ(dockerReclaimableGB(system), 2.3 + 0.512);
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].timeoutSeconds, 15.0);

    runner.answer("/opt/homebrew/bin/brew", {"cleanup", "-ns"},
                  ShellResult{"Would remove: /x/y (1.1MB)\n", "==> This operation would free approximately 1.2GB of disk space.\n", 0});
    EXPECT_DOUBLE_EQ(brewCleanupGB(system), 1.2 * 1073741824.0 / 1e9);
    runner.answer("/opt/homebrew/bin/brew", {"cleanup", "-ns"}, printed("Nothing to clean (none)\n"));
    EXPECT_EQ(brewCleanupGB(system), 0);
    runner.answer("/usr/bin/docker", {"system", "df", "--format", "{{.Reclaimable}}"}, printed("0B\n0B\n"));
    EXPECT_EQ(dockerReclaimableGB(system), 0);
}

TEST_F(ReclaimRulesTest, ToolsAreLookedUpOncePerLaunch) {
    std::atomic<int> asked = 0;
    ToolLocations tools([&](std::string_view name) {
        ++asked;
        return name == "git" ? std::string("/usr/bin/git") : std::string();
    });
    EXPECT_TRUE(tools.exists("git"));
    EXPECT_FALSE(tools.exists("pnpm"));
    EXPECT_EQ(tools.path("git"), "/usr/bin/git");
    EXPECT_FALSE(tools.exists("pnpm"));
    EXPECT_EQ(asked.load(), 2);
}

TEST_F(ReclaimRulesTest, CommandsAreFoundOnTheSearchPathInCode) {
    std::string early = folder.mkdir("early");
    std::string late = folder.mkdir("late");
    folder.write("early/tool", "not executable");
    folder.mkdir("early/dir-tool");
    std::string tool = folder.write("late/tool", "#!/bin/sh\n");
    std::string dirTool = folder.write("late/dir-tool", "#!/bin/sh\n");
    ::chmod(tool.c_str(), 0755);
    ::chmod(dirTool.c_str(), 0755);
    const std::string path = "relative:" + early + "::" + late;
    EXPECT_EQ(findCommand("tool", path), tool);
    EXPECT_EQ(findCommand("dir-tool", path), dirTool);
    EXPECT_EQ(findCommand("missing", path), "");
    EXPECT_EQ(findCommand("late/tool", path), "");
    EXPECT_EQ(findCommand("", path), "");
    EXPECT_EQ(findCommand("..", path), "");
    // Nothing was run to find them.
    EXPECT_TRUE(runner.calls().empty());
    {
        test::ScopedEnv searchPath("PATH", early + ":" + late);
        EXPECT_TRUE(commandExists("tool"));
        EXPECT_FALSE(commandExists("missing"));
    }
}

class StaleProjectCachesTest : public ReclaimRulesTest {
protected:
    StaleProjectCachesTest() { installed = {{"find", "/usr/bin/find"}, {"git", "/usr/bin/git"}}; }

    static std::vector<std::string> findArguments(const std::string& folder) {
        return {folder, "-maxdepth", "3", "-type", "d", "(", "-name", "node_modules", "-o", "-name", "build", "-o",
                "-name", ".next", "-o", "-name", "dist", ")", "-mtime", "+90"};
    }
    void found(const std::string& folder, const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& line : lines) out += line + "\n";
        runner.answer("/usr/bin/find", findArguments(folder), printed(out));
    }
    static std::vector<std::string> gitArguments(const std::string& project, std::vector<std::string> rest) {
        return test::gitQuestion(project, std::move(rest));
    }
    // A project that is its own repository with an upstream and a remote,
    // no stash, nothing changed or untracked and no submodule, and the
    // commits git lists as on no remote.
    void unpushed(const std::string& project, ShellResult answer, ShellResult remotes = printed("origin\n")) {
        test::answerRepository(runner, "/usr/bin/git", project, std::move(answer), std::move(remotes));
    }
    // A stale folder of the given size inside a project.
    std::string project(const std::string& relative, off_t bytes) {
        allocatedFile(home + "/code/" + relative + "/blob", bytes);
        return home + "/code/" + relative;
    }
    // The projects git was asked about, once each (its first question).
    std::vector<std::string> gitProjects() const {
        std::vector<std::string> asked;
        for (const auto& call : runner.calls()) {
            if (call.executable == "/usr/bin/git" && call.arguments.at(5) == "rev-parse" &&
                call.arguments.at(6) == "--show-toplevel") {
                asked.push_back(call.arguments.at(4));
            }
        }
        return asked;
    }
};

TEST_F(StaleProjectCachesTest, OnlyPushedProjectsCountAndTheDetailNamesWhatMatched) {
    std::string pushed = project("shop/node_modules", 70'000'000);
    std::string pushedToo = project("shop/dist", 40'000'000);
    std::string ahead = project("blog/node_modules", 10'000'000);
    std::string noUpstream = project("scratch/build", 10'000'000);
    std::string noRepository = project("loose/build", 10'000'000);
    std::string inAnother = project("notes/dist", 90'000'000);
    found(home + "/code", {pushed, pushedToo, ahead, noUpstream, noRepository, inAnother});
    unpushed(home + "/code/shop", printed(""));
    unpushed(home + "/code/blog", printed("3f2a1c0\n"));
    unpushed(home + "/code/scratch", printed(""), printed(""));  // no remote
    runner.answer("/usr/bin/git", gitArguments(home + "/code/loose", {"rev-parse", "--show-toplevel"}),
                  ShellResult{"", "fatal: not a git repository", 128});
    // Git answers for the repository that holds the folder: here the home's.
    unpushed(home + "/code/notes", printed(""));
    runner.answer("/usr/bin/git", gitArguments(home + "/code/notes", {"rev-parse", "--show-toplevel"}),
                  printed(home + "\n"));

    auto finding = staleProjectCaches({"~/code"}, true, system);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->id, "stale-projects");
    EXPECT_EQ(finding->title, "Stale project caches");
    EXPECT_EQ(finding->paths, (std::vector<std::string>{pushed, pushedToo}));
    // Two folders of one project: one repository.
    EXPECT_EQ(finding->detail, "node_modules & dist in 1 repos pushed & untouched 90+ days \u00B7 reinstallable");
    EXPECT_DOUBLE_EQ(finding->sizeGB, static_cast<double>(test::allocated(pushed + "/blob") +
                                                          test::allocated(pushedToo + "/blob")) /
                                          kBytesPerGB);
    for (const auto& call : runner.calls()) EXPECT_EQ(call.timeoutSeconds, 120.0);
}

// With the real tools: a project with no repository of its own, in a home
// that is itself a pushed repository (dotfiles kept in git), is not proven
// pushed; the project that is its own pushed repository is.
TEST_F(StaleProjectCachesTest, OnlyAProjectThatIsItsOwnRepositoryIsProvenPushed) {
    SystemCommandRunner tools;
    system.runner = &tools;
    installed = {{"find", "/usr/bin/find"}, {"git", "/usr/bin/git"}};
    if (::access("/usr/bin/git", X_OK) != 0 || ::access("/usr/bin/find", X_OK) != 0) {
        GTEST_SKIP() << "git and find are needed";
    }
    auto git = [&](const std::string& repository, std::vector<std::string> arguments) {
        std::vector<std::string> all{"-C", repository, "-c", "user.name=Ada", "-c", "user.email=ada@example.org",
                                     "-c", "init.defaultBranch=main", "-c", "safe.directory=*"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        auto result = tools("/usr/bin/git", all, 60);
        EXPECT_EQ(result.exit, 0) << result.err;
    };
    // A repository pushed to a bare one, with everything committed.
    auto pushedRepository = [&](const std::string& repository, const std::string& remote) {
        git(repository, {"init", "-q"});
        git(repository, {"add", "-A"});
        git(repository, {"commit", "-q", "-m", "start"});
        tools("/usr/bin/git", {"init", "-q", "--bare", remote}, 60);
        git(repository, {"remote", "add", "origin", remote});
        git(repository, {"push", "-q", "-u", "origin", "HEAD"});
    };
    folder.write("homes/ada/.bashrc", "alias ll='ls -l'\n");
    folder.write("homes/ada/.gitignore", "code/loose/\ncode/own/\n");
    pushedRepository(home, folder / "remotes/dotfiles.git");
    const std::string loose = project("loose/build", 120'000'000);
    folder.write("homes/ada/code/own/.gitignore", "build/\n");
    folder.write("homes/ada/code/own/main.c", "int main() { return 0; }\n");
    pushedRepository(home + "/code/own", folder / "remotes/own.git");
    const std::string own = project("own/build", 120'000'000);
    const auto old = std::chrono::system_clock::now() - std::chrono::hours(24 * 100);
    const auto stamp = Date(std::chrono::duration_cast<Date::duration>(old.time_since_epoch()));
    for (const auto& stale : {loose, own}) test::setTimes(stale, stamp, stamp);

    auto finding = staleProjectCaches({"~/code"}, true, system);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->paths, std::vector<std::string>{own});
    EXPECT_EQ(finding->detail, "build in 1 repos pushed & untouched 90+ days \u00B7 reinstallable");
}

TEST_F(StaleProjectCachesTest, NothingWorthNamingGivesNoFinding) {
    std::string small = project("tiny/node_modules", 20'000'000);
    found(home + "/code", {small});
    unpushed(home + "/code/tiny", printed(""));
    EXPECT_FALSE(staleProjectCaches({"~/code"}, true, system).has_value());
    EXPECT_FALSE(staleProjectCaches({"~/code"}, false, system).has_value());
    EXPECT_FALSE(staleProjectCaches({}, true, system).has_value());
}

TEST_F(StaleProjectCachesTest, FoldersReachTheToolsWholeAndOnlyWhenAbsolute) {
    const std::string quoted = home + "/it's mine; rm -rf ~";
    std::string inside = quoted + "/app/node_modules";
    allocatedFile(inside + "/blob", 120'000'000);
    found(quoted, {inside});
    unpushed(quoted + "/app", printed(""));

    auto finding = staleProjectCaches({"~/it's mine; rm -rf ~", "relative/-delete", "-exec"}, true, system);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->paths, std::vector<std::string>{inside});
    std::vector<std::string> findFolders;
    for (const auto& call : runner.calls()) {
        EXPECT_NE(call.executable, "/bin/sh");
        if (call.executable == "/usr/bin/find") findFolders.push_back(call.arguments.at(0));
    }
    EXPECT_EQ(findFolders, std::vector<std::string>{quoted});
}

TEST_F(StaleProjectCachesTest, AFolderGivesAtMostFortyCandidatesAndTheSearchSettlesAtTwelve) {
    std::vector<std::string> lines;
    for (int index = 0; index < 45; ++index) lines.push_back(home + "/code/p" + std::to_string(index) + "/dist");
    allocatedFile(lines[0] + "/blob", 120'000'000);
    found(home + "/code", lines);
    found(home + "/more", {home + "/more/q/dist"});
    runner.answerAny("/usr/bin/git", printed("5"));  // ahead everywhere...
    for (int index = 30; index < 45; ++index) unpushed(home + "/code/p" + std::to_string(index), printed(""));
    unpushed(home + "/code/p0", printed(""));
    unpushed(home + "/more/q", printed(""));

    auto finding = staleProjectCaches({"~/code", "~/more"}, true, system);
    ASSERT_TRUE(finding.has_value());
    // p0, then p30 … p39 (the 40-line cut), and the next folder still adds one.
    ASSERT_EQ(finding->paths.size(), 12u);
    EXPECT_EQ(finding->paths.front(), lines[0]);
    EXPECT_EQ(finding->paths[10], lines[39]);
    EXPECT_EQ(finding->paths.back(), home + "/more/q/dist");
    auto asked = gitProjects();
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(), [&](const auto& p) { return p.starts_with(home + "/code/"); }),
              40);
}

}  // namespace
}  // namespace reclaimRulesTest
}  // namespace vantry
