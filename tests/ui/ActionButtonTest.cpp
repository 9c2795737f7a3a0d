#include "KitClock.h"
#include "KitTesting.h"

#include "ui/views/ActionButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QTest>

#include <qcoro/qcorosignal.h>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace actionButtonTest {
namespace {

using namespace std::chrono_literals;

// An action the test finishes by hand.
class Pending : public QObject {
    Q_OBJECT
public:
    int started = 0;
    ActionOutcome outcome = ActionOutcome::succeeded;
    // Ends the action; its awaiting coroutine resumes from the event loop.
    void finish(ActionOutcome result) {
        outcome = result;
        emit finished();
    }
    ActionButton::Action action() {
        return [this]() -> QCoro::Task<ActionOutcome> {
            ++started;
            co_await qCoro(this, &Pending::finished);
            co_return outcome;
        };
    }
signals:
    void finished();
};

class ActionButtons : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    ActionButton* make(PillButton::Weight weight, ActionButton::Action action, bool isDefault = false,
                       std::optional<QString> working = std::nullopt) {
        window = std::make_unique<QWidget>();
        auto* row = new QHBoxLayout(window.get());
        auto* button = new ActionButton({"Unlock", working, "Unlocked", "Still off"}, weight, tokens::brand2, isDefault,
                                        std::move(action));
        row->addWidget(button);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return button;
    }

    test::KitClock clock;
    std::unique_ptr<QWidget> window;
};

TEST_F(ActionButtons, AFastActionStillShowsWorkingForTheShortestTimeThenItsOutcome) {
    // Phase changes jump, so opacities can be read at once.
    const test::ScopedAppOverrides still({.reduceMotion = true});
    int runs = 0;
    ActionButton* button = make(PillButton::Weight::filled, [&runs]() -> QCoro::Task<ActionOutcome> {
        ++runs;
        co_return ActionOutcome::succeeded;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button->phase(), ActionPhase::working);
    EXPECT_FALSE(button->isEnabled());
    clock.advance(449ms);
    EXPECT_EQ(button->phase(), ActionPhase::working);
    clock.advance(1ms);
    EXPECT_EQ(button->phase(), ActionPhase::succeeded);
    EXPECT_EQ(button->labelOpacity(), 0);
    EXPECT_EQ(button->succeededOpacity(), 1);
    clock.advance(2499ms);
    EXPECT_EQ(button->phase(), ActionPhase::succeeded);
    clock.advance(1ms);
    EXPECT_EQ(button->phase(), ActionPhase::idle);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->labelOpacity(), 1);
}

TEST_F(ActionButtons, ASlowActionShowsWorkingUntilItEndsAndPressesMeanwhileDoNothing) {
    Pending pending;
    ActionButton* button = make(PillButton::Weight::outlined, pending.action());
    button->press();
    clock.advance(3s);
    EXPECT_EQ(button->phase(), ActionPhase::working);
    button->press();
    QTest::mouseClick(button, Qt::LeftButton);
    QAccessible::queryAccessibleInterface(button)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pending.started, 1);
    pending.finish(ActionOutcome::failed);
    // The outcome follows at once (no further wait on the clock).
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->phase() == ActionPhase::failed; }, 5000));
    button->press();
    EXPECT_EQ(pending.started, 1);
    EXPECT_EQ(button->look(ActionPhase::failed).caption, Color(tokens::redText));
    EXPECT_EQ(button->look(ActionPhase::failed).surface, Color(tokens::redDeep));
    clock.advance(2500ms);
    EXPECT_EQ(button->phase(), ActionPhase::idle);
}

TEST_F(ActionButtons, ColoursByWeightAndPhase) {
    ActionButton* filled = make(PillButton::Weight::filled, Pending().action());
    const struct {
        ActionPhase phase;
        Color surface;
        Color caption;
    } expected[] = {{ActionPhase::idle, tokens::brand2, tokens::white},
                    {ActionPhase::working, tokens::brand2, tokens::white},
                    {ActionPhase::succeeded, tokens::greenSolid, tokens::white},
                    {ActionPhase::failed, tokens::redDeep, tokens::white}};
    for (const auto& e : expected) {
        EXPECT_EQ(filled->look(e.phase).surface, e.surface);
        EXPECT_EQ(filled->look(e.phase).caption, e.caption);
    }
    ActionButton* outlined = make(PillButton::Weight::outlined, Pending().action());
    EXPECT_EQ(outlined->look(ActionPhase::idle).caption, Color(tokens::brand2));
    EXPECT_EQ(outlined->look(ActionPhase::succeeded).caption, Color(tokens::greenChipInk));
    EXPECT_EQ(outlined->look(ActionPhase::succeeded).surface, Color(tokens::greenSolid));
}

TEST_F(ActionButtons, ReturnPressesOnlyAtRest) {
    Pending pending;
    ActionButton* button = make(PillButton::Weight::filled, pending.action(), true);
    EXPECT_TRUE(button->returnPresses());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(pending.started, 1);
    EXPECT_FALSE(button->returnPresses());
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(pending.started, 1);
    clock.advance(450ms);
    pending.finish(ActionOutcome::succeeded);
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->phase() == ActionPhase::succeeded; }, 5000));
    clock.advance(1s);
    EXPECT_FALSE(button->returnPresses());  // not while the outcome shows
    clock.advance(2s);
    EXPECT_TRUE(button->returnPresses());
    // Not the default: Return does nothing.
    Pending other;
    ActionButton* plain = make(PillButton::Weight::filled, other.action(), false);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_EQ(other.started, 0);
    EXPECT_EQ(plain->phase(), ActionPhase::idle);
}

TEST_F(ActionButtons, AnActionKeepsWhatItCapturedAfterItsButtonIsGone) {
    Pending pending;
    auto captured = std::make_shared<int>(7);
    const std::weak_ptr<int> watched = captured;
    int seen = 0;
    ActionButton* button =
        make(PillButton::Weight::filled,
             [&pending, &seen, captured = std::move(captured)]() -> QCoro::Task<ActionOutcome> {
                 co_await qCoro(&pending, &Pending::finished);
                 seen = *captured;
                 co_return ActionOutcome::succeeded;
             });
    button->press();
    window.reset();  // the button goes while its action is still running
    EXPECT_FALSE(watched.expired());
    pending.finish(ActionOutcome::succeeded);
    EXPECT_TRUE(QTest::qWaitFor([&seen] { return seen == 7; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&watched] { return watched.expired(); }, 5000));  // let go once the action ends
}

TEST_F(ActionButtons, WorkingShimmersOrUnderReduceMotionSpins) {
    Pending pending;
    ActionButton* button = make(PillButton::Weight::filled, pending.action());
    button->press();
    EXPECT_TRUE(button->isShimmering());
    EXPECT_FALSE(button->showsSpinner());
    pending.finish(ActionOutcome::succeeded);

    Pending slow;
    ActionButton* still = make(PillButton::Weight::filled, slow.action());
    KitEnvironment::setOverrides(window.get(), {.reduceMotion = true});
    still->press();
    EXPECT_FALSE(still->isShimmering());
    EXPECT_TRUE(still->showsSpinner());
    slow.finish(ActionOutcome::succeeded);
    clock.advance(500ms);
    EXPECT_TRUE(QTest::qWaitFor([still] { return !still->showsSpinner(); }, 5000));
}

TEST_F(ActionButtons, OneWidthInEveryPhaseWideEnoughForTheWorkingLabel) {
    const test::ScopedAppOverrides still({.reduceMotion = true});
    Pending pending;
    ActionButton* plain = make(PillButton::Weight::filled, pending.action());
    const int narrow = plain->sizeHint().width();
    ActionButton* button =
        make(PillButton::Weight::filled, pending.action(), false, QString("Checking whether access was granted"));
    const int width = button->width();
    EXPECT_GT(button->sizeHint().width(), narrow);
    button->press();
    EXPECT_EQ(button->width(), width);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Checking whether access was granted");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Working");
    pending.finish(ActionOutcome::succeeded);
    clock.advance(450ms);
    ASSERT_TRUE(QTest::qWaitFor([button] { return button->phase() == ActionPhase::succeeded; }, 5000));
    EXPECT_EQ(button->width(), width);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Unlocked");
    EXPECT_EQ(accessible->text(QAccessible::Value), "");
}

TEST_F(ActionButtons, AnActionOutlivingItsButtonReachesNothing) {
    Pending pending;
    ActionButton* button = make(PillButton::Weight::filled, pending.action());
    button->press();
    bool ended = false;
    QObject::connect(&pending, &Pending::finished, [&ended] { ended = true; });
    window.reset();  // the button goes with its window
    pending.finish(ActionOutcome::succeeded);
    QTest::qWait(20);  // the action's continuation runs and finds no button
    clock.advance(5s);
    EXPECT_TRUE(ended);
    EXPECT_EQ(pending.started, 1);
}

}  // namespace
}  // namespace actionButtonTest
}  // namespace vantry

#include "ActionButtonTest.moc"
