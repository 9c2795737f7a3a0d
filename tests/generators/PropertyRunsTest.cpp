#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <regex>

namespace vantry {
namespace propertyRunsTest {
namespace {

// A property that fails on about one case in ten, so a run meets it early.
test::PropertyRun runFailingOften() {
    return test::runProperty("fails often", [] {
        const int value = *rc::gen::inRange(0, 1000);
        RC_ASSERT(value % 10 != 7);
    });
}

TEST(PropertyRunsTest, RunsUseTheFixedSeedAndAtLeastAThousandCases) {
    test::ScopedEnv noSeed("VANTRY_PROPERTY_SEED", "");
    test::ScopedEnv noCases("VANTRY_PROPERTY_CASES", "");
    EXPECT_EQ(test::propertySeed(), test::kPropertySeed);
    int cases = 0;
    auto run = test::runProperty("counts", [&] { ++cases; });
    EXPECT_TRUE(run.passed);
    EXPECT_EQ(run.seed, test::kPropertySeed);
    EXPECT_GE(run.casesPassed, 1000);
    EXPECT_EQ(cases, run.casesPassed);
    EXPECT_EQ(run.report, "");
}

TEST(PropertyRunsTest, AFailureNamesItsSeedAndRunsAgainTheSameWay) {
    test::ScopedEnv noSeed("VANTRY_PROPERTY_SEED", "");
    auto first = runFailingOften();
    auto again = runFailingOften();
    ASSERT_FALSE(first.passed);
    EXPECT_NE(first.report.find("VANTRY_PROPERTY_SEED=" + std::to_string(test::kPropertySeed)), std::string::npos)
        << first.report;
    EXPECT_EQ(again.casesPassed, first.casesPassed);
    EXPECT_EQ(again.report, first.report);
    // The failing case itself is shown.
    EXPECT_TRUE(std::regex_search(first.report, std::regex("int:\n[0-9]*7\n"))) << first.report;
}

TEST(PropertyRunsTest, TheEnvironmentChoosesAnotherSeedOrMoreCasesNeverFewer) {
    test::ScopedEnv noSeed("VANTRY_PROPERTY_SEED", "");
    const auto fixedSamples = test::samples(rc::gen::inRange(0, 1'000'000), 50);
    EXPECT_EQ(test::samples(rc::gen::inRange(0, 1'000'000), 50), fixedSamples);
    {
        test::ScopedEnv seed("VANTRY_PROPERTY_SEED", "0x2f");
        EXPECT_EQ(test::propertySeed(), 47u);
        auto other = runFailingOften();
        EXPECT_EQ(other.seed, 47u);
        EXPECT_NE(other.report.find("VANTRY_PROPERTY_SEED=47"), std::string::npos) << other.report;
        EXPECT_NE(test::samples(rc::gen::inRange(0, 1'000'000), 50), fixedSamples);
    }
    {
        test::ScopedEnv bad("VANTRY_PROPERTY_SEED", "not a number");
        EXPECT_EQ(test::propertySeed(), test::kPropertySeed);
    }
    {
        test::ScopedEnv more("VANTRY_PROPERTY_CASES", "2500");
        EXPECT_EQ(test::propertyCases(), 2500);
        EXPECT_EQ(test::runProperty("more", [] {}).casesPassed, 2500);
    }
    {
        test::ScopedEnv fewer("VANTRY_PROPERTY_CASES", "10");
        EXPECT_EQ(test::propertyCases(), test::kPropertyCases);
    }
}

}  // namespace
}  // namespace propertyRunsTest
}  // namespace vantry
