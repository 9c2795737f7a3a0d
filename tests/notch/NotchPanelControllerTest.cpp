/*
 * Drives a NotchPanelController through offers, looks, pointer moves, screen changes and leftovers
 * moves, with fakes standing in for the window, the clock and Do Not Disturb. The fixture hands
 * its fakes and recording lambdas to the controller, and the tests read back frames, log lines and
 * recorded calls. An offer or a look puts up no panel until Focus is answered, so a test answers
 * it or advances the timers first. Leaving takes two steps: a retract that keeps the window open,
 * then the closing. The last test covers the signal that NotchSessionWatch raises on sleep and
 * lock.
 */
#include "NotchFixtures.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "support/FakeNotchWindow.h"

#include "model/services/SettingsState.h"
#include "notch/services/NotchPanelController.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace notchPanelControllerTest {
namespace {

using test::notchItem;
using test::notchOffer;
using test::notchSubject;
using test::FakeNotchWindow;

// Do Not Disturb answered only when the test says.
struct FakeFocus {
    // A list and not a single slot, so a second question asked before the first is answered does
    // not replace it.
    std::vector<std::function<void(std::optional<bool>)>> pending;
    void answer(std::optional<bool> on) {
        // The callbacks are moved out before they run, because one of them may ask again and push
        // into pending, and growing a vector while looping over it invalidates the loop. A
        // question asked that way waits for the next answer. The clear() is needed because a
        // moved-from vector has no guaranteed contents.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& done : waiting) done(on);
    }
};

// Owns the settings, the fakes and the records of what the controller asked for. The lambdas given
// to the controller capture this fixture, so the controller must not run them after the fixture is
// gone.
class NotchPanelControllerTest : public ::testing::Test {
public:
    // SilenceTable calls this again for each row, so it has to be repeatable: it replaces the
    // controller and copies whatever window pointer is current. Settings, the popover flag and the
    // recorded calls are left as they are, and a caller that needs them fresh resets them itself.
    void SetUp() override {
        // The recent lines are reached through static calls and not through the fixture, so
        // without this a line from an earlier test or row could satisfy logged().
        Log::clearRecent();
        NotchPanelParts parts;
        // Passed by address, so a setting changed after construction still reaches the controller.
        // The tests that change settings before an offer rely on this.
        parts.settings = &settings;
        parts.popoverVisible = [this] { return popover; };
        parts.act = [this](const std::vector<std::string>& ids) { reviews.push_back(ids); };
        parts.openFullDiskAccess = [this] { ++accessOpened; };
        parts.wavedAway = [this](const std::vector<std::string>& ids) { wavedAway.push_back(ids); };
        parts.moveLeftovers = [this](const NotchLeftoversCommit& commit,
                                     std::function<void(const NotchLeftoversReceipt&)> done) {
            // Nothing is moved and the completion is only kept, so the test decides when the
            // receipt arrives, or whether it arrives at all.
            moves.push_back(commit);
            moveDone = std::move(done);
        };
        parts.window = window;
        parts.timers = timers;
        parts.readFocus = [this](std::function<void(std::optional<bool>)> done) {
            focus.pending.push_back(std::move(done));
        };
        controller = std::make_unique<NotchPanelController>(std::move(parts));
    }

    // Announces and lets Do Not Disturb answer `on`; the completion's answer.
    std::optional<bool> offerNow(const LeftoversOffer& offer, std::optional<bool> on = false) {
        // The completion writes to this local by reference, so it has to run before the function
        // returns, which is why Focus is answered right here. An empty result means that no answer
        // came. Tests that leave the question open call announce themselves with a variable of
        // their own.
        std::optional<bool> shown;
        controller->announce(offer, [&shown](bool value) { shown = value; });
        focus.answer(on);
        return shown;
    }
    void lookNow(const std::vector<LeftoversSubject>& subjects) {
        controller->look(subjects);
        focus.answer(false);
    }
    static bool logged(const std::string& line) {
        const auto lines = Log::recent();
        // The whole message has to match, numbers included, and the category has to be notch, so a
        // partly matching line does not count.
        return std::ranges::any_of(lines, [&](const LogRecord& r) { return r.message == line && r.category == "notch"; });
    }

    SettingsState settings;
    bool popover = false;
    std::vector<std::vector<std::string>> reviews;
    int accessOpened = 0;
    std::vector<std::vector<std::string>> wavedAway;
    std::vector<NotchLeftoversCommit> moves;
    // Holds the completion of the latest move only. It may be called long after its panel has
    // gone, which is what the late receipt test does.
    std::function<void(const NotchLeftoversReceipt&)> moveDone;
    std::shared_ptr<FakeNotchWindow> window = std::make_shared<FakeNotchWindow>();
    std::shared_ptr<test::FakeSchedulerTimers> timers = std::make_shared<test::FakeSchedulerTimers>();
    FakeFocus focus;
    // Declared after the settings, window, timers and focus, so it is destroyed before them and
    // its destructor can still reach them.
    std::unique_ptr<NotchPanelController> controller;

    LeftoversSubject foo = notchSubject("/Applications/Foo.app", "Foo", {notchItem("/Applications/Foo.app", "/c", 9, "Caches")});
    LeftoversSubject bar = notchSubject("/Applications/Bar.app", "Bar", {notchItem("/Applications/Bar.app", "/b", 4, "Logs")});
};

TEST_F(NotchPanelControllerTest, AnOfferOpensAPanelUnderTheTopBar) {
    EXPECT_EQ(offerNow(notchOffer({foo})), true);
    ASSERT_TRUE(window->isOpen);
    // The panel starts 1 high and waits for its content to report a height. Coordinates grow
    // upwards: the visible area ends at 1056, so y is 1056 - 1 = 1055, and x centres 340 in 1920,
    // (1920 - 340) / 2 = 790.
    EXPECT_EQ(window->frames.front(), (NotchRect{790, 1055, 340, 1}));
    EXPECT_TRUE(window->watching);
    ASSERT_TRUE(controller->announcement());
    EXPECT_EQ(controller->announcement()->asOffer()->disposal, DisposalPreference::trash);
    EXPECT_FALSE(window->root->leaving);
    EXPECT_TRUE(logged("panel offering at x 790 top 1056, camera housing 24x0pt occluded"));
    // An offer has no dwell: it stays while nothing happens.
    timers->advance(3600);
    EXPECT_TRUE(window->isOpen);
}

TEST_F(NotchPanelControllerTest, AHeightReportedWhileOpeningGrowsThePanel) {
    window->heightOnOpen = 150;
    offerNow(notchOffer({foo}));
    // The top edge stays fixed and the panel grows downwards, so a height of 150 gives y = 1056 -
    // 150 = 906.
    EXPECT_EQ(window->frames.back(), (NotchRect{790, 906, 340, 150}));
    EXPECT_EQ(controller->reservedHeight(), 150);
}

TEST_F(NotchPanelControllerTest, TheDisposalFollowsTheSettingAtTheMoment) {
    // Set after the controller was built and before the offer, so a value cached at construction
    // would fail here.
    settings.set(&SettingsValues::appRemovalPermanent, true);
    settings.set(&SettingsValues::appearanceMode, AppearanceMode::dark);
    offerNow(notchOffer({foo}));
    EXPECT_EQ(controller->announcement()->asOffer()->disposal, DisposalPreference::permanent);
    EXPECT_EQ(window->root->scheme, AppearanceMode::dark);
}

TEST_F(NotchPanelControllerTest, SilenceTable) {
    // Each row arranges one obstacle, gives Focus an answer and names the exact log line expected.
    // An empty focusOn means Focus could not be read, which must not count as switched on, so the
    // popover row reports the popover.
    struct Row {
        const char* name;
        std::function<void(NotchPanelControllerTest&)> arrange;
        std::optional<bool> focusOn;
        std::string line;
    };
    const Row rows[] = {
        {"off", [](auto& t) { t.settings.set(&SettingsValues::notchAnnouncement, false); }, false,
         "saying nothing on the notch \u2014 the reader turned the panel off"},
        {"focus", [](auto&) {}, true, "saying nothing on the notch \u2014 the reader has a Focus switched on"},
        {"popover, focus unknown", [](auto& t) { t.popover = true; }, std::nullopt,
         "saying nothing on the notch \u2014 the status panel is already open on that edge"},
        {"full screen", [](auto& t) { t.window->claimed = true; }, false,
         "saying nothing on the notch \u2014 the screen is claimed or mirrored"},
        {"mirrored", [](auto& t) { t.window->mirrored = true; }, false,
         "saying nothing on the notch \u2014 the screen is claimed or mirrored"},
        {"no screen", [](auto& t) { t.window->screen.reset(); }, false,
         "saying nothing on the notch \u2014 no screen carries a top bar to hang it from"},
    };
    for (const auto& row : rows) {
        // SetUp leaves the settings and the popover flag alone, so what the previous row switched
        // has to be put back here.
        settings.set(&SettingsValues::notchAnnouncement, true);
        popover = false;
        // The new window must exist before SetUp, which copies the pointer into the controller's
        // parts. In the other order the controller would keep the previous row's window and miss
        // what arrange does to this one.
        window = std::make_shared<FakeNotchWindow>();
        SetUp();
        row.arrange(*this);
        EXPECT_EQ(offerNow(notchOffer({foo}), row.focusOn), false) << row.name;
        EXPECT_FALSE(window->isOpen) << row.name;
        EXPECT_TRUE(logged(row.line)) << row.name;
    }
}

TEST_F(NotchPanelControllerTest, TheFocusReadLosesToThreeSeconds) {
    std::optional<bool> shown;
    controller->announce(notchOffer({foo}), [&](bool value) { shown = value; });
    // Focus is left unanswered on purpose. At 2.9 s the completion has not been called, and at 3.1
    // s it has been called with false, so the caller gets an answer even when the desktop gives
    // none.
    timers->advance(2.9);
    EXPECT_FALSE(shown);
    timers->advance(0.2);
    EXPECT_EQ(shown, false);
    EXPECT_TRUE(logged("saying nothing on the notch \u2014 the desktop did not answer for its notification settings in time"));
    // The late answer changes nothing.
    focus.answer(false);
    EXPECT_FALSE(window->isOpen);
}

TEST_F(NotchPanelControllerTest, AnOfferOvertakesALookStillBeingWeighed) {
    controller->look({foo});
    std::optional<bool> shown;
    controller->announce(notchOffer({foo}), [&](bool value) { shown = value; });
    // One call answers whatever is still waiting, including anything left from the look. That
    // stale answer must not open a window of its own, so the window opens once and holds the
    // offer.
    focus.answer(false);
    EXPECT_EQ(shown, true);
    EXPECT_TRUE(logged("saying nothing on the notch \u2014 looking was overtaken before it could be weighed up"));
    EXPECT_EQ(window->opened, 1);
    EXPECT_TRUE(controller->announcement()->asOffer());
}

TEST_F(NotchPanelControllerTest, ALookingPanelChangesInPlaceOrRetractsWhenTheOfferIsSilenced) {
    lookNow({foo});
    ASSERT_TRUE(controller->announcement() && controller->announcement()->isLooking());
    EXPECT_EQ(offerNow(notchOffer({foo})), true);
    // Still one opening: the looking panel is turned into the offer without closing the window.
    EXPECT_EQ(window->opened, 1);
    EXPECT_TRUE(controller->announcement()->asOffer());
    EXPECT_TRUE(logged("the panel became offering in place"));

    // takeDown leaves nothing up at once, with no retract to wait for, so the next look starts on
    // a quiet panel.
    controller->takeDown();
    lookNow({foo});
    // With Focus on, the offer is refused, and the looking panel cannot stay either, because the
    // scan it spoke of has ended.
    EXPECT_EQ(offerNow(notchOffer({foo}), true), false);
    EXPECT_TRUE(logged("taking the panel down \u2014 the scan finished with nothing to say"));
    EXPECT_TRUE(controller->retracting());
}

TEST_F(NotchPanelControllerTest, LookIsShownOnlyOnAQuietPanel) {
    controller->look({});
    // An empty look, or a look while an offer is up, is dropped before Focus is even asked, so
    // pending stays empty.
    EXPECT_TRUE(focus.pending.empty());
    offerNow(notchOffer({foo}));
    controller->look({bar});
    EXPECT_TRUE(focus.pending.empty());

    controller->takeDown();
    controller->look({bar});
    // The scan ends while the look still waits for Focus, so the answer that follows finds nothing
    // to show.
    controller->lookEnded();
    EXPECT_TRUE(logged("no panel \u2014 the scan came back before the look could be put up"));
    focus.answer(false);
    EXPECT_FALSE(window->isOpen);
}

TEST_F(NotchPanelControllerTest, LookingDwellsThirtySecondsOnlyWithoutThePointer) {
    lookNow({foo});
    controller->pointerChanged(true);
    timers->advance(120);
    EXPECT_FALSE(controller->retracting());
    // The full thirty seconds start again when the pointer leaves. The 120 s spent inside do not
    // count: 29.9 s later the panel is still up, and at 30.1 s it retracts.
    controller->pointerChanged(false);
    timers->advance(29.9);
    EXPECT_FALSE(controller->retracting());
    timers->advance(0.2);
    EXPECT_TRUE(controller->retracting());
    EXPECT_TRUE(logged("taking the panel down \u2014 looking ran out of its 30s"));
    EXPECT_TRUE(window->root->leaving);
    // The view never reports back: gone after 1.2 s anyway.
    timers->advance(1.3);
    EXPECT_FALSE(window->isOpen);
    EXPECT_TRUE(logged("the retract did not report back; taking the window down anyway"));
}

TEST_F(NotchPanelControllerTest, HeightsHeldBackWhileThePointerIsInside) {
    offerNow(notchOffer({foo}));
    // Heights are rounded to whole points: 120.4 becomes 120, and y is 1056 - 120 = 936. The next
    // report, 120.3, also rounds to 120, so no frame is set.
    controller->heightChanged(120.4);
    EXPECT_EQ(window->frames.back(), (NotchRect{790, 936, 340, 120}));
    const auto count = window->frames.size();
    controller->heightChanged(120.3);
    EXPECT_EQ(window->frames.size(), count);

    controller->pointerChanged(true);
    // Resizing under the pointer would move the controls the reader is aiming at, so the height is
    // only remembered and applied once the pointer leaves.
    controller->heightChanged(200);
    EXPECT_EQ(window->frames.size(), count);
    EXPECT_EQ(controller->heldBackHeight(), 200);
    controller->pointerChanged(false);
    EXPECT_EQ(window->frames.back(), (NotchRect{790, 856, 340, 200}));

    // A report back to the current height cancels the held one.
    controller->pointerChanged(true);
    controller->heightChanged(260);
    controller->heightChanged(200);
    EXPECT_FALSE(controller->heldBackHeight());
    controller->pointerChanged(false);
    EXPECT_EQ(window->frames.back().height, 200);
    // 0.2 rounds to 0, but the height has a floor of 1, the same as on opening.
    controller->heightChanged(0.2);
    EXPECT_EQ(window->frames.back().height, 1);
}

TEST_F(NotchPanelControllerTest, ShowingWhileRetractingReplacesThePanelAtOnce) {
    offerNow(notchOffer({foo}));
    controller->retract();
    EXPECT_TRUE(controller->retracting());
    // A second retract while one is running changes nothing.
    controller->retract();
    EXPECT_TRUE(controller->retracting());
    controller->show(NotchAnnouncement::offer(notchOffer({bar}), DisposalPreference::trash));
    EXPECT_EQ(window->closed, 1);
    EXPECT_EQ(window->opened, 2);
    EXPECT_FALSE(controller->retracting());
    // Stands for the late report of the panel that was replaced. No retract is running by now, so
    // it must not close the new window.
    controller->retractFinished();
    EXPECT_TRUE(window->isOpen);
}

TEST_F(NotchPanelControllerTest, RetractWithNothingUpCancelsTheConsideration) {
    std::optional<bool> shown;
    controller->announce(notchOffer({foo}), [&](bool value) { shown = value; });
    controller->retract();
    // There is no window to retract, so the pending offer is dropped instead. Its completion still
    // gets false, and the later Focus answer opens nothing.
    EXPECT_FALSE(controller->considering());
    focus.answer(false);
    EXPECT_EQ(shown, false);
    EXPECT_FALSE(window->isOpen);
}

TEST_F(NotchPanelControllerTest, Withdrawals) {
    std::optional<bool> shown;
    controller->announce(notchOffer({foo}), [&](bool value) { shown = value; });
    // An id the offer does not contain leaves the consideration running; the next call, with foo's
    // own id, ends it.
    controller->withdraw({"/Applications/Other.app"});
    EXPECT_TRUE(controller->considering());
    controller->withdraw({foo.id});
    EXPECT_TRUE(logged("no panel \u2014 the app it was about is back on this computer"));
    focus.answer(false);
    EXPECT_EQ(shown, false);

    offerNow(notchOffer({foo, bar}));
    // One withdrawn app out of two is enough to take the whole panel down; it is not redrawn with
    // foo alone.
    controller->withdraw({bar.id});
    EXPECT_TRUE(logged("taking the panel down \u2014 what it offered has stopped being true"));
    EXPECT_TRUE(controller->retracting());
    controller->retractFinished();
    EXPECT_FALSE(window->isOpen);

    offerNow(notchOffer({foo}));
    window->withdraw();
    EXPECT_TRUE(controller->retracting());
    EXPECT_FALSE(window->watching);
    // Not watching any more: a later environment change is nothing.
    controller->retractFinished();
    controller->withdrawOnEnvironment();
    EXPECT_FALSE(controller->retracting());
}

TEST_F(NotchPanelControllerTest, ScreenChanges) {
    offerNow(notchOffer({foo}));
    controller->heightChanged(100);
    // The screen moves only: the panel follows without a rebuild.
    window->screen->frame = {100, -20, 1920, 1080};
    window->screen->visibleFrame = {100, -20, 1920, 1056};
    window->screens();
    EXPECT_EQ(window->opened, 1);
    // x is 100 + (1920 - 340) / 2 = 890, and the top edge is -20 + 1056 = 1036, so a panel 100
    // high sits at y = 936.
    EXPECT_EQ(window->frames.back(), (NotchRect{890, 936, 340, 100}));
    // Another width: rebuilt on the new screen.
    window->screen = NotchScreenMeasures{{0, 0, 300, 600}, {0, 0, 300, 576}, 0, std::nullopt, std::nullopt};
    window->screens();
    EXPECT_EQ(window->opened, 2);
    // 300 less 12 on either side leaves 276. That differs from the 340 the panel was built with,
    // so following the screen was not enough.
    EXPECT_EQ(controller->anchor()->maxWidth, 276);
    // No screen left: it goes.
    window->screen.reset();
    window->screens();
    EXPECT_TRUE(controller->retracting());
}

TEST_F(NotchPanelControllerTest, OutcomesActThenRetract) {
    struct Row {
        NotchOutcome outcome;
        std::string line;
    };
    const Row rows[] = {
        {NotchOutcome::review({foo.id}), "opening the review over 1 app(s), from the panel"},
        {NotchOutcome::openFullDiskAccess(), "opening the folder-access settings from the panel"},
        {NotchOutcome::skip(), "the reader waved the offer away; that is their answer"},
        {NotchOutcome::done(), "the panel has reported what it did and is withdrawing"},
    };
    for (const auto& row : rows) {
        // The previous row left its panel retracting, so it is cleared away before the next offer.
        // On the first row nothing is up and the call does no harm.
        controller->takeDown();
        offerNow(notchOffer({foo}));
        window->root->act(row.outcome);
        EXPECT_TRUE(logged(row.line));
        EXPECT_TRUE(controller->retracting());
    }
    // One entry after four outcomes shows that only the review outcome asks for a review.
    EXPECT_EQ(reviews, (std::vector<std::vector<std::string>>{{foo.id}}));
    EXPECT_EQ(accessOpened, 1);
    // Waving the offer away is the reader's answer about its apps; nothing else answers it.
    EXPECT_EQ(wavedAway, (std::vector<std::vector<std::string>>{{foo.id}}));
}

TEST_F(NotchPanelControllerTest, CommitMovesAndShowsTheReceipt) {
    offerNow(notchOffer({foo}));
    NotchLeftoversCommit nothing;
    // Paths are filled in but no subject ids, and that counts as nothing ticked: the commit does
    // not reach the mover and the panel stays usable.
    nothing.paths = {{foo.id, {"/c"}}};
    window->root->commit(nothing);
    EXPECT_TRUE(moves.empty());
    EXPECT_TRUE(logged("nothing was ticked, so the panel's button did nothing at all"));

    const NotchLeftoversCommit commit{{foo.id}, {{foo.id, {"/c"}}}, 9};
    window->root->commit(commit);
    ASSERT_EQ(moves, std::vector<NotchLeftoversCommit>{commit});
    EXPECT_TRUE(logged("moving 9 bytes in 1 file(s) from 1 app(s), confirmed on the notch"));
    // The panel stays up while the move runs, since the receipt is shown on it.
    EXPECT_TRUE(window->isOpen);
    moveDone({DisposalPreference::trash, 1, 1, 9, 0, 0, false, false});
    ASSERT_TRUE(window->root->report);
    EXPECT_EQ(window->root->report->goneBytes, 9);
    EXPECT_TRUE(logged("the panel was asked for 1 file(s) and 1 went, 9 bytes; 0 refused, 0 app(s) failed"));
    EXPECT_FALSE(controller->moveInFlight());
    // The retract keeps the receipt on screen while the panel leaves.
    controller->retract();
    EXPECT_TRUE(window->root->leaving);
    EXPECT_TRUE(window->root->report);
}

TEST_F(NotchPanelControllerTest, AMoveThatNeverAnswersTakesThePanelDown) {
    offerNow(notchOffer({foo}));
    window->root->commit({{foo.id}, {{foo.id, {"/c"}}}, 9});
    // The limit falls between 119 s and 121 s after the commit. Past it the panel retracts without
    // a receipt, and the window closes within the next two seconds.
    timers->advance(119);
    EXPECT_FALSE(controller->retracting());
    timers->advance(2);
    EXPECT_TRUE(controller->retracting());
    timers->advance(2);
    EXPECT_FALSE(window->isOpen);
    // A new panel is up when the late receipt comes: it is dropped.
    offerNow(notchOffer({bar}));
    moveDone({DisposalPreference::trash, 1, 1, 9, 0, 0, false, false});
    EXPECT_FALSE(window->root->report);
    EXPECT_FALSE(controller->report());
}

TEST_F(NotchPanelControllerTest, CallbacksOutliveTheControllerHarmlessly) {
    offerNow(notchOffer({foo}));
    // A copy, because the window's own root may go away with the controller. Its callbacks are
    // then called with no controller behind them and must do nothing.
    auto root = *window->root;
    std::optional<bool> shown;
    controller->announce(notchOffer({bar}), [&](bool value) { shown = value; });
    // An offer is still being weighed here. Its completion must end up with false and not stay
    // unanswered.
    controller.reset();
    root.onHeight(50);
    root.act(NotchOutcome::skip());
    focus.answer(false);
    EXPECT_EQ(shown, false);
}

}  // namespace
}  // namespace notchPanelControllerTest
}  // namespace vantry

#include "notch/services/NotchSessionWatch.h"
#include "ui/services/HoldInterruptions.h"

#include <QSignalSpy>

namespace vantry {
namespace notchPanelControllerTest {
namespace {

// Sleep and a locked session reach the panel through the hold interruptions,
// with or without a bus.
TEST(NotchSessionWatchTest, SleepAndLockWithdraw) {
    // Naming a connection that was not opened gives a disconnected one, so no bus signal can reach
    // the watch. Both changes counted below come through the shared HoldInterruptions, one for
    // each interruption.
    const QDBusConnection none(QStringLiteral("notch-no-bus"));
    NotchSessionWatch watch(none, none);
    QSignalSpy changed(&watch, &NotchSessionWatch::changed);
    HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::systemSleeping);
    HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::sessionLocked);
    EXPECT_EQ(changed.count(), 2);
}

}  // namespace
}  // namespace notchPanelControllerTest
}  // namespace vantry
