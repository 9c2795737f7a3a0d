#include "processes/SleepAssertions.h"

#include "ChildProcess.h"
#include "platform/Log.h"
#include "support/FakeCommandRunner.h"

#include "system/LogLines.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantry {
namespace sleepAssertionsTest {
namespace {

using namespace SleepAssertions;

std::string recordedOutput() {
    std::ifstream file(std::string(VANTRY_TEST_DATA_DIR) + "/processes/pmset-assertions.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SleepAssertionsTest, ParsesPerAssertionLinesLongestFirst) {
    auto holders = parse(recordedOutput());
    ASSERT_EQ(holders.size(), 5u);
    EXPECT_EQ(holders[0], (Holder{1400, "caffeinate", "PreventUserIdleDisplaySleep", 360000}));
    EXPECT_EQ(holders[1], (Holder{77, "coreaudiod", "PreventUserIdleSystemSleep", 7200}));
    EXPECT_EQ(holders[2], (Holder{812, "Music", "PreventUserIdleSystemSleep", 3723}));
    EXPECT_EQ(holders[3], (Holder{1400, "caffeinate", "NetworkClientActive", 600}));
    EXPECT_EQ(holders[4].process, "odd (name") << "the name is cut at the first ')'";
    EXPECT_NE(holders[0].id(), holders[3].id());
    EXPECT_TRUE(parse("Assertion status system-wide:\n   PreventSystemSleep 0\n").empty());
}

TEST(SleepAssertionsTest, PreventersAndTheLongestHolder) {
    std::vector<Holder> holders{{10, "a", "PreventSystemSleep", 7200},
                                {20, "b", "PreventDisplaySleep", 7200},
                                {30, "c", "PreventSystemSleep", 7199},
                                {40, "d", "NetworkClientActive", 99999}};
    auto preventers = sleepPreventers(holders, 7200);
    ASSERT_EQ(preventers.size(), 2u);
    EXPECT_EQ(preventers[0].pid, 20) << "the larger pid first on equal times";
    EXPECT_EQ(preventers[1].pid, 10);
    EXPECT_EQ(topPreventer(holders)->pid, 10) << "a network assertion never counts; the first wins a tie";
    EXPECT_FALSE(topPreventer({holders[3]}).has_value());
}

TEST(SleepAssertionsTest, FirstNonSystemHolderSkipsSystemExecutables) {
    test::ChildProcess system({"/bin/sleep", "30"});
    test::TempFolder folder;
    std::string tool = test::makeAppShapedSleep(folder, "Caffeine");
    test::ChildProcess thirdParty({tool, "30"});
    ASSERT_TRUE(test::eventually([&] {
        return ProcessTable::system().readExecutablePath(system.pid()) == "/usr/bin/sleep" &&
               ProcessTable::system().readExecutablePath(thirdParty.pid()) == tool;
    }));
    auto signers = [](const std::string& path) {
        SignerIdentity identity;
        identity.trust = path == "/usr/bin/sleep" ? SignerIdentity::Trust::appleSystem
                                                  : SignerIdentity::Trust::developerID;
        return std::optional<SignerIdentity>(identity);
    };
    std::vector<Holder> holders{{system.pid(), "sleep", "PreventSystemSleep", 9000},
                                {thirdParty.pid(), "Caffeine", "PreventSystemSleep", 8000}};
    EXPECT_EQ(firstNonSystemHolder(holders, 7200, ProcessTable::system(), signers)->pid, thirdParty.pid());
    EXPECT_FALSE(firstNonSystemHolder({holders[0]}, 7200, ProcessTable::system(), signers).has_value());
    Holder gone{2000000000, "gone", "PreventSystemSleep", 9500};
    EXPECT_EQ(firstNonSystemHolder({holders[0], gone}, 7200, ProcessTable::system(), signers)->pid, gone.pid)
        << "an unreadable executable counts as not a system one";
    EXPECT_EQ(firstNonSystemHolder(holders, 7200)->pid, system.pid()) << "Linux has no system signer";
}

TEST(SleepAssertionsTest, ReadingThroughTheTool) {
    test::FakeCommandRunner runner;
    RepeatingFailure failures;
    EXPECT_FALSE(read(runner, failures).has_value()) << "the tool is missing";
    ASSERT_EQ(runner.calls().size(), 1u);
    EXPECT_EQ(runner.calls()[0].executable, "/usr/bin/pmset");
    EXPECT_EQ(runner.calls()[0].arguments, (std::vector<std::string>{"-g", "assertions"}));
    EXPECT_EQ(runner.calls()[0].timeoutSeconds, 20.0);

    Log::clearRecent();
    runner.answer("/usr/bin/pmset", {"-g", "assertions"}, {"\n  \n", "", 0});
    EXPECT_FALSE(read(runner, failures).has_value()) << "no output";
    auto lines = Log::recent();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().message, "pmset -g assertions could not be read: (no output)");
    EXPECT_EQ(lines.back().category, "system");

    runner.answer("/usr/bin/pmset", {"-g", "assertions"}, {"whatever", "", 1});
    EXPECT_FALSE(read(runner, failures).has_value());
    runner.answer("/usr/bin/pmset", {"-g", "assertions"}, {"Assertion status system-wide:\n", "", 0});
    EXPECT_EQ(read(runner, failures), std::vector<Holder>{}) << "nobody holds one: an empty list, not absent";
    runner.answer("/usr/bin/pmset", {"-g", "assertions"}, {recordedOutput(), "", 0});
    EXPECT_EQ(read(runner, failures)->size(), 5u);
}

TEST(SleepAssertionsTest, AToolThatKeepsFailingTheSameWayIsLoggedOnce) {
    test::FakeCommandRunner runner;
    RepeatingFailure failures;
    Log::clearRecent();
    // A tool this machine does not have is no failure: never an error line.
    for (int turn = 0; turn < 4; ++turn) EXPECT_FALSE(read(runner, failures).has_value());
    EXPECT_EQ(test::logLinesContaining("pmset -g assertions could not be read"), 0);
    runner.answer("/usr/bin/pmset", {"-g", "assertions"}, {"whatever", "", 1});
    read(runner, failures);
    read(runner, failures);
    EXPECT_EQ(test::logLinesContaining("/usr/bin/pmset exited 1 rather than answering"), 1);
    EXPECT_EQ(test::logLinesContaining("pmset -g assertions could not be read"), 1);
}

}  // namespace
}  // namespace sleepAssertionsTest
}  // namespace vantry
