#include "platform/Subprocess.h"
#include "support/DescriptorsTaken.h"
#include "support/TestEnvironment.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <set>
#include <thread>

namespace vantry {
namespace subprocessTest {
namespace {

using Clock = std::chrono::steady_clock;

SubprocessResult sh(const std::string& script, std::optional<double> timeout = std::nullopt) {
    SubprocessRequest request;
    request.executable = "/bin/sh";
    request.arguments = {"-c", script};
    request.timeoutSeconds = timeout;
    request.nullStandardInput = true;
    return runSubprocess(request);
}

TEST(SubprocessTest, LargeOutputOnBothStreamsArrivesWhole) {
    auto result = sh("head -c 3000000 /dev/zero | tr '\\0' e >&2; head -c 2000000 /dev/zero | tr '\\0' o; echo");
    EXPECT_EQ(result.exit, 0);
    EXPECT_EQ(result.err.size(), 3000000u);
    EXPECT_EQ(result.out.size(), 2000001u);
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_FALSE(result.timedOut);
}

TEST(SubprocessTest, ExitCodesSignalsAndArgumentsPassUnchanged) {
    EXPECT_EQ(sh("exit 3").exit, 3);
    EXPECT_EQ(sh("kill -KILL $$").exit, 9);

    SubprocessRequest request;
    request.executable = "/bin/echo";
    request.arguments = {"a b", "$HOME", "; rm -rf /"};
    auto echoed = runSubprocess(request);
    EXPECT_EQ(echoed.out, "a b $HOME ; rm -rf /\n");

    test::TempFolder temp;
    SubprocessRequest inFolder;
    inFolder.executable = "/bin/pwd";
    inFolder.workingDirectory = temp.path();
    inFolder.environment = std::vector<std::string>{"ONLY=this"};
    EXPECT_EQ(runSubprocess(inFolder).out, temp.path() + "\n");
}

TEST(SubprocessTest, IllFormedUtf8IsReplaced) {
    struct Case {
        std::string input;
        std::string expected;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFFz", "a\xEF\xBF\xBDz"},
        {"\xE2\x82", "\xEF\xBF\xBD"},        // truncated sequence: one replacement
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(sanitizeUtf8(c.input), c.expected);
    EXPECT_EQ(sh("printf 'x\\377y'").out, "x\xEF\xBF\xBDy");
}

TEST(SubprocessTest, AMissingExecutableFailsToLaunch) {
    int launched = 0;
    SubprocessRequest request;
    request.executable = "/nonexistent/tool";
    request.onLaunched = [&](pid_t) { ++launched; };
    auto result = runSubprocess(request);
    EXPECT_EQ(result.exit, -1);
    EXPECT_TRUE(result.out.empty());
    EXPECT_FALSE(result.err.empty());
    EXPECT_EQ(launched, 0);
}

TEST(SubprocessTest, TimeOutEndsTheChildWithTerm) {
    std::set<pid_t> own;
    SubprocessRequest request;
    request.executable = "/bin/sleep";
    request.arguments = {"10"};
    request.timeoutSeconds = 0.3;
    request.onLaunched = [&](pid_t pid) { own.insert(pid); };
    request.onFinished = [&](pid_t pid) { own.erase(pid); };
    auto started = Clock::now();
    auto result = runSubprocess(request);
    EXPECT_EQ(result.exit, -2);
    EXPECT_TRUE(result.timedOut);
    EXPECT_TRUE(result.err.empty());
    EXPECT_TRUE(own.empty());
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
}

TEST(SubprocessTest, AChildIgnoringTermIsKilledWithTheTimeOutMessage) {
    auto result = sh("trap '' TERM; exec sleep 10", 0.5);
    EXPECT_EQ(result.exit, -2);
    EXPECT_EQ(result.err, "timed out after 0s");
    auto immediate = sh("echo partial; exec sleep 10", 0);
    EXPECT_EQ(immediate.exit, -2);
}

TEST(SubprocessTest, WithoutRoomForAProcessHandleTheTimeLimitStillHolds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own while they are all taken";
#endif
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"exec sleep 60", ""},                                // ends on the termination signal
        {"trap '' TERM; exec sleep 60", "timed out after 1s"},  // needs the kill signal
    };
    for (const auto& c : cases) {
        pid_t child = 0;
        SubprocessRequest request;
        request.executable = "/bin/sh";
        request.arguments = {"-c", c.script};
        request.nullStandardInput = false;
        request.timeoutSeconds = 1.0;
        request.onLaunched = [&](pid_t pid) { child = pid; };
        SubprocessResult result;
        auto started = Clock::now();
        {
            // Room for the two pipes, none for a pidfd.
            test::DescriptorsTaken taken(4);
            result = runSubprocess(request);
        }
        auto took = Clock::now() - started;
        EXPECT_EQ(result.exit, -2) << c.script;
        EXPECT_TRUE(result.timedOut) << c.script;
        EXPECT_EQ(result.err, c.err) << c.script;
        // Well before the child's own minute: the limit was enforced.
        EXPECT_LT(took, std::chrono::seconds(30)) << c.script;
        // Reaped, not left behind as a zombie of ours.
        ASSERT_GT(child, 0);
        EXPECT_NE(::kill(child, 0), 0) << c.script;
    }
}

TEST(SubprocessTest, ConcurrentRunsDoNotHoldEachOthersPipes) {
    auto slow = std::async(std::launch::async, [] { return sh("sleep 2; echo slow"); });
    auto started = Clock::now();
    auto fast = sh("echo fast");
    EXPECT_EQ(fast.out, "fast\n");
    EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(1500));
    EXPECT_EQ(slow.get().out, "slow\n");
}

TEST(SubprocessTest, MergedStreamsKeepTheOrderTheChildWroteThem) {
    SubprocessRequest request;
    request.executable = "/bin/sh";
    request.arguments = {"-c", "echo one; echo two >&2; echo three"};
    request.mergeStandardError = true;
    auto result = runSubprocess(request);
    EXPECT_EQ(result.exit, 0);
    EXPECT_EQ(result.out, "one\ntwo\nthree\n");
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace subprocessTest
}  // namespace vantry

namespace vantry {
namespace subprocessTest {
namespace {

// What a quit does to the tools in flight, as an exit code: 0 when all is as
// it should be. Ending every child is for good, so it runs in a child process.
int quitWithToolsInFlight() {
    test::TempFolder temp;
    struct Case {
        const char* name;
        std::string script;
        bool ownSession;
    } cases[] = {
        {"a tool waiting", "echo started; exec sleep 30", false},
        {"a session whose background child holds the output", "sleep 30 & echo $!; wait", true},
        {"a tool that ignores the polite signal", "trap '' TERM; echo started; sleep 30; sleep 30", false},
    };
    std::vector<std::future<SubprocessResult>> runs;
    for (const auto& c : cases) {
        runs.push_back(std::async(std::launch::async, [&c] {
            SubprocessRequest request;
            request.executable = "/bin/sh";
            request.arguments = {"-c", c.script};
            request.nullStandardInput = true;
            request.ownSession = c.ownSession;
            return runSubprocess(request);
        }));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto asked = Clock::now();
    endAllSubprocesses();
    int failures = 0;
    for (std::size_t index = 0; index < runs.size(); ++index) {
        // Within the app's quit drain, not the tools' 30 s.
        if (runs[index].wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            std::fprintf(stderr, "%s: still running\n", cases[index].name);
            test::TestEnvironment::exitChild(1);
        }
        auto result = runs[index].get();
        if (result.exit != -2 || result.err != "ended as the app quit" || result.timedOut) {
            std::fprintf(stderr, "%s: exit %d, err '%s'\n", cases[index].name, result.exit, result.err.c_str());
            ++failures;
        }
        if (cases[index].ownSession) {
            const pid_t background = static_cast<pid_t>(std::atoi(result.out.c_str()));
            // Reparented and reaped by init once killed: gone, or a zombie at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::ifstream stat("/proc/" + std::to_string(background) + "/stat");
            std::string line;
            std::getline(stat, line);
            if (background <= 0 || (!line.empty() && line.find(") Z") == std::string::npos)) {
                std::fprintf(stderr, "%s: background child %d lives on\n", cases[index].name, background);
                ++failures;
            }
        }
    }
    if (Clock::now() - asked > std::chrono::seconds(3)) ++failures;

    int launched = 0;
    SubprocessRequest after;
    after.executable = "/bin/sh";
    after.arguments = {"-c", "touch '" + temp.path() + "/ran'"};
    after.onLaunched = [&launched](pid_t) { ++launched; };
    auto refused = runSubprocess(after);
    if (refused.exit != -2 || launched != 0 || std::ifstream(temp.path() + "/ran")) {
        std::fprintf(stderr, "a tool asked after the quit started\n");
        ++failures;
    }
    std::fflush(stderr);
    return failures == 0 ? 0 : 2;
}

TEST(SubprocessQuitTest, AtQuitEveryToolInFlightEndsAndNoneStarts) {
    // A forked child would share this process's quit descriptor, and its
    // quit would end every later tool of this process too: the child is a
    // fresh run of the program, with a descriptor of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::TestEnvironment::exitChild(quitWithToolsInFlight()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace subprocessTest
}  // namespace vantry
