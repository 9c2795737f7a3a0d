#include "PopoverTestSupport.h"

#include "FakeShellServices.h"

#include "app/services/FreeFlowController.h"
#include "app/services/VantryModel.h"
#include "model/AppDefaults.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/views/FreedView.h"
#include "overview/views/FreeingView.h"
#include "app/views/PopoverContentView.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketSheets.h"
#include "overview/OverviewVerdict.h"
#include "app/views/OverviewBoardSources.h"
#include "support/MotionChecks.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace popoverContentTest {
namespace {

using namespace popovertest;

// A popover over a model of its own, the board holding `widgets`, with a
// fake shell that records what opens.
struct ContentPopover {
    explicit ContentPopover(std::vector<W> widgets = {W::battery, W::apps, W::downloads, W::awake, W::wifi, W::bin}) {
        test::ensureApp();
        AppDefaults::useTestSuite();
        BentoBoard made;
        for (W widget : widgets) made.cards.push_back(card(widget));
        board.setBoard({}, made);
        PopoverContentParts parts;
        parts.model = &model;
        parts.services = shell.services;
        parts.board = &board;
        parts.fit = [this](int height) { fitted.push_back(height); };
        parts.close = [this] { ++closes; };
        parts.noteSeen = [this] { ++seen; };
        parts.computerName = QStringLiteral("studio-desk");
        view = std::make_unique<PopoverContentView>(std::move(parts));
        view->show();
        settle();
    }
    void settle() {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    void setDocket(Docket docket) {
        model.docket().setDocket(std::move(docket));
        settle();
    }
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center()); }

    VantryModel model;
    OverviewBoardState board;
    test::FakeShellServices shell;
    std::unique_ptr<PopoverContentView> view;
    std::vector<int> fitted;
    int closes = 0;
    int seen = 0;
};

TEST(PopoverContent, TheDoorExpandsTheShowLessCollapsesAndEscapeCollapsesBeforeClosing) {
    ContentPopover popover;
    popover.setDocket(looked({task(DocketTaskKind::updates, "updates")}));
    EXPECT_EQ(popover.seen, 1) << "the digest notes what the board shows";
    EXPECT_FALSE(popover.view->expanded());
    auto* door = qobject_cast<PopoverDoorCard*>(popover.view->board()->cardFor("door"));
    ASSERT_TRUE(door);
    EXPECT_EQ(door->count(), popover.view->plan().hidden);
    EXPECT_EQ(door->accessibleLabel(), QStringLiteral("Show %1 more readings").arg(door->count()));
    popover.click(door);
    ASSERT_TRUE(popover.view->expanded());
    auto* less = qobject_cast<PopoverShowLessCard*>(popover.view->board()->cardFor("show-less"));
    ASSERT_TRUE(less);
    EXPECT_EQ(less->count(), 6);
    EXPECT_LE(popover.view->scroller()->height(), PopoverContentView::kExpandedMaxHeight);
    popover.click(less);
    EXPECT_FALSE(popover.view->expanded());

    popover.view->setExpanded(true);
    popover.model.popoverVisible = true;
    QTest::keyClick(popover.view.get(), Qt::Key_Escape);
    EXPECT_FALSE(popover.view->expanded());
    EXPECT_EQ(popover.closes, 0) << "the first Escape only collapses";
    QTest::keyClick(popover.view.get(), Qt::Key_Escape);
    EXPECT_EQ(popover.closes, 1);
    popover.model.setPhase(Phase::freeing);
    popover.settle();
    QTest::keyClick(popover.view.get(), Qt::Key_Escape);
    EXPECT_EQ(popover.closes, 1) << "never while freeing";
}

TEST(PopoverContent, TheBoardViewGrowsAndShrinksWithItsSpringOrAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        ContentPopover popover({W::battery, W::apps, W::downloads, W::awake, W::wifi, W::bin, W::network, W::devices,
                         W::permissions, W::updates, W::temperature, W::restart});
        test::setReduceMotion(*popover.view, reduceMotion);
        popover.setDocket(looked({}));
        QScrollArea* scroller = popover.view->scroller();
        const int collapsed = scroller->height();
        const auto settled = [&] {
            return std::min(scroller->widget()->height(), PopoverContentView::kExpandedMaxHeight);
        };
        popover.view->setExpanded(true);
        ASSERT_NE(settled(), collapsed) << "the expanded board differs in height";
        MotionScope& motion = popover.view->boardMotion();
        if (reduceMotion) {
            EXPECT_FALSE(motion.isAnimating());
            EXPECT_EQ(scroller->height(), settled());
            continue;
        }
        EXPECT_TRUE(motion.isAnimating());
        EXPECT_EQ(scroller->height(), collapsed) << "the view starts from where it stood";
        motion.animation().setCurrentTime(motion.animation().duration() / 5);
        const int midway = scroller->height();
        EXPECT_NE(midway, collapsed);
        EXPECT_NE(midway, settled());
        motion.animation().setCurrentTime(motion.animation().duration());
        EXPECT_EQ(scroller->height(), settled());
        // Show less shrinks it back the same way.
        popover.view->setExpanded(false);
        EXPECT_TRUE(motion.isAnimating());
        motion.animation().setCurrentTime(motion.animation().duration());
        EXPECT_EQ(scroller->height(), collapsed);
    }
}

TEST(PopoverContent, OnlyAnEmptyDigestOpensTheBoardAllClear) {
    struct Case {
        const char* what;
        Docket docket;
        bool bandShown;
        bool allClear;
        bool spaceOnBoard;
    };
    Docket notLooked;
    // Some readings answered with nothing to do, the updates not yet.
    Docket halfRead;
    halfRead.looked = true;
    const std::vector<Case> cases{
        // Still collecting: nothing has said that nothing needs the user.
        {"not looked yet: the band holds its place", notLooked, true, false, true},
        {"looked before every reading answered: no all-clear yet", halfRead, true, false, true},
        {"looked, nothing: no band", looked({}), false, true, true},
        // The band offers two tasks: "Nothing needs you" would say otherwise.
        {"tasks no card covers: the band, and no all-clear below",
         looked({task(DocketTaskKind::microphoneMuted, "mic"), task(DocketTaskKind::loginItems, "login")}), true, false,
         true},
        {"a task about space leaves the space card out",
         looked({task(DocketTaskKind::almostOutOfSpace, "space")}), true, false, false},
    };
    for (const auto& c : cases) {
        ContentPopover popover({W::battery, W::space, W::awake});
        popover.setDocket(c.docket);
        EXPECT_EQ(popover.view->band()->isVisible(), c.bandShown) << c.what;
        EXPECT_EQ(popover.view->board()->cardFor("all-clear") != nullptr, c.allClear) << c.what;
        EXPECT_EQ(popover.view->board()->cardFor("space") != nullptr, c.spaceOnBoard) << c.what;
    }
}

// A digest of two tasks with the popover shown: the verdict, the open review
// sheet and the popover say one count, and the sheet follows the digest.
TEST(PopoverContent, TheVerdictTheSheetAndThePopoverSayTheDigestsOneCount) {
    ContentPopover popover({W::battery, W::awake});
    popover.setDocket(looked({task(DocketTaskKind::microphoneMuted, "mic"), task(DocketTaskKind::loginItems, "login")}));
    const FactReading<int>& needsYou = popover.model.docket().needsYou();
    ASSERT_TRUE(needsYou.state().isRead());
    EXPECT_EQ(needsYou.value(), 2);
    EXPECT_EQ(popover.view->board()->cardFor("all-clear"), nullptr);
    EXPECT_TRUE(popover.view->band()->isVisible());

    const auto verdictOf = [&] {
        return OverviewVerdict::make({}, verdictTasks(popover.model.docket().docket().tasks)).sentence;
    };
    DocketReviewSheet sheet(popover.model.docket().docket(), popover.model.docket(), {},
                            [](int count) { return OverviewVerdict::countPhrase(count); });
    EXPECT_EQ(sheet.headline(), QStringLiteral("Two things are worth doing"));
    EXPECT_EQ(verdictOf(), "Running well, and two things are worth doing");
    EXPECT_EQ(sheet.rows().size(), 2u);

    // One settles while the sheet is open: both say one.
    popover.setDocket(looked({task(DocketTaskKind::loginItems, "login")}));
    EXPECT_EQ(needsYou.value(), 1);
    EXPECT_EQ(sheet.headline(), QStringLiteral("One thing is worth doing"));
    EXPECT_EQ(verdictOf(), "Running well, and one thing is worth doing");
    EXPECT_EQ(sheet.rows().size(), 1u);
    EXPECT_EQ(popover.view->board()->cardFor("all-clear"), nullptr);

    popover.setDocket(looked({}));
    EXPECT_TRUE(needsYou.state().isEmpty());
    EXPECT_NE(popover.view->board()->cardFor("all-clear"), nullptr);
}

TEST(PopoverContent, ACardOpensItsPageAndTheMainWindow) {
    ContentPopover popover({W::battery, W::iCloud});
    popover.setDocket(looked({}));
    popover.model.setDesktopSection(DesktopSection::dashboard);
    popover.click(popover.view->board()->cardFor("iCloud"));
    EXPECT_EQ(popover.model.desktopSection(), DesktopSection::dashboard);
    EXPECT_EQ(popover.shell.calls.back(), "openWindow(dashboard)");
    popover.shell.calls.clear();
    popover.click(popover.view->board()->cardFor("battery"));
    EXPECT_EQ(popover.model.desktopSection(), DesktopSection::devices);
    EXPECT_EQ(popover.shell.calls, std::vector<std::string>{"openWindow(dashboard)"});
}

TEST(PopoverContent, ThePopoverIsSizedToItsContentWithinBounds) {
    const auto every = allCases<W>();
    ContentPopover popover({every.begin(), every.end()});
    popover.setDocket(looked({}));
    ASSERT_FALSE(popover.fitted.empty());
    for (int height : popover.fitted) {
        EXPECT_GE(height, 200);
        EXPECT_LE(height, 620);
    }
    const int collapsed = popover.fitted.back();
    popover.view->setExpanded(true);
    // Measured once the board's view has come to rest.
    KitAnimation& growth = popover.view->boardMotion().animation();
    if (growth.state() == QAbstractAnimation::Running) growth.setCurrentTime(growth.duration());
    popover.settle();
    EXPECT_GT(popover.fitted.back(), collapsed);
    // Seventeen cards scroll inside their 360 points.
    EXPECT_EQ(popover.view->scroller()->height(), PopoverContentView::kExpandedMaxHeight);
    EXPECT_GT(popover.view->board()->height(), PopoverContentView::kExpandedMaxHeight);
}

// A new phase's face fades in with the popover's spring; under Reduce Motion
// it is simply there.
TEST(PopoverContent, ANewPhasesFaceFadesInOrIsThereAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        ContentPopover popover;
        test::setReduceMotion(*popover.view, reduceMotion);
        EXPECT_EQ(MotionEffect::find(popover.view->faceWidget()), nullptr) << "the first face is simply there";
        popover.model.setPhase(Phase::freeing);
        popover.settle();
        ASSERT_EQ(popover.view->face(), Phase::freeing);
        if (reduceMotion) {
            EXPECT_TRUE(test::stillAsItIs(popover.view->faceWidget()));
            continue;
        }
        MotionEffect* motion = MotionEffect::find(popover.view->faceWidget());
        ASSERT_TRUE(motion);
        EXPECT_TRUE(motion->isAnimating());
        EXPECT_LT(motion->look().opacity, 1.0);
        test::settleMotion(popover.view->faceWidget());
        EXPECT_TRUE(test::stillAsItIs(popover.view->faceWidget()));
    }
}

TEST(PopoverContent, FacesFollowAFreeUpRunOnAFakeClock) {
    ContentPopover popover;
    auto timers = std::make_shared<test::FakeSchedulerTimers>();
    FreeFlowControllerParts parts;
    parts.timers = timers;
    parts.clock = [timers] { return timers->now(); };
    std::function<void()> finish;
    parts.runWork = [&finish](std::function<FreeOutcome()> work, std::function<void(FreeOutcome)> done) {
        finish = [work, done] { done(work()); };
    };
    FreeFlowController flow(popover.model, std::move(parts));
    flow.run(FreeKind::cache, QStringLiteral("Checking memory\u2026"),
             [] { return FreeOutcome{"Freed 1.2 GB", "5 GB", "", "freed", 1.2}; });
    popover.settle();
    ASSERT_EQ(popover.view->face(), Phase::freeing);
    auto* freeing = qobject_cast<FreeingView*>(popover.view->faceWidget());
    ASSERT_TRUE(freeing);
    timers->advance(1.1);
    EXPECT_EQ(freeing->accessibleLabel(),
              QStringLiteral("Plunging, %1 percent").arg(static_cast<int>(popover.model.freeing().progress() * 100)));
    EXPECT_EQ(freeing->statusLine(), QStringLiteral("Checking memory\u2026"));
    finish();
    timers->advance(1.3);
    popover.settle();
    ASSERT_EQ(popover.view->face(), Phase::freed);
    auto* freed = qobject_cast<FreedView*>(popover.view->faceWidget());
    ASSERT_TRUE(freed);
    EXPECT_TRUE(freed->showsFigure());
    // Return presses Done: the board comes back.
    QTest::keyClick(freed->doneButton(), Qt::Key_Return);
    popover.settle();
    EXPECT_EQ(popover.model.phase(), Phase::overview);
    EXPECT_EQ(popover.view->face(), Phase::overview);
    EXPECT_TRUE(popover.view->board());
}

}  // namespace
}  // namespace popoverContentTest
}  // namespace vantry
