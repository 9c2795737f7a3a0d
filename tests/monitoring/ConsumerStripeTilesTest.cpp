/*
 * Drives single tiles of the stripe and the selection as a user would, and checks both what is
 * drawn and which process calls come out. Animations are stepped by hand to a quarter and to the
 * end, so the values in between can be tested. Calls are compared as pid and start time pairs from
 * the scan the tile showed. The scans come from the shared fixture, where A, B and C are pids 100,
 * 101 and 102.
 */
#include "ConsumerStripeFixture.h"

#include "running/views/AppTileCard.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace consumerStripeTilesTest {
namespace {

using namespace consumerstripetest;

TEST_F(Stripe, TurningDimsTheFaceAndBringsTheBackInWithTheTurnSpringOrAtOnceUnderReduceMotion) {
    scanApps(3);
    open(1300);
    // The fixture reduces motion, which would skip the states in between that are checked here.
    KitEnvironment::setOverrides(stripe.get(), {.reduceMotion = false, .services = &services});
    AppTileCard* a = stripe->card(bundle("A"));
    EXPECT_EQ(a->faceOpacity(), 1);

    test::click(a);
    ASSERT_TRUE(a->isTurned());
    ASSERT_TRUE(a->back());
    EXPECT_TRUE(a->back()->isVisible());
    EXPECT_TRUE(a->turnMotion().isAnimating());
    EXPECT_EQ(a->turnMotion().animation().timing(), AnimationSpec::spring(0.25, 1.0));
    EXPECT_EQ(a->faceOpacity(), 1);  // the face has not dimmed yet
    MotionEffect* backLook = MotionEffect::on(a->back());
    ASSERT_TRUE(backLook);
    EXPECT_EQ(backLook->look().opacity, 0);
    EXPECT_EQ(backLook->look().scale, 0.96);
    EXPECT_EQ(backLook->lookAnimation().timing(), AnimationSpec::spring(0.25, 1.0));

    // The face and the back run on separate animations, so each has to be stepped on its own.
    stepToQuarter(a->turnMotion().animation());
    stepToQuarter(backLook->lookAnimation());
    EXPECT_GT(a->faceOpacity(), 0.45);
    EXPECT_LT(a->faceOpacity(), 1);
    EXPECT_GT(backLook->look().opacity, 0);
    EXPECT_LT(backLook->look().opacity, 1);
    EXPECT_GT(backLook->look().scale, 0.96);
    EXPECT_LT(backLook->look().scale, 1);

    stepToEnd(a->turnMotion().animation());
    stepToEnd(backLook->lookAnimation());
    EXPECT_NEAR(a->faceOpacity(), 0.45, 1e-9);
    EXPECT_EQ(backLook->look(), MotionEffect::Look{});
    EXPECT_FALSE(a->turnMotion().isAnimating());  // settled: nothing keeps running
    EXPECT_FALSE(backLook->isAnimating());

    // Turning back: the back fades out (taking no clicks), then goes.
    QPointer<QWidget> leaving = a->back();
    // Calling turn with the bundle already turned turns it back.
    stripe->turn(bundle("A"));
    EXPECT_FALSE(a->isTurned());
    // The card lets go of its back at once while the widget is still fading out, so only the
    // QPointer can follow it from here.
    EXPECT_FALSE(a->back());
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    stepToQuarter(backLook->lookAnimation());
    stepToQuarter(a->turnMotion().animation());
    EXPECT_GT(backLook->look().opacity, 0);
    EXPECT_LT(backLook->look().opacity, 1);
    EXPECT_GT(a->faceOpacity(), 0.45);
    EXPECT_LT(a->faceOpacity(), 1);
    stepToEnd(backLook->lookAnimation());
    stepToEnd(a->turnMotion().animation());
    EXPECT_EQ(a->faceOpacity(), 1);
    EXPECT_FALSE(a->turnMotion().isAnimating());
    // The back is removed through a deferred delete, which has to be delivered by hand before the
    // pointer clears.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(leaving);

    // Under Reduce Motion the card turns over and back at once.
    KitEnvironment::setOverrides(stripe.get(), {.reduceMotion = true, .services = &services});
    stripe->turn(bundle("A"));
    ASSERT_TRUE(a->back());
    EXPECT_FALSE(a->turnMotion().isAnimating());
    EXPECT_NEAR(a->faceOpacity(), 0.45, 1e-9);
    EXPECT_EQ(MotionEffect::on(a->back())->look(), MotionEffect::Look{});
    EXPECT_FALSE(MotionEffect::on(a->back())->isAnimating());
    leaving = a->back();
    // A pick turns the card back, at once as well.
    QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier, QPoint(80, 80));
    EXPECT_FALSE(a->isTurned());
    EXPECT_EQ(a->faceOpacity(), 1);
    EXPECT_FALSE(a->turnMotion().isAnimating());
    ASSERT_TRUE(leaving);
    // Hidden is what counts here: no deferred delete has been delivered, so the widget still
    // exists.
    EXPECT_FALSE(leaving->isVisible());
}

TEST_F(Stripe, ATurnedTileThatLeavesIsNoLongerTurnedWhenItReturns) {
    scanApps(3);
    open(1300);
    stripe->turn(bundle("C"));
    // The second scan has only A and B, so C's card goes and must take the turned state with it.
    // Otherwise the third scan would bring C back already turned.
    scanApps(2);
    EXPECT_FALSE(stripe->turned());
    scanApps(3);
    EXPECT_FALSE(stripe->card(bundle("C"))->isTurned());
}

TEST_F(Stripe, TileActionsNameTheProcessesOfTheScanShown) {
    scanApps(2, {101});
    open(1300);
    using Call = test::RecordingProcesses::Call;
    AppTileCard* a = stripe->card(bundle("A"));
    a->artwork()->toggle();  // the icon of a running app pauses it
    // Index 1 is B, which the scan lists as suspended.
    stripe->resumeApp(stripe->shownTiles()[1]);
    test::click(a);
    // Quitting is held to confirm; assistive technology's press acts at once.
    a->backView()->quitPill()->doAccessibleAction(QAccessibleActionInterface::pressAction());
    // Pause and resume carry only the processes; quitting also passes the app's name and bundle
    // path.
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{100, 9100}}, {}, {}},
                                                 {"resume", {{101, 9101}}, {}, {}},
                                                 {"quitApp", {{100, 9100}}, "A", bundle("A")}}));
    test::click(a->backView()->detailsButton());
    EXPECT_EQ(opened, (std::vector<std::string>{bundle("A")}));

    // A's pid now names another process: the tile still hands over what it
    // showed, for the process service to refuse (never the newcomer's start time).
    processes.calls.clear();
    // A copy, taken before the new scan replaces the tiles. It keeps start time 9100, while pid
    // 100 in the new snapshot has 1.
    const AppTile seen = stripe->shownTiles()[0];
    auto reused = model.process().snapshot()->processes();
    reused[0].startTime = 1;
    model.process().setSnapshot(ProcessSnapshot(Date{}, reused));
    stripe->pauseApp(seen);
    stripe->quitApp(seen);
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{100, 9100}}, {}, {}},
                                                 {"quitApp", {{100, 9100}}, "A", bundle("A")}}));
}

TEST_F(Stripe, TheSelectionBarPausesAndQuitsTheSelectedApps) {
    scanApps(3);
    // Index 2 is pid 102, C's only process, so the whole app becomes unpausable.
    auto withDaemon = model.process().snapshot()->processes();
    withDaemon[2].spawner.kind = SpawnerKind::daemon;  // C cannot be paused
    model.process().setSnapshot(ProcessSnapshot(Date{}, withDaemon));
    open(1300);
    using Call = test::RecordingProcesses::Call;

    stripe->pick(bundle("C"));
    EXPECT_FALSE(stripe->titleBar()->pauseButton()->isEnabled());
    stripe->pauseSelection();  // nothing pausable: the selection stays
    EXPECT_TRUE(processes.calls.empty());
    EXPECT_EQ(strip.selection().ids.size(), 1u);

    // C stays picked, so the selection is now mixed. One pausable app is enough to enable the
    // button.
    stripe->pick(bundle("A"));
    stripe->pick(bundle("B"));
    EXPECT_TRUE(stripe->titleBar()->pauseButton()->isEnabled());
    QAccessible::queryAccessibleInterface(stripe->titleBar()->pauseButton())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The whole selection goes out as one pause call with A's and B's processes; C is left out,
    // and the selection empties all the same.
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"pause", {{100, 9100}, {101, 9101}}, {}, {}}}));
    EXPECT_TRUE(strip.selection().ids.empty());

    processes.calls.clear();
    stripe->pick(bundle("B"));
    stripe->pick(bundle("C"));
    // Only B yields a call, yet C is dropped from the selection too.
    stripe->quitSelection();
    // C's only process is the system's: it is not the user's to quit either.
    EXPECT_EQ(processes.calls, (std::vector<Call>{{"quitApp", {{101, 9101}}, "B", bundle("B")}}));
    EXPECT_TRUE(strip.selection().ids.empty());
}

TEST_F(Stripe, ARubberBandOverTheRowSelectsTheTilesItMeets) {
    scanApps(3);
    open(1300);
    QWidget* area = stripe->tileArea();
    // From the empty end of the row back over C and B.
    const QPoint start(area->width() - 10, 150);
    QTest::mousePress(area, Qt::LeftButton, {}, start);
    QTest::mouseMove(area, QPoint(start.x() - 2, 150));  // under 4 pixels: no band yet
    EXPECT_FALSE(strip.marquee());
    QTest::mouseMove(area, QPoint(200, 10));
    // The selection follows the band during the drag, before the button is released.
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{bundle("B"), bundle("C")}));
    EXPECT_TRUE(stripe->marqueeOverlay()->drawsBand());
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200, 10));
    // Releasing ends the band but keeps what it selected.
    EXPECT_FALSE(strip.marquee());
    EXPECT_EQ(strip.selection().ids.size(), 2u);
    EXPECT_EQ(stripe->titleBar()->chipLabel()->text(), "2 apps");
}

}  // namespace
}  // namespace consumerStripeTilesTest
}  // namespace vantry
