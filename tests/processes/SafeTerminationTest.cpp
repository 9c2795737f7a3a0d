#include "processes/SafeTermination.h"

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace vantry {
namespace safeTerminationTest {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// A child that has really started `sleep` (not the shell before its exec).
void awaitSleep(const test::ChildProcess& child) {
    ASSERT_TRUE(test::eventually(
        [&] { return ProcessTable::system().readExecutablePath(child.pid()) == "/usr/bin/sleep"; }));
}

TEST(SafeTerminationTest, AnEmptyListReturnsAtOnce) {
    auto start = Clock::now();
    EXPECT_EQ(terminatePids({}, false, 5.0), TerminationResult{});
    EXPECT_LT(secondsSince(start), 1.0) << "no wait at all";
}

TEST(SafeTerminationTest, PoliteSignalFirstThenTheGraceInterval) {
    test::ChildProcess child({"/bin/sleep", "30"});
    awaitSleep(child);
    auto token = child.token();
    auto start = Clock::now();
    auto result = terminatePids({token, token}, false, 0.4);
    double elapsed = secondsSince(start);
    EXPECT_EQ(result, (TerminationResult{{child.pid()}, {}})) << "listed once";
    EXPECT_GE(elapsed, 0.6);
    EXPECT_LT(elapsed, 3.0) << "one grace interval, not one per pid";
    auto status = child.reap();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM) << "no kill for a process that obeyed";
}

TEST(SafeTerminationTest, AProcessThatIgnoresTheTerminationSignalIsKilled) {
    for (double grace : {0.3, 0.0}) {
        test::ChildProcess child({"/bin/sh", "-c", "trap '' TERM; exec /bin/sleep 30"});
        awaitSleep(child);
        auto start = Clock::now();
        auto result = terminatePids({child.token()}, false, grace);
        EXPECT_GE(secondsSince(start), grace + 0.2) << "the settle wait always happens";
        EXPECT_EQ(result.ended, std::vector<std::int32_t>{child.pid()});
        auto status = child.reap();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(WTERMSIG(*status), SIGKILL);
    }
}

TEST(SafeTerminationTest, ForceSkipsTheGraceInterval) {
    test::ChildProcess child({"/bin/sleep", "30"});
    awaitSleep(child);
    auto start = Clock::now();
    EXPECT_EQ(terminatePids({child.token()}, true, 5.0).ended, std::vector<std::int32_t>{child.pid()});
    EXPECT_LT(secondsSince(start), 4.0) << "the 5 s grace is skipped";
    EXPECT_EQ(WTERMSIG(*child.reap()), SIGKILL);
}

TEST(SafeTerminationTest, AStrangerUnderAnOldPidIsNeverSignalled) {
    test::ChildProcess child({"/bin/sleep", "30"});
    awaitSleep(child);
    // The caller's record is of an earlier process that had this pid.
    ProcessToken stale{child.pid(), child.token().startTime + 1};
    auto result = terminatePids({stale}, false, 0.0);
    EXPECT_EQ(result, (TerminationResult{{child.pid()}, {}}));
    EXPECT_TRUE(isProcessAlive(child.token()));
    EXPECT_FALSE(child.reap(std::chrono::milliseconds(50)).has_value());

    test::ChildProcess ended({"/bin/true"});
    auto endedToken = ended.token();
    ASSERT_TRUE(ended.reap().has_value());
    EXPECT_EQ(terminatePids({endedToken}, false, 0.0).ended, std::vector<std::int32_t>{ended.pid()});
}

TEST(SafeTerminationTest, RefusedProcessesStayRunning) {
    auto self = *currentProcessToken(::getpid());
    auto init = currentProcessToken(1);
    std::vector<ProcessToken> tokens{self};
    if (init) tokens.push_back(*init);
    auto result = terminatePids(tokens, false, 0.0);
    EXPECT_TRUE(result.ended.empty());
    EXPECT_EQ(result.stillRunning.size(), tokens.size());
}

TEST(SafeTerminationTest, APidWithoutItsStartTimeIsNeitherSignalledNorCalledEnded) {
    test::ChildProcess child({"/bin/sleep", "30"});
    awaitSleep(child);
    const ProcessToken bare{child.pid(), 0};
    EXPECT_EQ(terminatePids({bare}, true, 0.0), (TerminationResult{{}, {child.pid()}}));
    EXPECT_EQ(terminateProcessGroup(bare, 0.0), (TerminationResult{{}, {child.pid()}}));
    EXPECT_TRUE(isProcessAlive(child.token()));
    // Even when there is no such process: nothing proves it ended.
    EXPECT_EQ(terminatePids({ProcessToken{0, 0}}, false, 0.0), (TerminationResult{{}, {0}}));
}

TEST(SafeTerminationTest, AnotherUsersProcessIsRefused) {
    if (::getuid() != 0) GTEST_SKIP() << "starting a process as another user needs root";
    test::ChildProcess child(
        {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/bin/sleep", "30"});
    awaitSleep(child);
    auto result = terminatePids({child.token()}, false, 0.0);
    EXPECT_EQ(result.stillRunning, std::vector<std::int32_t>{child.pid()});
    EXPECT_TRUE(isProcessAlive(child.token()));
}

TEST(SafeTerminationTest, AGroupLeaderTakesItsGroupAlong) {
    // The child leads its own group; the two sleeps are members.
    test::ChildProcess leader({"/bin/sh", "-c", "/bin/sleep 30 & /bin/sleep 30 & wait"});
    ASSERT_TRUE(test::eventually([&] { return test::childrenOf(leader.pid()).size() == 2; }));
    std::vector<ProcessToken> members;
    for (pid_t member : test::childrenOf(leader.pid())) members.push_back(*currentProcessToken(member));

    auto result = terminateProcessGroup(leader.token(), 0.3);
    EXPECT_EQ(result, (TerminationResult{{leader.pid()}, {}}));
    for (const auto& member : members) {
        EXPECT_TRUE(test::eventually([&] { return !isProcessAlive(member); })) << member.pid;
    }
}

TEST(SafeTerminationTest, AMemberThatLeadsNoGroupEndsAlone) {
    test::ChildProcess leader({"/bin/sh", "-c", "/bin/sleep 30 & /bin/sleep 30 & wait"});
    ASSERT_TRUE(test::eventually([&] { return test::childrenOf(leader.pid()).size() == 2; }));
    auto members = test::childrenOf(leader.pid());
    auto first = *currentProcessToken(members[0]);
    auto second = *currentProcessToken(members[1]);
    ASSERT_TRUE(test::eventually(
        [&] { return ProcessTable::system().readExecutablePath(first.pid) == "/usr/bin/sleep"; }));

    EXPECT_EQ(terminateProcessGroup(first, 0.2), (TerminationResult{{first.pid}, {}}));
    EXPECT_TRUE(isProcessAlive(second));
    EXPECT_TRUE(isProcessAlive(leader.token()));
}

TEST(SafeTerminationTest, AGoneLeaderIsReportedEndedWithoutSignals) {
    test::ChildProcess leader({"/bin/true"});
    auto token = leader.token();
    ASSERT_TRUE(leader.reap().has_value());
    EXPECT_EQ(terminateProcessGroup(token, 0.1).ended, std::vector<std::int32_t>{token.pid});
}

}  // namespace
}  // namespace safeTerminationTest
}  // namespace vantry
