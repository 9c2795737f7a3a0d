// Every test executable starts here: a private HOME and XDG folders under a
// fresh temporary folder, and the defaults test suite chosen explicitly.
#include "support/TestEnvironment.h"

#include "model/AppDefaults.h"
#include "platform/PreferenceDomain.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vantry::test::TestEnvironment::setUpProcess();
    vantry::AppDefaults::useTestSuite();
    int result = RUN_ALL_TESTS();
    vantry::test::TestEnvironment::tearDownProcess();
    return result;
}
