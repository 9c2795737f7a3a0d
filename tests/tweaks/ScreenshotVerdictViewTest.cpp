#include "tweaks/views/ScreenshotVerdictView.h"

#include "support/TestEnvironment.h"
#include "ui/views/KitText.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace screenshotVerdictViewTest {
namespace {

using State = ScreenshotVerdictView::State;

ScreenshotFinding slow() {
    return ScreenshotFinding::diagnose({.writeMilliseconds = 900}).front();
}

bool hasLine(const ScreenshotVerdictView& view, const QString& line) {
    auto lines = view.lines();
    return std::ranges::find(lines, line) != lines.end();
}

TEST(ScreenshotVerdictViewTest, TheFourStatesAndTheirAction) {
    test::ensureApp();
    struct Case {
        const char* what;
        State state;
        const char* title;
        const char* line;
        const char* action;  // nullptr: none
    };
    const std::vector<Case> cases{
        {"findings", {.findings = {slow()}, .canFix = true}, "Screenshots need attention",
         "Writing a 2 MB file here took 900 ms \u2014 local disks land in the tens of milliseconds.", "Fix this"},
        {"findings but no destination key", {.findings = {slow()}, .canFix = false}, "Screenshots need attention",
         "Writing a 2 MB file here took 900 ms \u2014 local disks land in the tens of milliseconds.", nullptr},
        {"healthy", {.probe = ProbeOutcome::measured(42.3)}, "Screenshots look healthy",
         "Writing a 2 MB file here took 42 ms. Nothing to fix.", nullptr},
        {"below 10 ms", {.probe = ProbeOutcome::measured(7.26)}, "Screenshots look healthy",
         "Writing a 2 MB file here took 7.3 ms. Nothing to fix.", nullptr},
        {"measurement failed", {.probe = ProbeOutcome::failed("disk gone")}, "No problems found in your settings",
         "The write speed couldn't be measured, so this isn't a clean bill of health yet.", nullptr},
        {"not measured", {}, "No problems found in your settings",
         "Write speed hasn't been measured yet \u2014 check it to be sure.", "Check write speed"},
    };
    for (const auto& c : cases) {
        int checks = 0, fixes = 0;
        ScreenshotVerdictView view(c.state, [&] { ++checks; }, [&] { ++fixes; });
        EXPECT_EQ(view.title(), c.title) << c.what;
        EXPECT_TRUE(hasLine(view, c.line)) << c.what;
        auto* button = qobject_cast<QAbstractButton*>(view.action());
        if (!c.action) {
            EXPECT_EQ(view.action(), nullptr) << c.what;
            continue;
        }
        ASSERT_NE(button, nullptr) << c.what;
        EXPECT_EQ(button->text(), c.action);
        button->click();
        EXPECT_EQ(QString(c.action) == "Fix this" ? fixes : checks, 1) << c.what;
    }
    // Running: a spinner in place of the button, nothing to press again.
    ScreenshotVerdictView fixing({.findings = {slow()}, .fixing = true, .canFix = true}, {}, {});
    EXPECT_EQ(fixing.action(), nullptr);
    EXPECT_TRUE(fixing.showsSpinner());
    ScreenshotVerdictView measuring({.measuring = true}, {}, {});
    EXPECT_TRUE(measuring.showsSpinner());
}

TEST(ScreenshotVerdictViewTest, StepsAndBeforeAndAfter) {
    test::ensureApp();
    const std::vector<PipelineStep> steps{
        {"Prepare destination", StepOutcome::skipped("/home/a/Pictures/Screenshots already exists")},
        {"Restart screenshot agent", StepOutcome::skipped("No restart needed.")},
    };
    ScreenshotVerdictView plain({.steps = steps}, {}, {});
    EXPECT_TRUE(hasLine(plain, "No restart needed."));
    EXPECT_FALSE(std::ranges::any_of(plain.lines(), [](const QString& l) { return l.startsWith("before: "); }))
        << "no verification, no times";

    auto worse = ScreenshotVerification::judge(ProbeOutcome::measured(900), ProbeOutcome::failed("gone"));
    ScreenshotVerdictView failed({.probe = ProbeOutcome::measured(900), .steps = steps, .verification = worse}, {}, {});
    EXPECT_TRUE(hasLine(failed, "before: 900 ms"));
    EXPECT_TRUE(hasLine(failed, "after: not measured"));
    EXPECT_TRUE(hasLine(failed, "\u2022 A failing or nearly-full disk"));

    auto better = ScreenshotVerification::judge(ProbeOutcome::measured(900), ProbeOutcome::measured(12));
    ScreenshotVerdictView improved({.probe = ProbeOutcome::measured(900), .steps = steps, .verification = better}, {},
                                   {});
    EXPECT_TRUE(hasLine(improved, "after: 12 ms"));
    EXPECT_FALSE(hasLine(improved, "\u2022 A failing or nearly-full disk"));
}

}  // namespace
}  // namespace screenshotVerdictViewTest
}  // namespace vantry
