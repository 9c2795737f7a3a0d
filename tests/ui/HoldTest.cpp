#include "KitClock.h"
#include "KitTesting.h"

#include "ui/MotionTransaction.h"
#include "ui/services/HoldInterruptions.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/HoldToConfirmButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vantry {
namespace holdTest {
namespace {

using namespace std::chrono_literals;

// -- The model --------------------------------------------------------------

TEST(HoldToCommit, AHoldRunsItsActionOnceAtTheEndOfTheCountdown) {
    test::ensureApp();
    test::KitClock clock;
    HoldToCommit hold;
    int runs = 0;
    EXPECT_TRUE(hold.press(true, true, [&] { ++runs; }));
    EXPECT_TRUE(hold.holding());
    EXPECT_TRUE(hold.pressed());
    EXPECT_TRUE(hold.hasCountdown());
    EXPECT_EQ(hold.progress(), 1);
    // Repeated presses during one hold change nothing.
    EXPECT_FALSE(hold.press(true, true, [&] { runs += 100; }));

    clock.advance(1399ms);
    EXPECT_EQ(runs, 0);
    clock.advance(1ms);
    EXPECT_EQ(runs, 1);
    // The hold has ended before the action; the press stays taken.
    EXPECT_FALSE(hold.holding());
    EXPECT_TRUE(hold.pressed());
    EXPECT_FALSE(hold.hasCountdown());
    EXPECT_EQ(hold.progress(), 0);
    EXPECT_FALSE(hold.press(true, true, [&] { ++runs; }));
    clock.advance(5s);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(hold.release());  // nothing was cut short
    EXPECT_FALSE(hold.pressed());
}

TEST(HoldToCommit, AnEarlyReleaseCancelsAndReportsIt) {
    test::ensureApp();
    test::KitClock clock;
    HoldToCommit hold;
    int runs = 0;
    hold.press(true, true, [&] { ++runs; });
    clock.advance(1s);
    EXPECT_TRUE(hold.release());
    EXPECT_FALSE(hold.holding());
    EXPECT_FALSE(hold.pressed());
    EXPECT_EQ(hold.progress(), 0);
    EXPECT_EQ(clock.pending(), 0u);
    clock.advance(5s);
    EXPECT_EQ(runs, 0);
    // At rest a release reports nothing.
    EXPECT_FALSE(hold.release());
}

TEST(HoldToCommit, WithoutHoldTheActionRunsInsideThePress) {
    test::ensureApp();
    test::KitClock clock;
    HoldToCommit hold;
    int runs = 0;
    EXPECT_FALSE(hold.press(false, true, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(hold.pressed());
    EXPECT_FALSE(hold.holding());
    EXPECT_FALSE(hold.press(false, true, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(hold.release());
}

TEST(HoldToCommit, TheFillMovesInsideItsTransactionUnlessMotionIsReduced) {
    test::ensureApp();
    test::KitClock clock;
    for (bool reduce : {false, true}) {
        HoldToCommit hold([reduce] { return reduce; });
        std::vector<std::optional<AnimationSpec>> seen;
        QObject::connect(&hold, &HoldToCommit::progressChanged, [&] { seen.push_back(MotionTransaction::current()); });
        hold.press(true, true, [] {});
        hold.release();
        ASSERT_EQ(seen.size(), 2u);
        if (reduce) {
            EXPECT_FALSE(seen[0]);
            EXPECT_FALSE(seen[1]);
        } else {
            EXPECT_EQ(seen[0], tokens::holdLinear);
            EXPECT_EQ(seen[1], tokens::quickEase);
        }
    }
    // A fill that is not animated stays empty while the countdown runs.
    HoldToCommit still;
    still.press(true, false, [] {});
    EXPECT_EQ(still.progress(), 0);
    EXPECT_TRUE(still.holding());
}

TEST(HoldToCommit, LockOrSleepEndsTheHoldWithoutItsAction) {
    test::ensureApp();
    test::KitClock clock;
    for (auto reason : {HoldInterruptions::Reason::sessionLocked, HoldInterruptions::Reason::systemSleeping}) {
        HoldToCommit hold;
        int runs = 0;
        hold.press(true, true, [&] { ++runs; });
        clock.advance(700ms);
        HoldInterruptions::shared().interrupt(reason);
        EXPECT_FALSE(hold.holding());
        EXPECT_FALSE(hold.pressed());
        clock.advance(5s);
        EXPECT_EQ(runs, 0);
        // The release that comes later reports no early release.
        EXPECT_FALSE(hold.release());
    }
}

TEST(HoldToCommit, AModelGoneDuringAHoldNeverActs) {
    test::ensureApp();
    test::KitClock clock;
    int runs = 0;
    auto hold = std::make_unique<HoldToCommit>();
    hold->press(true, true, [&] { ++runs; });
    hold.reset();
    clock.advance(5s);
    EXPECT_EQ(runs, 0);
}

TEST(HoldToCommit, AnActionMayEndItsModel) {
    test::ensureApp();
    test::KitClock clock;
    auto* hold = new HoldToCommit;
    bool ran = false;
    hold->press(true, true, [&] {
        ran = true;
        delete hold;
    });
    clock.advance(2s);
    EXPECT_TRUE(ran);
}

// -- The button ---------------------------------------------------------------

class HoldButton : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        button = new HoldToConfirmButton("Remove", std::string("xmark"), tokens::redDeep, tokens::white,
                                         PrimaryPillStyle::Size::bar, [this] { ++runs; });
        layout->addWidget(button);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    QPoint centre() const { return button->rect().center(); }
    void press() { QTest::mousePress(button, Qt::LeftButton, {}, centre()); }
    void release(QPoint at = {-1, -1}) {
        QTest::mouseRelease(button, Qt::LeftButton, {}, at == QPoint(-1, -1) ? centre() : at);
    }

    test::KitClock clock;
    std::unique_ptr<QWidget> window;
    HoldToConfirmButton* button = nullptr;
    int runs = 0;
};

TEST_F(HoldButton, ItsGeometryIsThePillOfItsSize) {
    EXPECT_EQ(button->height(), 34);
    EXPECT_EQ(button->sizeHint().height(), 34);
    EXPECT_EQ(button->displayedLabel(), "Remove");
    auto* hero = new HoldToConfirmButton("Uninstall", std::nullopt, tokens::redDeep, tokens::white,
                                         PrimaryPillStyle::Size::hero, [] {});
    auto* row = new HoldToConfirmButton("Uninstall", std::nullopt, tokens::redDeep, tokens::white,
                                        PrimaryPillStyle::Size::row, [] {});
    EXPECT_EQ(hero->sizeHint().height(), 40);
    EXPECT_EQ(row->sizeHint().height(), 26);
    EXPECT_GT(hero->sizeHint().width(), row->sizeHint().width());  // bigger caption and padding
    delete hero;
    delete row;
}

TEST_F(HoldButton, AnEarlyReleaseTeachesTheGestureForAWhile) {
    press();
    EXPECT_TRUE(button->hold().holding());
    clock.advance(1s);
    release();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(button->isTaught());
    EXPECT_EQ(button->displayedLabel(), "Hold to Remove");
    EXPECT_EQ(button->accessibleValue(), "Hold to Remove");
    clock.advance(2399ms);
    EXPECT_TRUE(button->isTaught());
    clock.advance(1ms);
    EXPECT_FALSE(button->isTaught());
    EXPECT_EQ(button->displayedLabel(), "Remove");
    EXPECT_EQ(button->accessibleValue(), "");
}

TEST_F(HoldButton, AFullHoldActsOnceAndItsReleaseTeachesNothing) {
    press();
    // Moving off the button does not cancel the hold.
    QTest::mouseMove(button, QPoint(button->width() + 40, -30));
    clock.advance(1400ms);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button->hold().holding());
    clock.advance(3s);
    release(QPoint(button->width() + 40, -30));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button->isTaught());
    EXPECT_FALSE(button->hasPendingHintReset());
}

TEST_F(HoldButton, ANewPressEndsTheTeachingAtOnce) {
    press();
    release();
    ASSERT_TRUE(button->isTaught());
    clock.advance(1s);
    press();
    EXPECT_FALSE(button->isTaught());
    EXPECT_FALSE(button->hasPendingHintReset());
    EXPECT_EQ(button->displayedLabel(), "Remove");
    clock.advance(1400ms);
    EXPECT_EQ(runs, 1);
}

// Space held on the focused button is the keyboard's press: the same hold,
// fill and teaching; its repeats while held are the same press.
TEST_F(HoldButton, SpaceHeldIsThePressAndNoOtherKeyConfirms) {
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    button->setFocus();
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyPress(button, static_cast<Qt::Key>(key));
        EXPECT_FALSE(button->hold().holding()) << key;
        clock.advance(3s);
        QTest::keyRelease(button, static_cast<Qt::Key>(key));
    }
    EXPECT_EQ(runs, 0);

    // A short Space commits nothing and teaches, as an early release does.
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->hold().holding());
    clock.advance(1s);
    QTest::keyRelease(button, Qt::Key_Space);
    clock.advance(2s);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(button->isTaught());

    // Held for the hold, it confirms once, at 1.4 s, repeats and all: those
    // Qt marks, and a release and a press X sends for one (Qt marks them
    // only when both have arrived).
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_FALSE(button->isTaught());
    clock.advance(600ms);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(button, &repeat);
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(button, &repeatUp);
    clock.advance(100ms);
    QTest::keyRelease(button, Qt::Key_Space);
    clock.advance(30ms);
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->hold().holding());
    clock.advance(669ms);
    EXPECT_EQ(runs, 0);
    // The same fill as the pointer's hold.
    EXPECT_EQ(button->hold().progress(), 1);
    clock.advance(1ms);
    EXPECT_EQ(runs, 1);
    clock.advance(2s);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button->isTaught());
}

// Let go just before the end, Space commits nothing, though the end comes
// while the release waits to be sure it was no repeat.
TEST_F(HoldButton, SpaceLetGoJustBeforeTheEndCommitsNothing) {
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    clock.advance(1380ms);
    QTest::keyRelease(button, Qt::Key_Space);
    clock.advance(1s);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(button->isTaught());
    EXPECT_FALSE(button->hold().pressed());
    clock.advance(3s);
    EXPECT_EQ(runs, 0);
}

TEST_F(HoldButton, SpacesHoldEndsWithTheFocusAndNotWithThePointer) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QTest::keyPress(button, Qt::Key_Space);
    ASSERT_TRUE(button->hold().holding());
    // The pointer moving with no button down is no lost release of Space.
    QTest::mouseMove(button, QPoint(button->width() + 40, -30));
    clock.advance(500ms);
    EXPECT_TRUE(button->hold().holding());
    auto* other = new QPushButton(QStringLiteral("Other"), window.get());
    other->show();
    other->setFocus();
    EXPECT_FALSE(button->hold().holding());
    clock.advance(3s);
    QTest::keyRelease(other, Qt::Key_Space);
    EXPECT_EQ(runs, 0);
}

TEST_F(HoldButton, ItReadsAsPressedWhileHeld) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible);
    EXPECT_FALSE(accessible->state().pressed);
    EXPECT_TRUE(accessible->state().focusable);
    press();
    EXPECT_TRUE(accessible->state().pressed);
    release();
    EXPECT_FALSE(accessible->state().pressed);
}

TEST_F(HoldButton, EveryLostReleaseCancelsTheHold) {
    const struct {
        const char* name;
        std::function<void(HoldToConfirmButton*)> lose;
        bool buttonComesBack;
    } cases[] = {
        {"grab lost",
         [](HoldToConfirmButton* b) {
             QEvent e(QEvent::UngrabMouse);
             QCoreApplication::sendEvent(b, &e);
         },
         true},
        {"window deactivated",
         [](HoldToConfirmButton* b) {
             QEvent e(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(b, &e);
         },
         true},
        {"blocked by a modal",
         [](HoldToConfirmButton* b) {
             QEvent e(QEvent::WindowBlocked);
             QCoreApplication::sendEvent(b, &e);
         },
         true},
        {"hidden", [](HoldToConfirmButton* b) { b->hide(); }, true},
        {"disabled", [](HoldToConfirmButton* b) { b->setEnabled(false); }, true},
        {"session locked",
         [](HoldToConfirmButton*) { HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::sessionLocked); },
         true},
        {"going to sleep",
         [](HoldToConfirmButton*) { HoldInterruptions::shared().interrupt(HoldInterruptions::Reason::systemSleeping); },
         true},
        {"released on a popup that opened meanwhile",
         [](HoldToConfirmButton* b) {
             QMenu menu;
             menu.addAction(QStringLiteral("Other"));
             menu.popup(b->mapToGlobal(QPoint(0, b->height())));
             QTest::mouseRelease(&menu, Qt::LeftButton, {}, menu.rect().center());
         },
         true},
        {"moved with the button up",
         [](HoldToConfirmButton* b) {
             QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
             QCoreApplication::sendEvent(b, &move);
         },
         true},
    };
    for (const auto& c : cases) {
        press();
        ASSERT_TRUE(button->hold().holding()) << c.name;
        clock.advance(500ms);
        c.lose(button);
        EXPECT_FALSE(button->hold().holding()) << c.name;
        clock.advance(3s);
        EXPECT_EQ(runs, 0) << c.name;
        EXPECT_FALSE(button->isTaught()) << c.name;  // not the user's early release
        button->setEnabled(true);
        button->show();
        release();  // the late release, if it ever comes, changes nothing
        EXPECT_FALSE(button->isTaught()) << c.name;
    }
}

TEST_F(HoldButton, HidingEndsAPendingTeaching) {
    press();
    release();
    ASSERT_TRUE(button->hasPendingHintReset());
    button->hide();
    EXPECT_FALSE(button->hasPendingHintReset());
}

TEST_F(HoldButton, ADisabledButtonTakesNoPressAndNoAccessiblePress) {
    button->setEnabled(false);
    press();
    EXPECT_FALSE(button->hold().pressed());
    clock.advance(3s);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Description), "");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(runs, 0);
}

TEST_F(HoldButton, AssistiveTechnologyConfirmsAtOnce) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Remove");
    EXPECT_EQ(accessible->text(QAccessible::Description), "Press and hold to confirm");
    EXPECT_EQ(accessible->childCount(), 0);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(button->hold().pressed());
}

TEST_F(HoldButton, UnderReduceMotionTheCaptionNamesTheGestureAndNothingMoves) {
    KitEnvironment::setOverrides(window.get(), {.reduceMotion = true});
    press();
    EXPECT_TRUE(button->hold().holding());
    EXPECT_EQ(button->hold().progress(), 0);  // the fill stays empty
    EXPECT_EQ(button->drawnScale(), 1.0);
    EXPECT_EQ(button->displayedLabel(), "Hold to Remove");
    clock.advance(1399ms);
    EXPECT_EQ(runs, 0);  // still the full wait
    clock.advance(1ms);
    EXPECT_EQ(runs, 1);
}

TEST_F(HoldButton, HeldItShrinksAndFills) {
    press();
    EXPECT_EQ(button->hold().progress(), 1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return button->drawnScale() < 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return button->drawnProgress() > 0; }, 5000));
}

TEST_F(HoldButton, NamingTheGestureAlwaysShowsIt) {
    button->setNamesGesture(true);
    EXPECT_EQ(button->displayedLabel(), "Hold to Remove");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    EXPECT_EQ(accessible->text(QAccessible::Value), "Hold to Remove");
}

TEST_F(HoldButton, AButtonGoneMidHoldNeverActs) {
    press();
    clock.advance(500ms);
    delete button;
    button = nullptr;
    clock.advance(5s);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace holdTest
}  // namespace vantry
