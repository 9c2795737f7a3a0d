/*
 * Checks which strings pass as a launchd label: letters, digits, dots, hyphens and underscores, up
 * to 255 characters.
 */
#include "privileged/PrivilegedLaunchd.h"

#include <gtest/gtest.h>

#include <string>

namespace vantry {
namespace privilegedLaunchdTest {
namespace {

namespace PL = PrivilegedLaunchd;

TEST(PrivilegedLaunchdTest, LabelShape) {
    EXPECT_TRUE(PL::isValidLabel("org.example.agent-1_x"));
    EXPECT_TRUE(PL::isValidLabel(std::string(255, 'a')));
    // Empty, one character over the limit, a space, a slash and a non-ASCII letter are refused.
    for (const std::string& bad : {std::string(), std::string(256, 'a'), std::string("org.example agent"),
                                   std::string("org/example"), std::string("org.exämple")}) {
        EXPECT_FALSE(PL::isValidLabel(bad)) << bad;
    }
}

}  // namespace
}  // namespace privilegedLaunchdTest
}  // namespace vantry
