#include "app/services/LaunchPhases.h"

#include "support/TestEnvironment.h"

#include <QWidget>
#include <QWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <thread>

namespace vantry {
namespace launchPhasesTest {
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
        // Read the C way: sscanf follows the process's locale, a comma under de_DE.
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::string unit, plus, againUnit, step;
        fields >> since >> unit >> plus >> own >> againUnit >> std::ws;
        std::getline(fields, step);
        ASSERT_TRUE(unit == "ms" && plus == "+" && againUnit == "ms" && !step.empty()) << line;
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

// Work the first frame does not show waits for it: it runs once the first
// window is exposed; with no window it runs once the wait for one is over,
// and after that at once.
TEST(LaunchPhases, WorkAfterTheFirstFrameWaitsForIt) {
    test::ensureApp();
    const struct {
        const char* name;
        bool window;
        const char* seen;  // what the deferred work found when it ran
    } cases[] = {{"a window shows", true, "window exposed"}, {"no window shows", false, "no window"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        LaunchPhases phases;
        phases.mark("started");
        phases.printAtFirstFrame();
        QWidget window;
        std::vector<std::string> ran;
        phases.afterFirstFrame([&] {
            const QWindow* handle = window.windowHandle();
            ran.emplace_back(!handle ? "no window" : handle->isExposed() ? "window exposed" : "window not exposed");
        });
        EXPECT_TRUE(ran.empty()) << "ran before any frame";
        if (entry.window) window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return phases.firstFramePassed(); },
                                    static_cast<int>(LaunchPhases::kNoFrameWait.count()) + 2000));
        EXPECT_EQ(ran, std::vector<std::string>{entry.seen});
        phases.afterFirstFrame([&] { ran.emplace_back("late"); });
        EXPECT_EQ(ran.back(), "late") << "work given after the first frame runs at once";
    }
}

// Outside a launch that watches for its first frame (a test driving the
// delegate, a command line) nothing waits.
TEST(LaunchPhases, WithoutAWatchedLaunchWorkRunsAtOnce) {
    LaunchPhases phases;
    bool ran = false;
    phases.afterFirstFrame([&] { ran = true; });
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace launchPhasesTest
}  // namespace vantry
