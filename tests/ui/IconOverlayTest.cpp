/*
 * Drives IconOverlayButton and PauseIconButton with synthetic mouse, hover and accessibility input
 * and checks which callbacks come back and in what order. The overlay callbacks append words to
 * one shared event list, which take() empties, so an expectation covers only what happened since
 * the last take(). Hold timing is stepped by hand with clock.advance(), while fades and the ring
 * are awaited in real time with qWaitFor. The pause button tests route the action into a recorder
 * instead, and check that a full hold pauses, and one click on the paused form resumes, exactly
 * the tokens given.
 */
#include "KitClock.h"
#include "KitTesting.h"

#include "processes/services/ProcessServicing.h"
#include "ui/services/HoldInterruptions.h"
#include "ui/services/HoldToCommit.h"
#include "ui/services/PressCaptureCounter.h"
#include "ui/views/IconOverlayButton.h"
#include "ui/views/PauseIconButton.h"
#include "ui/views/PausedAppIcon.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace iconOverlayTest {
namespace {

using namespace std::chrono_literals;

// Sends the hover event straight to the widget, so the result does not depend on where the real
// pointer is. sendEvent delivers before it returns, so the effect can be checked on the next line.
void enter(QWidget* widget, bool inside) {
    if (inside) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
}

// A flat green widget, returned without a parent. Filling the background is what paints the
// palette colour in a child widget, and the pixel checks below compare against exactly this green.
QWidget* iconWidget() {
    auto* icon = new QWidget;
    icon->setAutoFillBackground(true);
    QPalette palette = icon->palette();
    palette.setColor(QPalette::Window, QColor(40, 160, 90));
    icon->setPalette(palette);
    return icon;
}

// The window is declared after the clock and the counter, so it is destroyed before them, and its
// buttons go down while both still exist.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        // Set on the window before a button is made, so that the buttons placed in it find this
        // counter, whose holders() the tests read.
        KitEnvironment::setOverrides(window.get(), {.pressCaptureCounter = &counter});
    }

    // Each callback pushes a different word, so one list shows the order across action, hold and
    // hover. Adding the button to the layout gives it to the window, which deletes it; the
    // returned pointer is good until the test ends.
    IconOverlayButton* make(IconOverlayCommit commit, bool active = true, bool revealed = false) {
        auto* button = new IconOverlayButton(
            iconWidget(), 48, "pause.fill", commit, active, revealed, "Hold to pause Mail", "Pause Mail",
            QString("Press and hold to pause"), [this] { events.push_back("action"); },
            [this](bool on) { events.push_back(on ? "hold" : "hold end"); },
            [this](bool on) { events.push_back(on ? "enter" : "leave"); });
        layout->addWidget(button);
        return button;
    }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Hands over the list and leaves an empty one behind, so calling it a second time with no
    // input between gives an empty list.
    std::vector<std::string> take() { return std::exchange(events, {}); }

    test::KitClock clock;
    PressCaptureCounter counter;
    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(Overlay, AClickControlShowsItsPlateOnHoverAndFiresOnAClick) {
    auto* button = make(IconOverlayCommit::click);
    show();
    EXPECT_EQ(button->size(), QSize(48, 48));
    EXPECT_EQ(button->icon()->geometry(), QRect(0, 0, 48, 48));
    EXPECT_FALSE(button->overlayShown());
    {
        // Lasts only to the closing brace. The leave further down therefore fades at normal speed
        // and has to be waited for.
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        enter(button, true);
        EXPECT_EQ(button->overlayOpacity(), 1);  // at once when the desktop reduces motion
    }
    EXPECT_TRUE(button->overlayShown());
    // These are the hover values. During a held press the plate goes to 0.72 and the symbol to 0,
    // as the hold test checks.
    EXPECT_EQ(button->plateOpacity(), 0.66);
    EXPECT_EQ(button->symbolOpacity(), 1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(24, 24));
    enter(button, false);
    EXPECT_EQ(take(), (Events{"enter", "action", "leave"}));
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->overlayOpacity() == 0; }, 5000));  // fades out
    EXPECT_EQ(counter.holders(), 0);  // a click control leaves the surface its press

    // The plate is a dark rounded square over the icon.
    button->setRevealed(true);
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->overlayOpacity() == 1; }, 5000));
    const QImage image = test::snapshot(button, "icon-overlay");
    // Mid-height near the left edge: on the plate but well clear of the symbol in the centre. The
    // icon's green of 160 under black at 0.66 comes to about 54, so the limit of 90 separates it
    // from the bare icon.
    const QColor middle(image.pixel(10, 24));
    EXPECT_LT(middle.green(), 90);                              // the green icon under black at 0.66
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(40, 160, 90));  // the rounded corner leaves the icon
    // Dark in both schemes, so the white symbol always reads.
    KitEnvironment::setOverrides(button, {.colorScheme = ColorScheme::dark});
    // The bare icon has a lightness of 100, half of 160 + 40; under the plate it is about 34. A
    // plate that turned light in the dark scheme would fail the limit of 70.
    EXPECT_LT(QColor(button->grab().toImage().pixel(10, 24)).lightness(), 70);
    KitEnvironment::setOverrides(button, {});

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Pause Mail");
    EXPECT_EQ(accessible->text(QAccessible::Description), "Press and hold to pause");
    EXPECT_EQ(button->toolTip(), "Hold to pause Mail");
}

TEST_F(Overlay, AnInactiveControlIsTheBareIcon) {
    // Made with revealed set to true and then hovered, so both ways of showing the overlay are
    // tried and being inactive must win over each.
    auto* button = make(IconOverlayCommit::click, false, true);
    show();
    enter(button, true);
    EXPECT_FALSE(button->overlayShown());
    EXPECT_EQ(button->overlayOpacity(), 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(button->toolTip().isEmpty());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible);
    // Either answer will do: no action interface, or one that offers no actions. Assistive
    // technology must find nothing to press.
    EXPECT_TRUE(accessible->actionInterface() == nullptr || accessible->actionInterface()->actionNames().isEmpty());
}

TEST_F(Overlay, AHeldPressFiresOnceAtTheEndAndReportsTheHold) {
    auto* button = make(IconOverlayCommit::hold);
    show();
    enter(button, true);
    // For a hold control the count rises on hover, before a press, and falls again when the
    // pointer leaves. The click control above stays at 0.
    EXPECT_EQ(counter.holders(), 1);  // the surface leaves the press to the control
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_TRUE(button->hold().holding());
    EXPECT_EQ(button->plateOpacity(), 0.72);
    EXPECT_EQ(button->symbolOpacity(), 0);
    // The drag's changes during one press start nothing new.
    QTest::mouseMove(button, QPoint(26, 20));
    QTest::mouseMove(button, QPoint(30, 30));
    // One millisecond short of the 1400 ms hold. Together with the next step this pins the length
    // exactly: nothing fires at 1399, and the action comes at 1400.
    clock.advance(1399ms);
    EXPECT_EQ(take(), (Events{"enter", "hold"}));
    clock.advance(1ms);
    // The end of the hold is reported before the action, so a listener has already left its
    // holding state when the action runs.
    EXPECT_EQ(take(), (Events{"hold end", "action"}));
    EXPECT_FALSE(button->hold().holding());
    // The button is still down after the hold completed. Waiting two more hold lengths shows that
    // one long press does not start a second hold.
    clock.advance(3s);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_TRUE(take().empty());  // the release after a completed hold reports nothing

    // An early release: the hold ends, nothing fires.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    // 100 ms short of the full hold. The 3 s after the release would bring the action out if the
    // release had left the timer running.
    clock.advance(1300ms);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(24, 24));
    clock.advance(3s);
    // No "enter" here: the pointer has been inside since the start of the test, so the new press
    // reports only its hold.
    EXPECT_EQ(take(), (Events{"hold", "hold end"}));

    // Leaving during a hold releases it before the leave is reported.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    // Leaves with the button still down and no release sent, so the leave alone has to end the
    // hold.
    enter(button, false);
    clock.advance(3s);
    EXPECT_EQ(take(), (Events{"hold", "hold end", "leave"}));
    EXPECT_EQ(counter.holders(), 0);
}

TEST_F(Overlay, TheRingFillsClockwiseWithTheHold) {
    auto* button = make(IconOverlayCommit::hold);
    show();
    enter(button, true);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    // progress() is at its end value as soon as the press lands, while ringProgress() climbs
    // towards it over time. Use the second to see how far the ring has got.
    EXPECT_EQ(button->hold().progress(), 1);
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->ringProgress() > 0.05; }, 5000));
    EXPECT_LT(button->ringProgress(), 1);  // filling over the 1.4 s
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(24, 24));
    // After an early release the ring runs back to empty instead of staying where it stopped.
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->ringProgress() == 0; }, 5000));
}

TEST_F(Overlay, UnderReduceMotionAPressFiresAtOnceOncePerPress) {
    auto* button = make(IconOverlayCommit::hold);
    show();
    // Has to be in place before the press, because the press itself decides whether to hold or to
    // fire.
    test::ScopedAppOverrides reduce({.reduceMotion = true});
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    QTest::mouseMove(button, QPoint(30, 30));
    // No "hold" is reported, since no hold begins, yet "hold end" still comes before the action.
    // Listeners must accept an end without a start.
    EXPECT_EQ(take(), (Events{"hold end", "action"}));
    EXPECT_FALSE(button->hold().holding());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(take().empty());
    // A second press fires again, so the once-only rule is reset by the release and does not last
    // for the life of the control.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_EQ(take(), (Events{"hold end", "action"}));
}

TEST_F(Overlay, AHoldEndsQuietlyWhenTheControlGoesAndLoudlyWhenTheSessionLocks) {
    auto* button = make(IconOverlayCommit::hold);
    show();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    // Hiding drops the hold without "hold end". A listener that shows something during a hold
    // cannot count on that report when the control disappears.
    button->hide();
    clock.advance(3s);
    EXPECT_EQ(take(), (Events{"hold"}));  // disappearing reports nothing and fires nothing
    button->show();

    // Finishes the press that was under way when the button was hidden. It adds no event, as the
    // next list holds only the second press.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(24, 24));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(24, 24));
    // Goes through the shared instance, not through the button, so the running hold must be
    // listening there. It reports its end, and the 3 s that follow show that the action does not
    // come later.
    HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::sessionLocked);
    clock.advance(3s);
    EXPECT_EQ(take(), (Events{"hold", "hold end"}));

    // Assistive technology's press fires at once, without a hold.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(take(), (Events{"action"}));
}

// -- The pause button ---------------------------------------------------------------------

class RecordingProcesses final : public ProcessServicing {
public:
    // Names of the recorded calls in order. The overrides with empty bodies leave no entry here.
    std::vector<std::string> calls;
    // The processes of the latest call that went through record(). Calls that only push a name,
    // such as resumeAll or quit, leave the earlier value in place.
    std::vector<ProcessToken> last;
    void pause(std::vector<ProcessToken> processes) override { record("pause", processes); }
    // The single-process calls wrap their token in a list of one, so that last has the same form
    // for both kinds. The string argument is not kept.
    void pauseProcess(ProcessToken process, std::string) override { record("pauseProcess", {process}); }
    void resume(std::vector<ProcessToken> processes) override { record("resume", processes); }
    void resumeProcess(ProcessToken process, std::string) override { record("resumeProcess", {process}); }
    void resumeAll() override { calls.push_back("resumeAll"); }
    void resumeApp(ProcessToken process) override { record("resumeApp", {process}); }
    void syncPausedOverlay() override {}
    void quit(std::vector<ProcessToken>) override { calls.push_back("quit"); }
    void quitProcess(ProcessToken, std::string) override { calls.push_back("quit"); }
    void quitApp(std::string, bool, std::optional<std::string>, std::vector<ProcessToken>) override {
        calls.push_back("quit");
    }
    void signal(ProcessToken, bool) override { calls.push_back("signal"); }
    void reapOrphanGroup(ProcessToken) override { calls.push_back("reap"); }
    void reapOrphans(std::vector<ProcessToken>) override { calls.push_back("reap"); }
    void relaunchLastQuitHog() override {}
    void closeProject(std::string, std::vector<ProcessToken>, std::optional<std::string>) override {}
    void quitWithReceipt(std::string, std::optional<std::string>, std::vector<ProcessToken>,
                         std::optional<std::string>) override {}

private:
    void record(const char* call, std::vector<ProcessToken> processes) {
        calls.push_back(call);
        last = std::move(processes);
    }
};

TEST_F(Overlay, ThePauseButtonPausesAndResumesExactlyTheProcessesItWasGiven) {
    RecordingProcesses processes;
    // Stands in for the caller's action: the flag chooses pause or resume, and the tokens pass
    // through unchanged.
    auto toggle = [&processes](bool pause, std::vector<ProcessToken> tokens) {
        if (pause) {
            processes.pause(std::move(tokens));
        } else {
            processes.resume(std::move(tokens));
        }
    };
    // Two tokens, so that comparing the whole list also catches one that is dropped, repeated or
    // out of order.
    const std::vector<ProcessToken> tokens{{4242, 987654}, {4243, 987700}};
    auto* icon = iconWidget();
    auto* button = new PauseIconButton(icon, 48, false, true, "Mail", false, tokens, toggle,
                                       [this](bool on) { events.push_back(on ? "hold" : "hold end"); });
    layout->addWidget(button);
    show();
    ASSERT_EQ(button->form(), PauseIconButton::Form::holdToPause);
    IconOverlayButton* overlay = button->overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->icon(), icon);
    EXPECT_EQ(overlay->toolTip(), "Hold to pause Mail");
    EXPECT_EQ(overlay->accessibleName(), "Pause Mail");
    EXPECT_EQ(overlay->accessibleDescription(), "Press and hold to pause");
    EXPECT_EQ(overlay->commit(), IconOverlayCommit::hold);

    // A click pauses nothing; a full hold pauses, through the tokens.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_TRUE(processes.calls.empty());
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(24, 24));
    clock.advance(1400ms);
    EXPECT_EQ(processes.calls, (std::vector<std::string>{"pause"}));
    EXPECT_EQ(processes.last, tokens);
    EXPECT_EQ(take(), (Events{"hold", "hold end", "hold", "hold end"}));  // the click was a hold cut short
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(24, 24));

    // The caller reports the pause: the paused icon resumes on one click.
    button->setPaused(true);
    ASSERT_EQ(button->form(), PauseIconButton::Form::resume);
    auto* resume = qobject_cast<QAbstractButton*>(button->control());
    ASSERT_TRUE(resume);
    EXPECT_EQ(resume->toolTip(), "Resume Mail");
    EXPECT_EQ(resume->accessibleName(), "Resume Mail");
    auto* paused = resume->findChild<PausedAppIcon*>();
    ASSERT_TRUE(paused);
    // The same icon widget moves from form to form and is not rebuilt. It is checked again in the
    // bare form below.
    EXPECT_EQ(paused->icon(), icon);
    QTest::mouseClick(resume, Qt::LeftButton, {}, QPoint(24, 24));
    EXPECT_EQ(processes.calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_EQ(processes.last, tokens);

    // Not pausable: the bare icon, which does nothing.
    button->setPaused(false);
    button->setPausable(false);
    QApplication::processEvents();
    ASSERT_EQ(button->form(), PauseIconButton::Form::bare);
    EXPECT_FALSE(button->overlay()->isActive());
    EXPECT_EQ(button->overlay()->icon(), icon);
    QTest::mousePress(button->overlay(), Qt::LeftButton, {}, QPoint(24, 24));
    clock.advance(3s);
    // Still the one pause and the one resume from above.
    EXPECT_EQ(processes.calls.size(), 2u);

    // Without an action the control does nothing: a full hold pauses nothing.
    auto* silent = new PauseIconButton(iconWidget(), 48, false, true, "Notes", false, tokens);
    layout->addWidget(silent);
    // The window is already visible, and a widget added to its layout now is shown through queued
    // events. They have to run before the press.
    QApplication::processEvents();
    ASSERT_EQ(silent->form(), PauseIconButton::Form::holdToPause);
    QTest::mousePress(silent->overlay(), Qt::LeftButton, {}, QPoint(24, 24));
    clock.advance(1400ms);
    EXPECT_EQ(processes.calls.size(), 2u);
}

TEST_F(Overlay, ANameFromDataShowsInItsTooltipAsWritten) {
    // Qt treats a tooltip that looks like rich text as HTML, which would show this name as plain
    // "Mail & Co" without its tags. The name must come out character for character in both the
    // hold form and the resume form.
    const QString name = QStringLiteral("<b>Mail</b> & <i>Co</i>");
    auto* button =
        new PauseIconButton(iconWidget(), 48, false, true, name, false, {ProcessToken{4242, 987654}});
    layout->addWidget(button);
    show();
    EXPECT_EQ(test::shownToolTip(button->overlay()).toStdString(), ("Hold to pause " + name).toStdString());
    button->setPaused(true);
    EXPECT_EQ(test::shownToolTip(button->control()).toStdString(), ("Resume " + name).toStdString());
}

}  // namespace
}  // namespace iconOverlayTest
}  // namespace vantry
