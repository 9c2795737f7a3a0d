// Every test executable starts here: a private HOME and XDG folders under a
// fresh temporary folder, the defaults test suite chosen explicitly, and
// each test held to leaving the process as it found it.
#include "support/EachTestAlone.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include "model/AppDefaults.h"
#include "platform/PreferenceDomain.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// GoogleTest has chosen this shard's tests before the program starts; a
// test that runs itself again as a child (in a namespace, on a display)
// must not hand the child its shard, where the one test it names may not be.
class ShardKeptHere final : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        for (const char* name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"}) ::unsetenv(name);
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vantry::test::TestEnvironment::setUpProcess();
    vantry::test::nameSeedForRapidCheck();
    vantry::AppDefaults::useTestSuite();
    vantry::test::keepEachTestAlone();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShardKeptHere);
    int result = RUN_ALL_TESTS();
    vantry::test::TestEnvironment::tearDownProcess();
    return result;
}
