// What the Developer page reads leaves the home as it was: the runtimes'
// versions, the global packages and their updates, through the page's
// survey and its tools service as at a launch or a rescan, are asked of stand-ins
// that write where npm and rustup write when left to their defaults (npm:
// a debug log and its update check under ~/.npm; rustup's proxies: its
// settings under ~/.rustup on their first run), through the real runner.
#include "app/services/DeveloperSurvey.h"
#include "apps/RuntimeInventory.h"
#include "developer/GlobalPackages.h"
#include "developer/services/ToolsService.h"
#include "developer/services/ToolsState.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <tuple>

namespace vantry {
namespace developerReadsTest {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempFolder;

// Every name below the folder with its kind, size and modification time.
using Tree = std::map<std::string, std::tuple<unsigned, long long, long long>>;
Tree snapshot(const std::string& folder) {
    Tree tree;
    auto note = [&](const std::string& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return;
        tree[path] = {info.st_mode, static_cast<long long>(info.st_size),
                      static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
    };
    note(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) note(entry.path().string());
    return tree;
}

// The real runner for the fixture's programs, and nothing of the machine:
// a program is looked up in the fixture's folders only.
class FixtureRunner final : public CommandRunner {
public:
    explicit FixtureRunner(std::string searchPath) : searchPath_(std::move(searchPath)) {}
    ShellResult run(const std::string& executable, const std::vector<std::string>& arguments,
                    std::optional<double> timeoutSeconds) override {
        if (executable == "/bin/sh" && arguments.size() == 4 && arguments[1].starts_with("command -v")) {
            const std::string found = findOnSearchPath(arguments[3], searchPath_);
            return ShellResult{found.empty() ? "" : found + "\n", "", found.empty() ? 1 : 0};
        }
        if (!mine(executable)) return ShellResult{"", "not in the fixture", -1};
        return system_.run(executable, arguments, timeoutSeconds);
    }
    ShellResult runToRead(const std::string& executable, const std::vector<std::string>& arguments,
                          std::optional<double> timeoutSeconds) override {
        if (!mine(executable)) return ShellResult{"", "not in the fixture", -1};
        return system_.runToRead(executable, arguments, timeoutSeconds);
    }
    std::string locate(std::string_view name) const { return findOnSearchPath(name, searchPath_); }

private:
    bool mine(const std::string& executable) const {
        return executable.starts_with('/') &&
               findOnSearchPath(fs::path(executable).filename().string(), searchPath_) == executable;
    }
    std::string searchPath_;
    SystemCommandRunner system_;
};

class DeveloperReadsTest : public ::testing::Test {
protected:
    DeveloperReadsTest() {
        fs::create_directories(home);
        temp.write("bin/npm", R"sh(#!/bin/sh
cache="${npm_config_cache:-$HOME/.npm}"
if [ "${npm_config_logs_max:-10}" != 0 ]; then
    /bin/mkdir -p "$cache/_logs" && echo "verbose cli $*" > "$cache/_logs/$$-debug-0.log"
fi
if [ "${npm_config_update_notifier:-true}" != false ]; then
    /bin/mkdir -p "$cache" && : > "$cache/_update-notifier-last-checked"
fi
case "$1" in
    ls) echo '{"dependencies":{"typescript":{"version":"5.4.2"}}}' ;;
    outdated) echo '{"typescript":{"current":"5.4.2","latest":"5.6.3"}}' ;;
esac
)sh");
        temp.write("home/.cargo/bin/rustup", R"sh(#!/bin/sh
settings="${RUSTUP_HOME:-$HOME/.rustup}/settings.toml"
if [ ! -e "$settings" ]; then
    /bin/mkdir -p "${settings%/*}" && echo 'version = "12"' > "$settings"
    echo "error: rustup could not choose a version of rustc to run" >&2
    exit 1
fi
echo "rustc 1.95.0 (59807616e 2026-04-14)"
)sh");
        for (const char* tool : {"bin/npm", "home/.cargo/bin/rustup"}) fs::permissions(temp / tool, fs::perms::owner_all);
        fs::create_symlink("rustup", home + "/.cargo/bin/rustc");
    }

    // Everything the page reads: the runtimes, the global packages and their updates.
    std::vector<RuntimeInfo> readAll() {
        packages = GlobalPackages::list(*runner, locate());
        latest = GlobalPackages::latestVersions(*runner, locate());
        return AppsScanner::detectRuntimes(*runner);
    }
    LocateTool locate() const {
        return [runner = runner](std::string_view name) { return runner->locate(name); };
    }
    static const RuntimeInfo* rust(const std::vector<RuntimeInfo>& runtimes) {
        for (const auto& runtime : runtimes)
            if (runtime.id == "rust") return &runtime;
        return nullptr;
    }

    TempFolder temp;
    std::string home = temp / "home";
    ScopedEnv scopedHome{"HOME", home};
    ScopedEnv noRustupHome{"RUSTUP_HOME", ""};
    ScopedEnv noNpmCache{"npm_config_cache", ""};
    std::shared_ptr<FixtureRunner> runner = std::make_shared<FixtureRunner>(temp / "bin" + ":" + home + "/.cargo/bin");
    std::vector<GlobalPackage> packages;
    std::map<std::string, std::string> latest;
};

TEST_F(DeveloperReadsTest, AHomeThatNeverRanNpmOrRustupStaysAsItWas) {
    const Tree before = snapshot(home);
    const auto runtimes = readAll();
    EXPECT_EQ(snapshot(home), before);
    // npm was asked all the same.
    ASSERT_EQ(packages.size(), 1u);
    EXPECT_EQ(packages[0].name, "typescript");
    EXPECT_EQ(latest["typescript"], "5.6.3");
    // rustup is there but was never set up: its proxy is not run for a version it cannot give.
    ASSERT_NE(rust(runtimes), nullptr);
    EXPECT_EQ(rust(runtimes)->version, "\u2014");
}

TEST_F(DeveloperReadsTest, ASetUpRustupIsAskedAndLeavesTheHomeAsItWas) {
    temp.write("home/.rustup/settings.toml", "version = \"12\"\ndefault_toolchain = \"stable\"\n");
    const Tree before = snapshot(home);
    const auto runtimes = readAll();
    EXPECT_EQ(snapshot(home), before);
    ASSERT_NE(rust(runtimes), nullptr);
    EXPECT_EQ(rust(runtimes)->version, "1.95.0");
}

// The page as it opens or is rescanned: its survey in the background lane,
// then the tools service's reads (Homebrew, containers, the global
// packages' updates), each published into the tools state.
TEST_F(DeveloperReadsTest, ThePagesSurveyAndItsServiceLeaveTheHomeAsItWas) {
    test::ensureApp();
    fs::create_directories(home + "/Projects");
    const Tree before = snapshot(home);

    // The base folders at their defaults inside the fixture home.
    Places::Sources sources = Places::Sources::current();
    sources.home = home;
    sources.xdgDataHome = sources.xdgConfigHome = sources.xdgCacheHome = sources.xdgStateHome = "";
    const Places places(sources);
    const auto survey = surveyDeveloperTools(*runner, locate(), places, {}, {}, VolumeUsageGB{10, 100});

    ToolsState state;
    state.setGlobalPackages(survey.globalPackages);
    ToolsServiceParts parts;
    parts.tools = &state;
    parts.home = home;
    parts.commands = runner;
    parts.findCommand = locate();
    ToolsService service(std::move(parts));
    QSignalSpy reads(&service, &ToolsService::readFinished);
    service.refreshBrew();
    service.refreshContainers();
    service.checkGlobalUpdates();
    for (int waited = 0; reads.count() < 3 && waited < 20; ++waited) reads.wait(500);
    ASSERT_EQ(reads.count(), 3);

    EXPECT_EQ(snapshot(home), before);
    ASSERT_EQ(state.globalPackages().size(), 1u);
    EXPECT_EQ(state.globalPackages()[0].name, "typescript");
    EXPECT_EQ(state.globalPackages()[0].latest, std::optional<std::string>("5.6.3"));
    ASSERT_NE(rust(survey.runtimes), nullptr);
    EXPECT_EQ(rust(survey.runtimes)->version, "\u2014");
}

}  // namespace
}  // namespace developerReadsTest
}  // namespace vantry
