#include "app/services/LaunchPhases.h"

#include "support/TestEnvironment.h"

#include <QWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace vantry {
namespace {

// Each step is listed once, in the order marked, with its time since the
// first mark and its own share, and the shares add up to the whole.
TEST(LaunchPhases, TheReportListsEachStepWithItsShareOfTheLaunch) {
    LaunchPhases phases;
    phases.mark("started");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    phases.mark("settings loaded");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    phases.mark("window presented");

    std::istringstream lines(phases.report());
    std::string line;
    std::vector<std::string> steps;
    double sum = 0;
    double last = 0;
    while (std::getline(lines, line)) {
        double since = 0;
        double own = 0;
        char step[64] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), " %lf ms +%lf ms %63[^\n]", &since, &own, step), 3) << line;
        steps.emplace_back(step);
        EXPECT_GE(since, last) << line;
        sum += own;
        last = since;
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"started", "settings loaded", "window presented"}));
    EXPECT_NEAR(sum, last, 0.5);
    EXPECT_GE(last, 25.0);
}

// The list is printed at the first window's first expose, once.
TEST(LaunchPhases, TheFirstExposedWindowEndsTheList) {
    test::ensureApp();
    LaunchPhases phases;
    phases.mark("started");
    phases.printAtFirstFrame();
    QWidget first;
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    QWidget second;
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    ASSERT_EQ(phases.phases().size(), 2U);
    EXPECT_EQ(phases.phases().back().step, "first window exposed");
}

}  // namespace
}  // namespace vantry
