#include "platform/ProcessControl.h"
#include "support/ProcRecords.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vantry {
namespace processControlTest {
namespace {

// A child that sleeps in its own process group until it is signalled.
class Sleeper {
public:
    Sleeper() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setpgid(0, 0);
            ::execl("/bin/sleep", "sleep", "30", nullptr);
            ::_exit(127);
        }
        ::setpgid(pid_, pid_);
    }
    ~Sleeper() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    ProcessToken token() const {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (auto token = currentProcessToken(pid_)) return *token;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {pid_, 0};
    }
    char state() const {
        const auto stat = test::procStat(pid_);
        return stat ? stat->state : '?';
    }
    int reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

TEST(ProcessControlTest, StopAndResumeReachTheRecordedProcess) {
    Sleeper child;
    auto token = child.token();
    ASSERT_GT(token.startTime, 0u);
    ASSERT_TRUE(sendSignal(token, ProcessSignal::stop));
    for (int i = 0; i < 100 && child.state() != 'T'; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(child.state(), 'T');
    ASSERT_TRUE(sendSignal(token, ProcessSignal::resume));
    for (int i = 0; i < 100 && child.state() == 'T'; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(child.state(), 'T');
    EXPECT_TRUE(isProcessAlive(token));
    ASSERT_TRUE(sendSignal(token, ProcessSignal::terminate));
    int status = child.reap();
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(isProcessAlive(token));
}

TEST(ProcessControlTest, AStaleStartTimeIsNeverSignalled) {
    Sleeper child;
    auto token = child.token();
    ProcessToken stale{token.pid, token.startTime + 1};
    auto result = sendSignal(stale, ProcessSignal::kill);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), SignalRefusal::identityChanged);
    EXPECT_TRUE(isProcessAlive(token));
    EXPECT_FALSE(isProcessAlive(stale));
    EXPECT_FALSE(sendSignalToGroup(stale, ProcessSignal::kill));
    EXPECT_TRUE(isProcessAlive(token));
}

TEST(ProcessControlTest, RefusesPidOneItselfAndEndedProcesses) {
    struct Case {
        ProcessToken token;
        SignalRefusal expected;
    } cases[] = {
        {{0, 0}, SignalRefusal::invalidPid},
        {{1, 1}, SignalRefusal::invalidPid},
        {*currentProcessToken(::getpid()), SignalRefusal::ownProcess},
    };
    for (const auto& c : cases) {
        auto result = sendSignal(c.token, ProcessSignal::terminate);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.expected);
    }

    Sleeper child;
    auto token = child.token();
    ::kill(child.pid(), SIGKILL);
    child.reap();
    auto gone = sendSignal(token, ProcessSignal::terminate);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), SignalRefusal::gone);

    // A pid without its start time names nobody: refused, never looked up.
    Sleeper running;
    auto bare = sendSignal(ProcessToken{running.pid(), 0}, ProcessSignal::kill);
    ASSERT_FALSE(bare);
    EXPECT_EQ(bare.error(), SignalRefusal::unidentified);
    EXPECT_FALSE(isProcessAlive(ProcessToken{running.pid(), 0}));
    EXPECT_TRUE(isProcessAlive(running.token()));
}

TEST(ProcessControlTest, GroupSignalReachesTheLeadersGroup) {
    Sleeper child;
    auto token = child.token();
    ASSERT_TRUE(sendSignalToGroup(token, ProcessSignal::terminate));
    int status = child.reap();
    EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(ProcessControlTest, StartTimeComesFromARecordedStatLine) {
    test::TempFolder proc;
    // A command name with spaces and parentheses must not shift the fields.
    proc.write("4242/stat",
               "4242 (evil) name (x)) S 1 4242 4242 0 -1 4194560 100 0 0 0 5 6 0 0 20 0 1 0 987654 1000 10");
    EXPECT_EQ(readProcessStartTime(4242, proc.path()), 987654u);
    proc.write("77/stat", "77 (short) S 1");
    EXPECT_FALSE(readProcessStartTime(77, proc.path()));
    EXPECT_FALSE(readProcessStartTime(78, proc.path()));
    EXPECT_EQ(signalName(ProcessSignal::stop), "SIGSTOP");
}

TEST(ProcessControlTest, KernelThreadsAreToldByTheirStatFlags) {
    test::TempFolder proc;
    struct Case {
        const char* line;
        std::optional<ProcessStart> start;
    };
    const std::vector<Case> cases{
        {"2 (kthreadd) S 0 0 0 0 -1 2129984 0 0 0 0 0 0 0 0 20 0 1 0 3 0 0", ProcessStart{3, true}},
        {"9 (kworker/0:1-events) I 2 0 0 0 -1 69238880 0 0 0 0 0 0 0 0 20 0 1 0 17 0 0", ProcessStart{17, true}},
        {"4242 (evil) name (x)) S 1 4242 4242 0 -1 4194560 100 0 0 0 5 6 0 0 20 0 1 0 987654 1000 10",
         ProcessStart{987654, false}},
        {"77 (short) S 1 77 77 0 -1 2129984", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string pid(c.line, std::string_view(c.line).find(' '));
        proc.write(pid + "/stat", c.line);
        const auto read = readProcessStart(std::stoi(pid), proc.path());
        ASSERT_EQ(read.has_value(), c.start.has_value()) << c.line;
        if (!read) continue;
        EXPECT_EQ(read->startTime, c.start->startTime) << c.line;
        EXPECT_EQ(read->kernelThread, c.start->kernelThread) << c.line;
    }
    EXPECT_FALSE(readProcessStart(78, proc.path()));
}

// A relaunched copy waits for the one it replaces: until it ends, or the limit.
TEST(ProcessControlTest, WaitingForAProcessToEndStopsAtItsEndOrTheLimit) {
    Sleeper running;
    ASSERT_GT(running.pid(), 0);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(waitForProcessExit(running.pid(), std::chrono::milliseconds(150)));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(140));

    std::thread ender([pid = running.pid()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(pid, SIGTERM);
    });
    EXPECT_TRUE(waitForProcessExit(running.pid(), std::chrono::seconds(10)));
    ender.join();
    running.reap();

    // Nothing to wait for: pid 1, this process, a pid no process holds.
    for (pid_t pid : {pid_t(1), ::getpid(), pid_t(0)}) {
        EXPECT_TRUE(waitForProcessExit(pid, std::chrono::seconds(5))) << pid;
    }
    Sleeper gone;
    const pid_t stale = gone.pid();
    ::kill(stale, SIGKILL);
    gone.reap();
    EXPECT_TRUE(waitForProcessExit(stale, std::chrono::seconds(5)));
}

TEST(ProcessControlTest, AnExitDescriptorBecomesReadableWhenItsProcessEnds) {
    Sleeper child;
    const auto token = child.token();
    auto fd = openExitDescriptor(token);
    ASSERT_TRUE(fd);
    pollfd watch{*fd, POLLIN, 0};
    EXPECT_EQ(::poll(&watch, 1, 0), 0) << "still running";
    ::kill(child.pid(), SIGTERM);
    EXPECT_EQ(::poll(&watch, 1, 5000), 1);
    ::close(*fd);
    child.reap();

    Sleeper other;
    const auto live = other.token();
    for (ProcessToken refused : {ProcessToken{live.pid, live.startTime + 1}, ProcessToken{live.pid, 0},
                                 ProcessToken{1, live.startTime}, token}) {
        EXPECT_FALSE(openExitDescriptor(refused)) << refused.pid << " " << refused.startTime;
    }
}

}  // namespace
}  // namespace processControlTest
}  // namespace vantry
