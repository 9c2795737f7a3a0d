// The login shell's environment and the crontab: parsing recorded outputs,
// which shell runs and how, and a real shell over a fixture home.
#include "developer/LoginShellEnvironment.h"
#include "processes/CommandPresence.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace vantry {
namespace loginShellEnvironmentTest {
namespace {

using test::FakeCommandRunner;
using test::ScopedEnv;
using test::TempFolder;

std::vector<std::pair<std::string, std::string>> pairs(const std::vector<EnvVar>& variables) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& variable : variables) {
        EXPECT_EQ(variable.id, variable.key);
        found.emplace_back(variable.key, variable.value);
    }
    return found;
}

TEST(LoginShellEnvironmentTest, EnvLinesGiveOneVariablePerValidKeyTheFirstWinning) {
    const std::string output =
        "A=1\nA=2\nPATH=/a:/b=c\n=nokey\nwith-hyphen=1\nno equals here\n___=underscores\n\xC3\xA9t\xC3\xA9=summer\n"
        "b=lower\nB=upper\nBAD\xEF\xBF\xBDKEY=x\nVALUE=caf\xEF\xBF\xBD\nEMPTY=\n\nMULTI=first\nsecond line\n";
    EXPECT_EQ(pairs(LoginShellEnvironment::parse(output)),
              (std::vector<std::pair<std::string, std::string>>{{"A", "1"},
                                                                 {"B", "upper"},
                                                                 {"EMPTY", ""},
                                                                 {"MULTI", "first"},
                                                                 {"PATH", "/a:/b=c"},
                                                                 {"VALUE", "caf\xEF\xBF\xBD"},
                                                                 {"___", "underscores"},
                                                                 {"b", "lower"},
                                                                 {"\xC3\xA9t\xC3\xA9", "summer"}}));
}

TEST(LoginShellEnvironmentTest, TheLoginShellIsShellElseTheAccountsElseBinSh) {
    EXPECT_EQ(LoginShellEnvironment::loginShell(std::string("/usr/bin/fish"), "/bin/bash"), "/usr/bin/fish");
    EXPECT_EQ(LoginShellEnvironment::loginShell(std::nullopt, "/bin/bash"), "/bin/bash");
    EXPECT_EQ(LoginShellEnvironment::loginShell(std::nullopt, ""), "/bin/sh");
    EXPECT_EQ(LoginShellEnvironment::loginShell(std::string(""), "/bin/bash"), "");
}

TEST(LoginShellEnvironmentTest, TheShellRunsInteractiveAndLoginWithItsPathIntactAndNothingForAnEmptyOne) {
    FakeCommandRunner runner;
    const std::string shell = "/opt/it's/zsh";
    runner.answer(shell, {"-ilc", "env"}, ShellResult{"HOME=/home/dev\nSHELL=/opt/it's/zsh\n", "", 0});
    EXPECT_EQ(pairs(LoginShellEnvironment::capture(runner, shell)),
              (std::vector<std::pair<std::string, std::string>>{{"HOME", "/home/dev"}, {"SHELL", "/opt/it's/zsh"}}));
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].timeoutSeconds, 6.0);

    // What a shell that was ended printed still counts; nothing runs for "".
    runner.answer("/bin/hangs", {"-ilc", "env"}, ShellResult{"EARLY=1\n", "", -2});
    EXPECT_EQ(LoginShellEnvironment::capture(runner, "/bin/hangs").size(), 1u);
    EXPECT_TRUE(LoginShellEnvironment::capture(runner, "").empty());
    EXPECT_EQ(runner.calls().size(), 2u);
}

TEST(LoginShellEnvironmentTest, ARealLoginShellRunsTheStartupFilesOfTheHome) {
    if (::access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "no bash here";
    TempFolder home;
    home.write(".bash_profile", "export VANTRY_FIXTURE_VALUE='from the profile'\n");
    ScopedEnv scopedHome("HOME", home.path());
    SystemCommandRunner runner;
    const auto variables = LoginShellEnvironment::capture(runner, "/bin/bash");
    const auto found = std::find_if(variables.begin(), variables.end(),
                                    [](const EnvVar& v) { return v.key == "VANTRY_FIXTURE_VALUE"; });
    ASSERT_NE(found, variables.end());
    EXPECT_EQ(found->value, "from the profile");
    EXPECT_TRUE(std::is_sorted(variables.begin(), variables.end(),
                               [](const EnvVar& a, const EnvVar& b) { return a.key < b.key; }));
}

TEST(LoginShellEnvironmentTest, AHangingShellIsEndedWithWhatItStartedAndGivesWhatItPrinted) {
    TempFolder folder;
    const std::string pidFile = folder / "background.pid";
    const std::string shell = folder.write("hanging-shell", "#!/bin/sh\nsleep 300 &\necho $! > '" + pidFile +
                                                                  "'\necho STARTED=1\nexec sleep 300\n");
    ::chmod(shell.c_str(), 0755);
    SystemCommandRunner runner;
    const auto variables = LoginShellEnvironment::capture(runner, shell);
    ASSERT_EQ(variables.size(), 1u);
    EXPECT_EQ(variables[0].key, "STARTED");
    pid_t background = 0;
    std::ifstream(pidFile) >> background;
    ASSERT_GT(background, 0);
    // The group was ended: the background sleep is gone (reaped by whoever adopted it).
    bool gone = false;
    for (int attempt = 0; attempt < 200 && !gone; ++attempt) {
        std::ifstream stat("/proc/" + std::to_string(background) + "/stat");
        std::string pid, comm, state;
        gone = !(stat >> pid >> comm >> state) || state == "Z";
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone);
}

TEST(CrontabReaderTest, LinesGiveSchedulesAndCommandsAsWritten) {
    struct Case {
        const char* line;
        const char* schedule;
        const char* command;
    };
    const Case cases[] = {
        {"*/5 * * * * backup  --all", "*/5 * * * *", "backup  --all"},
        {"0   3 * *  1 run", "0 3 * * 1", "run"},
        {"0 3 * * 1   spaced", "0 3 * * 1", "  spaced"},
        {"@reboot start-agent", "@reboot", "start-agent"},
        {"@daily", "@daily", ""},
        {"@hourly  ping", "@hourly", " ping"},
        {"MAILTO=me", "", "MAILTO=me"},
        {"0\t3\t*\t*\t1\ttabbed", "", "0\t3\t*\t*\t1\ttabbed"},
        {"1 2 3 4 5", "", "1 2 3 4 5"},
        {"\xE2\x80\x83 0 1 * * * padded \xC2\xA0", "0 1 * * *", "padded"},
    };
    for (const auto& c : cases) {
        const auto jobs = CrontabReader::parse(c.line);
        ASSERT_EQ(jobs.size(), 1u) << c.line;
        EXPECT_EQ(jobs[0].schedule, c.schedule) << c.line;
        EXPECT_EQ(jobs[0].command, c.command) << c.line;
        EXPECT_EQ(jobs[0].id, "0");
    }
    const auto padded = CrontabReader::parse("\xE2\x80\x83 0 1 * * * padded \xC2\xA0");
    EXPECT_EQ(padded.at(0).raw, "0 1 * * * padded");
}

TEST(CrontabReaderTest, CommentsAndBlankLinesKeepTheirNumbersAndAFailedListingIsEmpty) {
    FakeCommandRunner runner;
    const std::string found = findCommand("crontab");
    const std::string crontab = found.empty() ? std::string("crontab") : found;
    runner.answer(crontab, {"-l"}, ShellResult{"# m h dom mon dow\n0 1 * * * a  b\n\n   \n@weekly c\n", "", 0});
    const auto jobs = CrontabReader::read(runner);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].id, "1");
    EXPECT_EQ(jobs[0].command, "a  b");
    EXPECT_EQ(jobs[0].raw, "0 1 * * * a  b");
    EXPECT_EQ(jobs[1].id, "3");
    EXPECT_EQ(runner.calls().at(0).timeoutSeconds, 5.0);

    runner.answer(crontab, {"-l"}, ShellResult{"", "no crontab for dev", 1});
    EXPECT_TRUE(CrontabReader::read(runner).empty());
    FakeCommandRunner missing;
    EXPECT_TRUE(CrontabReader::read(missing).empty());
}

}  // namespace
}  // namespace loginShellEnvironmentTest
}  // namespace vantry
