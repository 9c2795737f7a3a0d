#include "system/SleepAssertions.h"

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

}  // namespace
}  // namespace sleepAssertionsTest
}  // namespace vantry
