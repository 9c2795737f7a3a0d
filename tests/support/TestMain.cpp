// Every test executable starts here: a private HOME and XDG folders under a
// fresh temporary folder, the defaults test suite chosen explicitly, and
// each test held to leaving the process as it found it.
#include "support/EachTestAlone.h"
#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include "model/AppDefaults.h"
#include "platform/PreferenceDomain.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vantry::test::TestEnvironment::setUpProcess();
    vantry::test::nameSeedForRapidCheck();
    vantry::AppDefaults::useTestSuite();
    vantry::test::keepEachTestAlone();
    int result = RUN_ALL_TESTS();
    vantry::test::TestEnvironment::tearDownProcess();
    return result;
}
