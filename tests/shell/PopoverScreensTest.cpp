#include "PopoverTestSupport.h"

#include "FakeShellServices.h"

#include "monitoring/services/FreeingState.h"
#include "overview/views/FreedView.h"
#include "overview/views/FreeingView.h"
#include "overview/views/HealthBreakdownView.h"
#include "app/views/PopoverTopBar.h"
#include "support/MotionChecks.h"
#include "ui/views/KitText.h"
#include "ui/views/VantryButton.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace popoverScreensTest {
namespace {

using namespace popovertest;

TEST(PopoverTopBar, ItNamesTheComputerAndRoutesItsActions) {
    test::ensureApp();
    EXPECT_EQ(PopoverTopBar::title(QString()), QStringLiteral("This Computer"));
    EXPECT_EQ(PopoverTopBar::title(QStringLiteral("Tom & Jerry's desk")), QStringLiteral("Tom & Jerry's desk"));
    std::vector<VantryWindow> opened;
    int quits = 0;
    PopoverTopBar bar(QStringLiteral("studio-desk"),
                      {[&opened](VantryWindow window) { opened.push_back(window); }, [&quits] { ++quits; }});
    bar.openButton()->click();
    const auto items = bar.moreMenu()->actions();
    QStringList titles;
    for (QAction* action : items)
        if (!action->isSeparator()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"Flush DNS", "Copy IP", "Dev ports", "Paste as plain text", "Autopilot\u2026",
                                   "Build-aware cleaning\u2026", "Settings\u2026", "Quit Vantry"}));
    for (QAction* action : items) action->trigger();
    EXPECT_EQ(opened, (std::vector<VantryWindow>{VantryWindow::dashboard, VantryWindow::autopilot,
                                                 VantryWindow::buildAware, VantryWindow::settings}));
    EXPECT_EQ(quits, 1);
}

TEST(FreedView, WhatTheResultScreenShows) {
    test::ensureApp();
    struct Case {
        const char* what;
        FreeKind kind;
        double gb;
        std::optional<QString> hold;
        bool figure;
        bool big;
        bool relaunch;
        QString line;
    };
    const QString cacheLine =
        QStringLiteral("Cached memory refills as you work \u2014 nothing was deleted, so there's nothing to undo.");
    const std::vector<Case> cases{
        {"a cache run of 1.2 GB", FreeKind::cache, 1.2, QStringLiteral("Held by open apps"), true, false, false,
         QStringLiteral("Held by open apps")},
        {"3 GB is big", FreeKind::cache, 3.0, std::nullopt, true, true, false, cacheLine},
        {"2.99 GB is not", FreeKind::cache, 2.99, std::nullopt, true, false, false, cacheLine},
        {"0.05 GB: the title instead", FreeKind::cache, 0.05, std::nullopt, false, false, false, cacheLine},
        {"a disk run shows its title, big orb", FreeKind::disk, 5, std::nullopt, false, true, false,
         QStringLiteral("Pruned with the tool's own cleaner \u2014 this one can't be restored.")},
        {"an empty hold gives the kind's line", FreeKind::cache, 1, QString(), true, false, false, cacheLine},
        {"quitting apps offers a relaunch", FreeKind::proc, 1, QStringLiteral("Closed Notes."), true, false, true,
         cacheLine},
    };
    for (const auto& c : cases) {
        FreeingState state;
        state.setFreedTitle(QStringLiteral("Freed something"));
        state.setFreedMeasuredGB(c.gb);
        state.setFreedHold(c.hold);
        int done = 0;
        int relaunched = 0;
        FreedView view(state, {c.kind, MemoryPressureLevel::warn, 0},
                       {[&done] { ++done; }, [&relaunched] { ++relaunched; }});
        EXPECT_EQ(view.showsFigure(), c.figure) << c.what;
        EXPECT_EQ(view.isBig(), c.big) << c.what;
        EXPECT_EQ(view.findChild<QWidget*>("bigFlush") != nullptr, c.figure && c.big) << c.what;
        EXPECT_EQ(view.findChild<QWidget*>("freedTitle") != nullptr, !c.figure) << c.what;
        EXPECT_EQ(view.relaunchButton() != nullptr, c.relaunch) << c.what;
        if (!c.relaunch) {
            EXPECT_EQ(view.findChild<KitText*>("holdLine")->text(), c.line) << c.what;
        }
        if (c.relaunch) {
            view.relaunchButton()->click();
            EXPECT_EQ(relaunched, 1);
            EXPECT_EQ(done, 1) << "relaunch also returns to the board";
        }
    }
    EXPECT_EQ(FreedView::pressureWord(MemoryPressureLevel::warn), QStringLiteral("Warning"));
    EXPECT_EQ(FreedView::pressureColor(MemoryPressureLevel::warn), Color(tokens::amberText2));
    EXPECT_TRUE(FreedView::lifetimeLine(0.99).isEmpty());
    EXPECT_EQ(FreedView::lifetimeLine(1.0), QStringLiteral("That's 1 GB Vantry's cleared for you since you started."));
    EXPECT_TRUE(FreedView::lifetimeLine(1500).contains(QStringLiteral("TB")));
}

TEST(FreedView, DoneIsAKitButtonThatWashesShrinksAndReturnsToTheBoard) {
    test::ensureApp();
    FreeingState state;
    state.setFreedMeasuredGB(1.2);
    int done = 0;
    FreedView view(state, {FreeKind::cache, MemoryPressureLevel::normal, 0}, {[&done] { ++done; }, {}});
    test::setReduceMotion(view, false);
    view.resize(372, 560);
    view.show();
    auto* button = qobject_cast<VantryButton*>(view.doneButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Done"));
    // As wide as the screen inside its margins of 22.
    EXPECT_EQ(button->width(), view.width() - 44);
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([button] { return std::abs(button->pressScale() - 0.97) < 1e-9; }, 5000));
    EXPECT_NEAR(button->washOpacity(), 0.10, 1e-9);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(done, 1);
}

TEST(FreeingView, TheRingFollowsTheProgressAndSaysItsPercent) {
    test::ensureApp();
    struct Case {
        double progress;
        double degrees;
        const char* label;
    };
    // Twelve o'clock clockwise: half the ring reaches six o'clock.
    const std::vector<Case> cases{{0, 0, "Plunging, 0 percent"},
                                  {0.5, 180, "Plunging, 50 percent"},
                                  {0.999, 359.64, "Plunging, 99 percent"},
                                  {1, 360, "Plunging, 100 percent"}};
    for (const auto& c : cases) {
        FreeingState state;
        state.setSub(QStringLiteral("Closing idle apps & servers\u2026"));
        FreeingView view(state);
        test::setReduceMotion(view, true);
        state.setProgress(c.progress);
        EXPECT_NEAR(view.arcDegrees(), c.degrees, 1e-9) << c.progress << ": under Reduce Motion the arc jumps";
        // One element: the mascot and the texts are not read one by one.
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(spoken, nullptr);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(c.label));
        EXPECT_EQ(spoken->childCount(), 0);
        EXPECT_EQ(view.statusLine(), QStringLiteral("Closing idle apps & servers\u2026"));
    }
}

TEST(FreeingView, EachNewProgressIsEasedInRatherThanJumpedTo) {
    test::ensureApp();
    FreeingState state;
    FreeingView view(state);
    test::setReduceMotion(view, false);
    state.setProgress(0.5);
    // The label says the new value at once; the arc sets off from where it was.
    EXPECT_EQ(view.accessibleLabel(), QStringLiteral("Plunging, 50 percent"));
    EXPECT_LT(view.arcDegrees(), 180);
    QTRY_COMPARE_WITH_TIMEOUT(view.arcDegrees(), 180.0, 2000);
}

TEST(HealthBreakdown, RowsTotalsAndTheCalmCase) {
    test::ensureApp();
    EXPECT_EQ(HealthBreakdownView::shownPoints(2.5), 3);
    EXPECT_EQ(HealthBreakdownView::shownPoints(0.5), 1);
    EXPECT_EQ(HealthBreakdownView::shownPoints(12.6), 13);
    HealthScore fair;
    fair.value = 81;
    fair.band = HealthBand::fair;
    fair.breakdown = {{HealthPenalty::memoryPressure, 12.6, std::string("78 %")}, {HealthPenalty::cpuLoad, 6.6, {}}};
    HealthBreakdownView panel(fair);
    EXPECT_EQ(panel.width(), 264);
    EXPECT_EQ(panel.findChild<KitText*>("termPoints0")->text(), QStringLiteral("\u221213 of 35"));
    EXPECT_EQ(panel.findChild<KitText*>("termPoints1")->text(), QStringLiteral("\u22127 of 25"));
    // The sum is what the score took from 100, so the line adds up.
    EXPECT_EQ(panel.findChild<KitText*>("healthTotal")->text(), QStringLiteral("100 \u2212 19 = 81"));
    EXPECT_EQ(panel.findChild<KitText*>("healthBand")->text(), QStringLiteral("/ 100 \u00b7 Fair"));
    EXPECT_EQ(HealthBreakdownView::bandColor(HealthBand::good), Color(tokens::greenChipInk));
    EXPECT_EQ(HealthBreakdownView::bandColor(HealthBand::poor), Color(tokens::red));

    HealthScore calm;
    calm.value = 99;
    HealthBreakdownView quiet(calm);
    EXPECT_TRUE(quiet.findChild<KitText*>("healthAllClear"));
    EXPECT_EQ(quiet.findChild<KitText*>("healthTotal"), nullptr);
    EXPECT_EQ(quiet.findChild<QWidget*>("healthDivider"), nullptr);
}

}  // namespace
}  // namespace popoverScreensTest
}  // namespace vantry
