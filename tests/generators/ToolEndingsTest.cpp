#include "platform/CommandRunner.h"
#include "support/FakeCommandRunner.h"
#include "support/GenProperty.h"
#include "support/GenToolEndings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>

namespace vantry {
namespace toolEndingsTest {
namespace {

using test::ToolEnding;
using Kind = ToolEnding::Kind;

// Long enough for a stand-in to print before the runner ends it, short
// enough for a thousand cases.
constexpr double kStandInTimeout = 0.02;

// The two faces of an ending agree: a stand-in run for real through the
// command runner answers what the fake runner answers for it.
TEST(ToolEndingsTest, AStandInEndsTheWayTheFakeRunnerAnswers) {
    test::TempFolder folder;
    auto run = test::runProperty("stand-in ends as the fake answers", [&] {
        const auto ending = *test::genToolEnding();
        const std::string path = test::writeStandIn(folder.path(), "tool", ending);
        test::FakeCommandRunner fake;
        test::answerWith(fake, path, {"--flag"}, ending);
        const auto answered = fake.run(path, {"--flag"}, std::nullopt);
        const auto real = runCommand(path, {"--flag"}, ending.kind == Kind::timedOut ? kStandInTimeout : 20.0);
        RC_ASSERT(real.exit == answered.exit);
        RC_ASSERT(real.signal == answered.signal);
        RC_ASSERT(real.timedOut == answered.timedOut);
        if (ending.kind == Kind::timedOut) {
            // The time-out may cut the printing short.
            RC_ASSERT(answered.out.starts_with(real.out));
        } else if (ending.kind != Kind::missing) {
            RC_ASSERT(real.out == answered.out);
            RC_ASSERT(real.err == answered.err);
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(ToolEndingsTest, EndingsCoverEveryKindStatusSignalAndLock) {
    std::set<Kind> kinds;
    std::set<int> statuses, endSignals;
    std::set<ToolEnding::Lock> locks;
    int successes = 0;
    const auto drawn = test::samples(test::genToolEnding());
    for (const auto& ending : drawn) {
        kinds.insert(ending.kind);
        if (ending.kind == Kind::exited) statuses.insert(ending.status);
        if (ending.kind == Kind::signalled) endSignals.insert(ending.signal);
        if (ending.kind == Kind::lockHeld) {
            locks.insert(ending.lock);
            EXPECT_EQ(ending.asShellResult().exit, ending.lockStatus());
            if (ending.lock != ToolEnding::Lock::dpkgDatabase) {
                EXPECT_NE(ending.asShellResult().err.find(" " + std::to_string(ending.lockHolder)), std::string::npos);
            }
        }
        successes += ending.succeeded();
        EXPECT_EQ(ending.succeeded(), ending.asShellResult().succeeded()) << ending;
    }
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_EQ(endSignals, (std::set<int>{SIGTERM, SIGKILL, SIGINT}));
    EXPECT_EQ(locks.size(), 5u);
    for (int status : {0, 1, 2, 100, 126, 127, 255}) EXPECT_TRUE(statuses.contains(status)) << status;
    EXPECT_GT(*statuses.rbegin(), 128);
    EXPECT_LE(*statuses.rbegin(), 255);
    EXPECT_GE(*statuses.begin(), 0);
    // Success comes up often enough for chains to reach their later steps.
    EXPECT_GT(successes, static_cast<int>(drawn.size()) / 5);
}

TEST(ToolEndingsTest, ChainsHaveTwoOrThreeStepsThatEndApart) {
    std::set<std::size_t> lengths;
    bool laterStepFails = false;
    for (const auto& chain : test::samples(test::genChainEndings())) {
        lengths.insert(chain.size());
        laterStepFails = laterStepFails || (chain.front().succeeded() && !chain.back().succeeded());
    }
    EXPECT_EQ(lengths, (std::set<std::size_t>{2, 3}));
    EXPECT_TRUE(laterStepFails);
}

TEST(ToolEndingsTest, AChainsFakeAnswersEachStepWithItsEnding) {
    auto run = test::runProperty("chain answered step by step", [] {
        const auto endings = *test::genChainEndings();
        std::vector<std::vector<std::string>> commands;
        for (std::size_t step = 0; step < endings.size(); ++step) {
            commands.push_back({"/usr/bin/apt-get", "-s", "remove", "pkg" + std::to_string(step)});
        }
        test::FakeCommandRunner fake;
        test::answerChain(fake, commands, endings);
        for (std::size_t step = 0; step < endings.size(); ++step) {
            auto answered = fake.run("/usr/bin/apt-get", {"-s", "remove", "pkg" + std::to_string(step)}, std::nullopt);
            RC_ASSERT(answered.exit == endings[step].asShellResult().exit);
            RC_ASSERT(answered.err == endings[step].asShellResult().err);
        }
    });
    EXPECT_TRUE(run.passed) << run.report;
}

TEST(ToolEndingsTest, AMissingToolLeavesNothingBehindAndFailsToStart) {
    test::TempFolder folder;
    ToolEnding present;
    const std::string path = test::writeStandIn(folder.path(), "tool", present);
    EXPECT_EQ(runCommand(path, {}).exit, 0);
    ToolEnding missing;
    missing.kind = Kind::missing;
    EXPECT_EQ(test::writeStandIn(folder.path(), "tool", missing), path);
    auto result = runCommand(path, {});
    EXPECT_EQ(result.exit, -1);
    EXPECT_TRUE(toolIsAbsent(path, result));
}

}  // namespace
}  // namespace toolEndingsTest
}  // namespace vantry
