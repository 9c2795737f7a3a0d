#include "system/services/Watchdog.h"

#include "platform/ProcessControl.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include "LogLines.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <csignal>
#include <thread>

extern char** environ;

namespace vantry {
namespace watchdogTest {
namespace {

// A child process of the test, reaped (and ended if need be) at the end.
class Child {
public:
    explicit Child(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // The signal that ended it, once it ended (0 while it runs).
    int endedBySignal() {
        if (reaped_) return signal_;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
        }
        return reaped_ ? signal_ : 0;
    }

private:
    pid_t pid_ = 0;
    bool reaped_ = false;
    int signal_ = 0;
};

// Waits until a child has started running its own program (its start time
// reads and it is no longer the spawning copy of us).
void waitUntilRunning(const Child& child, const std::string& name) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::string comm;
        if (FILE* file = std::fopen(("/proc/" + std::to_string(child.pid()) + "/comm").c_str(), "r")) {
            char buffer[64] = {};
            if (std::fgets(buffer, sizeof buffer, file)) comm = buffer;
            std::fclose(file);
        }
        if (comm.starts_with(name)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A rescue target as the memory service hands it over: with the start time
// the process had when it was found.
Watchdog::RescueTarget target(const Child& child, double footprintGB) {
    return {child.pid(), readProcessStartTime(child.pid()).value_or(0), footprintGB};
}

struct Recorder {
    std::vector<double> stalls;
    std::vector<std::pair<std::vector<pid_t>, double>> rescues;
    std::vector<MemoryPressureLevel> levels;

    void start(Watchdog& watchdog) {
        watchdog.start([this](double seconds) { stalls.push_back(seconds); },
                       [this](std::vector<pid_t> gone, double freed) { rescues.emplace_back(std::move(gone), freed); },
                       [this](MemoryPressureLevel level) { levels.push_back(level); });
    }
};

class WatchdogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        Log::clearRecent();
    }
    std::shared_ptr<std::atomic<MemoryPressureLevel>> level =
        std::make_shared<std::atomic<MemoryPressureLevel>>(MemoryPressureLevel::normal);
    Watchdog::LevelReader reader() {
        return [level = level] { return level->load(); };
    }
};

TEST_F(WatchdogTest, RegularHeartbeatsReportNoStall) {
    Watchdog watchdog(0.3, 0.05, reader());
    Recorder recorder;
    recorder.start(watchdog);
    for (int beat = 0; beat < 12; ++beat) {
        watchdog.heartbeat();
        QTest::qWait(50);
    }
    EXPECT_TRUE(recorder.stalls.empty());
}

TEST_F(WatchdogTest, OneStallIsReportedOnceAndAHeartbeatRearmsIt) {
    Watchdog watchdog(0.3, 0.05, reader());
    Recorder recorder;
    recorder.start(watchdog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.stalls.empty(); }, 20'000));
    EXPECT_GT(recorder.stalls[0], 0.3);
    QTest::qWait(400);  // the same stall goes on
    EXPECT_EQ(recorder.stalls.size(), 1u);
    EXPECT_EQ(test::logLinesContaining("main run loop stalled 0s"), 1);

    watchdog.heartbeat();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.stalls.size() == 2; }, 20'000));
}

TEST_F(WatchdogTest, TheHeartbeatClockStartsWithTheWatchdog) {
    Watchdog watchdog(0.3, 0.05, reader());
    // A slow launch: longer than the threshold passes before the start.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Recorder recorder;
    recorder.start(watchdog);
    QTest::qWait(150);
    EXPECT_TRUE(recorder.stalls.empty());
}

TEST_F(WatchdogTest, LevelChangesReachTheCallbackOnceEach) {
    Watchdog watchdog(30, 0.02, reader());
    EXPECT_EQ(watchdog.lastLevel(), MemoryPressureLevel::unknown);
    Recorder recorder;
    recorder.start(watchdog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 1; }, 20'000));
    EXPECT_EQ(recorder.levels[0], MemoryPressureLevel::normal);
    EXPECT_EQ(watchdog.lastLevel(), MemoryPressureLevel::normal);

    level->store(MemoryPressureLevel::warn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 2; }, 20'000));
    QTest::qWait(100);  // the same level again and again: no more callbacks
    EXPECT_EQ(recorder.levels, (std::vector{MemoryPressureLevel::normal, MemoryPressureLevel::warn}));

    // An unreadable level is not an event.
    level->store(MemoryPressureLevel::unknown);
    QTest::qWait(100);
    EXPECT_EQ(recorder.levels.size(), 2u);
    EXPECT_EQ(watchdog.lastLevel(), MemoryPressureLevel::warn);
}

TEST_F(WatchdogTest, CriticalPressureWithAutopilotOffSignalsNothing) {
    Child child({"/bin/sleep", "30"});
    waitUntilRunning(child, "sleep");
    Watchdog watchdog(30, 0.02, reader());
    watchdog.setRescueTargets({target(child, 2.0)}, false);
    Recorder recorder;
    recorder.start(watchdog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 1; }, 20'000));
    level->store(MemoryPressureLevel::critical);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 2; }, 20'000));
    EXPECT_EQ(recorder.levels.back(), MemoryPressureLevel::critical);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::logLinesContaining("rescue (memory-critical) suppressed — Autopilot off") == 1; }, 20'000));
    EXPECT_EQ(test::logLinesContaining("memory pressure CRITICAL"), 1);
    QTest::qWait(100);
    EXPECT_EQ(child.endedBySignal(), 0);
    EXPECT_TRUE(recorder.rescues.empty());

    // A warning after it: the level moves, no rescue.
    level->store(MemoryPressureLevel::warn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 3; }, 20'000));
    EXPECT_EQ(test::logLinesContaining("suppressed"), 1);
}

TEST_F(WatchdogTest, CriticalPressureWithoutTargetsOnlyMovesTheLevel) {
    Watchdog watchdog(30, 0.02, reader());
    // A pid without its start time is left out of the targets.
    Child child({"/bin/sleep", "30"});
    waitUntilRunning(child, "sleep");
    watchdog.setRescueTargets(std::vector<Watchdog::RescueTarget>{{child.pid(), 0, 4.0}}, true);
    Recorder recorder;
    recorder.start(watchdog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 1; }, 20'000));
    level->store(MemoryPressureLevel::critical);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 2; }, 20'000));
    QTest::qWait(600);
    EXPECT_TRUE(recorder.rescues.empty());
    EXPECT_EQ(test::logLinesContaining("emergency rescue"), 0);
    EXPECT_EQ(child.endedBySignal(), 0);
}

TEST_F(WatchdogTest, RescueEndsTargetsPolitelyThenByForce) {
    Child polite({"/bin/sleep", "30"});
    Child stubborn({"/bin/sh", "-c", "trap '' TERM; while :; do sleep 1; done"});
    waitUntilRunning(polite, "sleep");
    waitUntilRunning(stubborn, "sh");
    Watchdog watchdog(30, 0.02, reader());
    watchdog.setRescueTargets({target(polite, 1.5), target(stubborn, 0.5)}, true);
    Recorder recorder;
    recorder.start(watchdog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.levels.size() == 1; }, 20'000));
    level->store(MemoryPressureLevel::critical);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.rescues.empty(); }, 20'000));
    EXPECT_EQ(recorder.rescues[0].first, (std::vector<pid_t>{polite.pid(), stubborn.pid()}));
    EXPECT_DOUBLE_EQ(recorder.rescues[0].second, 2.0);
    EXPECT_EQ(polite.endedBySignal(), SIGTERM);  // never sent the kill signal
    EXPECT_EQ(stubborn.endedBySignal(), SIGKILL);
    EXPECT_EQ(test::logLinesContaining("emergency rescue (memory-critical) reaped 2 pid(s), ~2.000000 GB"), 1);
}

TEST_F(WatchdogTest, OnlyTargetsTheSignalReachedAndThatEndedCountAsFreed) {
    // One that ended before the rescue, one whose pid now names another
    // process, and one that the rescue itself ends.
    pid_t endedPid = 0;
    std::uint64_t endedStart = 0;
    {
        Child ended({"/bin/sleep", "30"});
        waitUntilRunning(ended, "sleep");
        endedPid = ended.pid();
        endedStart = readProcessStartTime(endedPid).value_or(0);
    }
    ASSERT_NE(endedStart, 0u);
    Child other({"/bin/sleep", "30"});
    waitUntilRunning(other, "sleep");
    auto otherStart = readProcessStartTime(other.pid());
    ASSERT_TRUE(otherStart);
    Child polite({"/bin/sleep", "30"});
    waitUntilRunning(polite, "sleep");
    auto politeStart = readProcessStartTime(polite.pid());
    ASSERT_TRUE(politeStart);

    Watchdog watchdog(30, 0.02, reader());
    watchdog.setRescueTargets(std::vector<Watchdog::RescueTarget>{{endedPid, endedStart, 3.0},
                                                                                {other.pid(), *otherStart - 1, 4.0},
                                                                                {polite.pid(), *politeStart, 1.5}},
                                            true);
    Recorder recorder;
    recorder.start(watchdog);
    watchdog.rescue("test");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.rescues.empty(); }, 20'000));
    EXPECT_EQ(recorder.rescues[0].first, (std::vector<pid_t>{polite.pid()}));
    EXPECT_DOUBLE_EQ(recorder.rescues[0].second, 1.5);
    EXPECT_EQ(polite.endedBySignal(), SIGTERM);
    EXPECT_EQ(other.endedBySignal(), 0);  // never signalled
    EXPECT_EQ(test::logLinesContaining("emergency rescue (test) reaped 1 pid(s), ~1.500000 GB"), 1);
}

TEST_F(WatchdogTest, ARescueThatReachedNobodyReportsNothingFreed) {
    Child child({"/bin/sleep", "30"});
    waitUntilRunning(child, "sleep");
    auto start = readProcessStartTime(child.pid());
    ASSERT_TRUE(start);
    Watchdog watchdog(30, 0.02, reader());
    // Recorded for an earlier process that had the same pid.
    watchdog.setRescueTargets(std::vector<Watchdog::RescueTarget>{{child.pid(), *start - 1, 3.0}}, true);
    Recorder recorder;
    recorder.start(watchdog);
    watchdog.rescue("test");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return test::logLinesContaining("emergency rescue (test) reaped 0 pid(s), ~0.000000 GB") == 1; }, 20'000));
    QTest::qWait(50);
    EXPECT_TRUE(recorder.rescues.empty());
    EXPECT_EQ(child.endedBySignal(), 0);
}

TEST_F(WatchdogTest, StopAndStartAgain) {
    Watchdog watchdog(0.2, 0.03, reader());
    Recorder recorder;
    recorder.start(watchdog);
    watchdog.stop();
    QTest::qWait(400);
    EXPECT_TRUE(recorder.stalls.empty());
    recorder.start(watchdog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.stalls.empty(); }, 20'000));
}

}  // namespace
}  // namespace watchdogTest
}  // namespace vantry
