#include "base/Text.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <future>
#include <map>
#include <string>

namespace vantry {
namespace commandRunnerTest {
namespace {

TEST(CommandRunnerTest, SearchPathKeepsOursAndAddsPackageManagers) {
    EXPECT_EQ(childSearchPath("/usr/bin:/bin", "/home/ada"),
              "/usr/bin:/bin:/opt/homebrew/bin:/home/linuxbrew/.linuxbrew/bin:/home/ada/.linuxbrew/bin:/usr/local/bin:"
              "/home/ada/.cargo/bin:/home/ada/go/bin:/home/ada/.bun/bin:/home/ada/.local/bin");
    EXPECT_TRUE(childSearchPath(nullptr, "/h").starts_with("/usr/bin:/bin:/usr/sbin:/sbin:/opt/homebrew/bin:"));
}

// A made-up computer's root moves the fixed folders only: PATH's own folders
// and the home's stay where they are, and a program is found in the root's
// copy of a fixed folder, never in the machine's.
TEST(CommandRunnerTest, TheToolFoldersRootMovesOnlyTheFixedFolders) {
    test::TempFolder root;
    root.write("usr/local/bin/vantry-probe-tool", "#!/bin/sh\n");
    root.write("usr/sbin/apt-get", "#!/bin/sh\n");
    ::chmod((root / "usr/local/bin/vantry-probe-tool").c_str(), 0755);
    ::chmod((root / "usr/sbin/apt-get").c_str(), 0755);
    const std::string r = root.path();
    setToolFoldersRoot(r + "//");
    const std::string moved = childSearchPath("/mine/bin", "/home/ada");
    const std::string fallback = childSearchPath(nullptr, "/home/ada");
    const std::string system = systemFolders();
    const auto found = resolveProgram("apt-get");
    const std::string probe = findOnSearchPath("vantry-probe-tool", moved);
    setToolFoldersRoot("/");
    EXPECT_EQ(moved, "/mine/bin:" + r + "/opt/homebrew/bin:" + r + "/home/linuxbrew/.linuxbrew/bin:/home/ada/.linuxbrew/bin:" +
                         r + "/usr/local/bin:/home/ada/.cargo/bin:/home/ada/go/bin:/home/ada/.bun/bin:/home/ada/.local/bin");
    EXPECT_TRUE(fallback.starts_with(r + "/usr/bin:" + r + "/bin:" + r + "/usr/sbin:" + r + "/sbin:" + r + "/opt/homebrew/bin:"))
        << fallback;
    EXPECT_EQ(system, r + "/usr/sbin:" + r + "/usr/bin:" + r + "/sbin:" + r + "/bin");
    EXPECT_EQ(found, std::optional<std::string>(r + "/usr/sbin/apt-get"));
    EXPECT_EQ(probe, r + "/usr/local/bin/vantry-probe-tool");
    // "/" gives the machine's own folders back.
    EXPECT_EQ(systemFolders(), std::string(kSystemFolders));
    EXPECT_TRUE(childSearchPath("/mine/bin", "/h").starts_with("/mine/bin:/opt/homebrew/bin:"));
}

TEST(CommandRunnerTest, TheChildSeesTheSearchPathAndIsOwnWhileItRuns) {
    test::TempFolder temp;
    test::ScopedEnv home("HOME", temp.path());
    temp.write(".local/bin/vantry-probe-tool", "#!/bin/sh\necho found\n");
    ::chmod((temp / ".local/bin/vantry-probe-tool").c_str(), 0755);
    auto result = runCommand("/bin/sh", {"-c", "vantry-probe-tool"}, 10);
    EXPECT_EQ(result.exit, 0);
    EXPECT_EQ(result.out, "found\n");

    EXPECT_TRUE(isOwnPid(::getpid()));
    auto running = std::async(std::launch::async, [] { return runCommand("/bin/sleep", {"1"}, 5); });
    bool sawChild = false;
    for (int i = 0; i < 200 && !sawChild; ++i) {
        sawChild = ownPids().size() > 1;
        if (!sawChild) usleep(5000);
    }
    EXPECT_TRUE(sawChild);
    EXPECT_EQ(running.get().exit, 0);
    EXPECT_EQ(ownPids(), std::set<pid_t>{::getpid()});
}

// A run without a limit is what a privileged program gets: the runner
// waits for its end, whatever limit a run of it would otherwise have had.
TEST(CommandRunnerTest, WithoutALimitTheRunnerWaitsForTheEndAndReadsEverything) {
    const std::vector<std::string> script{"-c", "echo begun; sleep 1; echo ended"};
    auto limited = runCommand("/bin/sh", script, 0.2);
    EXPECT_EQ(limited.exit, -2);
    EXPECT_EQ(limited.out.find("ended"), std::string::npos);
    auto awaited = runCommand("/bin/sh", script, std::nullopt);
    EXPECT_EQ(awaited.exit, 0);
    EXPECT_EQ(awaited.out, "begun\nended\n");
}

TEST(CommandRunnerTest, AMissingToolTakesTheFailurePath) {
    auto result = runCommand("/usr/bin/vantry-fixture-no-such-tool", {"-g"}, 5);
    EXPECT_EQ(result.exit, -1);
    EXPECT_FALSE(result.succeeded());
    EXPECT_FALSE(result.err.empty());

    test::FakeCommandRunner fake;
    fake.answer("/usr/bin/upower", {"--dump"}, {"Device: /org/freedesktop/UPower/devices/line_power_AC\n", "", 0});
    CommandRunner& runner = fake;
    EXPECT_EQ(runner("/usr/bin/upower", {"--dump"}).out, "Device: /org/freedesktop/UPower/devices/line_power_AC\n");
    EXPECT_EQ(runner("/usr/bin/upower", {"--monitor"}).exit, -1);
    EXPECT_EQ(fake.calls().size(), 2u);
}

// A reading run's tool speaks untranslated whatever the user's settings,
// since what it prints is read: LC_ALL C.UTF-8 and no LANGUAGE; any other
// run keeps the user's. Told by what the child's own environment holds.
TEST(CommandRunnerTest, AReadingRunSpeaksUntranslated) {
    test::ScopedEnv lang("LANG", "de_DE.UTF-8");
    test::ScopedEnv language("LANGUAGE", "de:en");
    test::ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    auto variables = [](const ShellResult& result) {
        std::map<std::string, std::string> found;
        for (const auto line : splitLines(result.out)) {
            const auto equals = line.find('=');
            if (equals != std::string_view::npos) found[std::string(line.substr(0, equals))] = line.substr(equals + 1);
        }
        return found;
    };
    const auto reading = variables(runCommandToRead("/usr/bin/env", {}, 10));
    EXPECT_EQ(reading.at("LC_ALL"), "C.UTF-8");
    EXPECT_EQ(reading.at("LANGUAGE"), "");
    EXPECT_EQ(reading.at("LANG"), "de_DE.UTF-8");
    const auto plain = variables(runCommand("/usr/bin/env", {}, 10));
    EXPECT_EQ(plain.at("LC_ALL"), "fr_FR.UTF-8");
    EXPECT_EQ(plain.at("LANGUAGE"), "de:en");
}

// A tool this machine lacks is how the machine is: said once, at info level.
TEST(CommandRunnerTest, AnAbsentToolIsSaidOnceAtInfo) {
    test::TempFolder folder;
    const std::string missing = folder / "no-such-tool";
    // A name the process never ran: what it said once stays said for the process.
    static int run = 0;
    const std::string bare = "vantry-no-such-tool-" + std::to_string(::getpid()) + "-" + std::to_string(++run);
    Log::clearRecent();
    const struct {
        std::string tool;
        ShellResult result;
        bool absent;
    } cases[] = {
        {missing, runCommand(missing, {}, 5), true},
        {missing, runCommand(missing, {}, 5), true},  // again: nothing more is logged
        {bare, ShellResult{"", "", -1}, true},
        {"/bin/sh", ShellResult{"", "", -1}, false},  // there, but it could not start: a real failure
        {"sh", ShellResult{"", "", -1}, false},
        {missing, ShellResult{"", "", 0}, false},
        {missing, ShellResult{"", "", -2}, false},     // timed out
    };
    for (const auto& c : cases) EXPECT_EQ(toolIsAbsent(c.tool, c.result), c.absent) << c.tool << " " << c.result.exit;
    std::vector<LogRecord> said;
    for (const auto& record : Log::recent())
        if (record.message.ends_with(" is absent")) said.push_back(record);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].message, missing + " is absent");
    EXPECT_EQ(said[0].level, LogLevel::info);
    EXPECT_EQ(said[1].message, bare + " is absent");
}

}  // namespace
}  // namespace commandRunnerTest
}  // namespace vantry
