/*
 * Sends an action band synthetic mouse, key, window and session events under a clock the tests
 * advance by hand, and counts how often its action runs. A helper puts the band in a card and ties
 * its callback to a counter kept beside it, so form, label, hold state and run count are read
 * through one object. Tests that need time to pass create the clock first, then the band, then
 * press and advance. The cases cover committing a hold, what ends one early, the click form, the
 * in-progress state and reduced motion.
 */
#include "WidgetCardViewsFixture.h"

namespace vantry {
namespace widgetProposalActionTest {
namespace {

using namespace widgetcardviewstest;

// --- the action band

struct Band {
    std::unique_ptr<WidgetCard> card;
    WidgetProposalAction* band = nullptr;
    int runs = 0;
};

// The Band is heap-allocated because the callback keeps its raw address. Returning the unique_ptr
// moves only the pointer, so the address stays good; a Band returned by value could leave the
// callback counting into a dead object. The callback must not run after the Band is gone.
std::unique_ptr<Band> bandOf(bool irreversible, std::optional<bool> holds = std::nullopt, bool inProgress = false) {
    auto made = std::make_unique<Band>();
    Band* raw = made.get();
    made->band = new WidgetProposalAction({"Empty the Trash", QStringLiteral("Keep holding…"), std::nullopt},
                                          irreversible, holds, inProgress, std::nullopt, std::nullopt, 52,
                                          [raw] { ++raw->runs; });
    made->card = cardAround(made->band);
    made->band->place({0, 158}, 440);
    return made;
}

// The commit comes from the clock reaching 1400 ms, not from the release. Stepping 1399 and then 1
// pins the boundary from both sides.
TEST_F(WidgetProposalActionTest, AHoldCommitsOnceAt1400MillisecondsWhileStillPressed) {
    test::KitClock clock;
    auto held = bandOf(true);
    EXPECT_EQ(held->band->form(), WidgetProposalAction::Form::hold);
    press(held->band, QEvent::MouseButtonPress);
    EXPECT_EQ(held->band->shownLabel(), "Keep holding…");
    clock.advance(1399ms);
    EXPECT_EQ(held->runs, 0);
    clock.advance(1ms);
    EXPECT_EQ(held->runs, 1);
    EXPECT_EQ(held->band->shownLabel(), "Empty the Trash");
    // Holding on commits nothing more, nor does a second press before the release.
    clock.advance(5s);
    press(held->band, QEvent::MouseButtonPress);
    clock.advance(2s);
    EXPECT_EQ(held->runs, 1);
    // The release is what arms the band again: the extra press before it did not start a second
    // hold, while the press after it does.
    press(held->band, QEvent::MouseButtonRelease);
    EXPECT_FALSE(held->band->hold().pressed());
    // A new press starts again.
    press(held->band, QEvent::MouseButtonPress);
    clock.advance(1400ms);
    EXPECT_EQ(held->runs, 2);
}

TEST_F(WidgetProposalActionTest, ARelease_AHide_ALockOrASleepBeforeTheEndWins) {
    test::KitClock clock;
    using Let = std::function<void(WidgetProposalAction*)>;
    // Each ending gets the band as an argument, but lock and sleep ignore it: they go through the
    // shared HoldInterruptions object, which has to reach a holding band without being told which
    // one.
    const std::pair<const char*, Let> endings[] = {
        {"release", [](WidgetProposalAction* band) { press(band, QEvent::MouseButtonRelease); }},
        {"hide", [](WidgetProposalAction* band) { band->hide(); }},
        {"lost grab",
         [](WidgetProposalAction* band) {
             QEvent ungrab(QEvent::UngrabMouse);
             QCoreApplication::sendEvent(band, &ungrab);
         }},
        {"window deactivated",
         [](WidgetProposalAction* band) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(band, &deactivate);
         }},
        {"lock", [](WidgetProposalAction*) { HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::sessionLocked); }},
        {"sleep", [](WidgetProposalAction*) { HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::systemSleeping); }},
    };
    for (const auto& [name, end] : endings) {
        // Every ending gets a fresh band, so no state carries over. It strikes at 1000 of 1400 ms,
        // and the 5 s that follow would run past the commit if the hold were still counting.
        auto held = bandOf(true);
        press(held->band, QEvent::MouseButtonPress);
        clock.advance(1s);
        end(held->band);
        EXPECT_FALSE(held->band->hold().holding()) << name;
        clock.advance(5s);
        EXPECT_EQ(held->runs, 0) << name;
        EXPECT_EQ(held->band->shownLabel(), "Empty the Trash") << name;
    }
}

TEST_F(WidgetProposalActionTest, NoKeyCommitsButAssistiveTechnologysPressDoes) {
    test::KitClock clock;
    auto held = bandOf(true);
    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        // The event goes straight to the band, past focus handling, so this checks the key
        // handling itself and not just the NoFocus policy. The 2 s after each key exceed a full
        // hold.
        QCoreApplication::sendEvent(held->band, &down);
        clock.advance(2s);
    }
    EXPECT_EQ(held->runs, 0);
    EXPECT_EQ(held->band->focusPolicy(), Qt::NoFocus);

    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(held->band);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::Button);
    EXPECT_EQ(read->text(QAccessible::Name), "Empty the Trash");
    EXPECT_EQ(read->text(QAccessible::Description), "Press and hold to confirm");
    QAccessibleActionInterface* actions = read->actionInterface();
    ASSERT_TRUE(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(held->runs, 1);  // at once, without a hold
}

// A given holds value decides the form by itself; irreversible counts only when holds is nullopt.
// So {true, false} is a click although the action is irreversible.
TEST_F(WidgetProposalActionTest, TheClickFormAndTheHoldFormFollowHoldsAndIrreversible) {
    test::KitClock clock;
    struct Case {
        bool irreversible;
        std::optional<bool> holds;
        WidgetProposalAction::Form form;
    } cases[] = {{true, std::nullopt, WidgetProposalAction::Form::hold},
                 {false, std::nullopt, WidgetProposalAction::Form::click},
                 {true, false, WidgetProposalAction::Form::click},
                 {false, true, WidgetProposalAction::Form::hold}};
    // The temporary Band lives until the end of the full expression, so form() still reads a live
    // band.
    for (const auto& c : cases) EXPECT_EQ(bandOf(c.irreversible, c.holds)->band->form(), c.form);

    auto click = bandOf(false);
    press(click->band, QEvent::MouseButtonPress);
    EXPECT_EQ(click->runs, 0);
    // The click form runs on the release, so the count is still 0 after the press.
    press(click->band, QEvent::MouseButtonRelease);
    EXPECT_EQ(click->runs, 1);
    EXPECT_EQ(click->band->drawnProgress(), 0);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(click->band)->text(QAccessible::Description).isEmpty());
}

TEST_F(WidgetProposalActionTest, InProgressTakesNoInputAndReadsItsProgressLabel) {
    test::KitClock clock;
    auto running = bandOf(true, std::nullopt, true);
    running->band->setState({"Empty the Trash", std::nullopt, QStringLiteral("Emptying the Trash…")}, true, true);
    press(running->band, QEvent::MouseButtonPress);
    clock.advance(2s);
    press(running->band, QEvent::MouseButtonRelease);
    EXPECT_EQ(running->runs, 0);
    EXPECT_FALSE(running->band->hold().holding());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(running->band);
    EXPECT_EQ(read->text(QAccessible::Name), "Emptying the Trash…");
    EXPECT_TRUE(read->state().busy);
    // Both ways of offering no action pass: no action interface at all, or one that lists no
    // names.
    EXPECT_TRUE(read->actionInterface() == nullptr || read->actionInterface()->actionNames().isEmpty());
    // Without a progress label the label itself is shown.
    running->band->setState({"Empty the Trash", std::nullopt, std::nullopt}, true, true);
    EXPECT_EQ(running->band->shownLabel(), "Empty the Trash");
    // Going into progress mid-hold lets the hold go.
    auto held = bandOf(true);
    press(held->band, QEvent::MouseButtonPress);
    held->band->setState({"Empty the Trash", std::nullopt, std::nullopt}, true, true);
    clock.advance(2s);
    EXPECT_EQ(held->runs, 0);
}

TEST_F(WidgetProposalActionTest, UnderReduceMotionNoFillIsDrawnButTheHoldStillCommits) {
    test::KitClock clock;
    auto held = bandOf(true);
    // The override is set on the card, not the band, so the band has to pick it up from its
    // surroundings. It is in place before the press.
    KitEnvironment::setOverrides(held->card.get(), EnvironmentOverrides{.reduceMotion = true});
    press(held->band, QEvent::MouseButtonPress);
    EXPECT_EQ(held->band->drawnProgress(), 0);
    EXPECT_EQ(held->band->shownLabel(), "Keep holding…");
    clock.advance(1400ms);
    EXPECT_EQ(held->runs, 1);
}

}  // namespace
}  // namespace widgetProposalActionTest
}  // namespace vantry
