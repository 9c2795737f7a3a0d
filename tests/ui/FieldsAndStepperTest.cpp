#include "KitTesting.h"

#include "ui/MotionTransaction.h"
#include "ui/views/BarSparkline.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/ExpandingSearchField.h"
#include "ui/views/ValueStepper.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace fieldsAndStepperTest {
namespace {

// -- Search field ----------------------------------------------------------------

class SearchField : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        search = new ExpandingSearchField("Search tools", 180);
        elsewhere = new QPushButton("Elsewhere");
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(search);
        layout->addWidget(elsewhere);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    bool fieldFocused() const { return search->field()->hasFocus(); }

    // Openings jump, so widths can be read at once.
    test::ScopedAppOverrides still{{.reduceMotion = true}};
    std::unique_ptr<QWidget> window;
    ExpandingSearchField* search = nullptr;
    QPushButton* elsewhere = nullptr;
};

TEST_F(SearchField, ClosedItIsOnlyTheButton) {
    EXPECT_FALSE(search->isOpen());
    EXPECT_FALSE(search->field()->isVisible());
    EXPECT_FALSE(search->clearButton()->isVisible());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(search->searchButton());
    EXPECT_EQ(accessible->text(QAccessible::Name), "Search");
    EXPECT_EQ(search->searchButton()->toolTip(), "Search (Ctrl+F)");
}

TEST_F(SearchField, TheButtonOpensAndFocuses) {
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    EXPECT_TRUE(search->isOpen());
    EXPECT_TRUE(search->field()->isVisible());
    EXPECT_EQ(search->field()->width(), 180);
    EXPECT_TRUE(fieldFocused());
}

TEST_F(SearchField, FindOpensAClosedFieldAndOnlyFocusesAnOpenOne) {
    elsewhere->setFocus();
    QTest::keySequence(window.get(), QKeySequence::Find);
    EXPECT_TRUE(search->isOpen());
    EXPECT_TRUE(fieldFocused());
    QTest::keyClicks(search->field(), "node");
    elsewhere->setFocus();
    EXPECT_TRUE(search->isOpen());  // text keeps it open
    QTest::keySequence(window.get(), QKeySequence::Find);
    EXPECT_TRUE(fieldFocused());
    EXPECT_EQ(search->text(), "node");
}

TEST_F(SearchField, EscapeEmptiesUnfocusesAndCloses) {
    QSignalSpy changes(search, &ExpandingSearchField::textChanged);
    search->expand();
    QTest::keyClicks(search->field(), "brew");
    QTest::keyClick(search->field(), Qt::Key_Escape);
    EXPECT_EQ(search->text(), "");
    EXPECT_FALSE(fieldFocused());
    EXPECT_FALSE(search->isOpen());
    EXPECT_EQ(changes.back().front().toString(), "");
}

// On a page whose sheet or panel dismisses on Escape, the focused field
// still gets Escape first.
TEST_F(SearchField, EscapeInTheFieldIsTheFieldsEvenWhereThePageTakesEscape) {
    int dismissed = 0;
    QShortcut* pageEscape = EscapeShortcut::make(window.get(), Qt::WidgetWithChildrenShortcut);
    QObject::connect(pageEscape, &QShortcut::activated, [&] { ++dismissed; });
    search->expand();
    QTest::keyClicks(search->field(), "brew");
    QTest::keyClick(search->field(), Qt::Key_Escape);
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(dismissed, 0);
    // Elsewhere on the page Escape is the page's.
    elsewhere->setFocus();
    QTest::keyClick(elsewhere, Qt::Key_Escape);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(SearchField, LeavingCollapsesOnlyAnEmptyField) {
    search->expand();
    elsewhere->setFocus();
    EXPECT_FALSE(search->isOpen());

    search->expand();
    QTest::keyClicks(search->field(), "py");
    elsewhere->setFocus();
    EXPECT_TRUE(search->isOpen());
    EXPECT_EQ(search->text(), "py");
}

TEST_F(SearchField, TheClearButtonShowsWithTextAndKeepsTheFieldOpen) {
    search->expand();
    EXPECT_FALSE(search->clearButton()->isVisible());
    QTest::keyClick(search->field(), Qt::Key_G);
    EXPECT_TRUE(search->clearButton()->isVisible());
    QTest::mouseClick(search->clearButton(), Qt::LeftButton);
    EXPECT_EQ(search->text(), "");
    EXPECT_TRUE(search->isOpen());
    EXPECT_FALSE(search->clearButton()->isVisible());
    // The caller's text comes in through setText.
    search->setText("ruby");
    EXPECT_EQ(search->field()->text(), "ruby");
    EXPECT_TRUE(search->clearButton()->isVisible());
}

TEST(SearchFieldMotion, OpeningFollowsTheSpringUnlessMotionIsReduced) {
    test::ensureApp();
    ExpandingSearchField search("Search", 180);
    search.show();
    search.expand();
    EXPECT_LT(search.openness(), 1);  // under way
    EXPECT_TRUE(QTest::qWaitFor([&search] { return search.openness() == 1; }, 5000));
    EXPECT_EQ(search.field()->width(), 180);
    const test::ScopedAppOverrides still({.reduceMotion = true});
    search.cancel();
    EXPECT_EQ(search.openness(), 0);
}

// -- Stepper ----------------------------------------------------------------------

TEST(ValueStepper, TheCallerBoundsTheValueAndEachClickStepsOnce) {
    test::ensureApp();
    qint64 value = 1;
    std::unique_ptr<ValueStepper> stepper;
    int animatedSteps = 0;
    auto apply = [&](qint64 next) {
        if (MotionTransaction::current()) ++animatedSteps;
        value = next;
        stepper->setValue(value);
    };
    stepper = std::make_unique<ValueStepper>(
        value, "min", QString("Pause idle apps after"), [&] { apply(std::max<qint64>(value - 1, 0)); },
        [&] { apply(std::min<qint64>(value + 1, 2)); });
    stepper->resize(400, stepper->sizeHint().height());
    stepper->show();
    QTest::mouseClick(stepper->increaseButton(), Qt::LeftButton);
    QTest::mouseClick(stepper->increaseButton(), Qt::LeftButton);  // the caller stops at 2
    EXPECT_EQ(value, 2);
    EXPECT_EQ(stepper->valueText(), "2 min");
    for (int i = 0; i < 4; ++i) QTest::mouseClick(stepper->decreaseButton(), Qt::LeftButton);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(stepper->valueText(), "0 min");
    EXPECT_EQ(animatedSteps, 6);                          // each click inside the quick spring
    EXPECT_TRUE(stepper->decreaseButton()->isEnabled());  // never disabled at a limit

    // Holding a button down does not repeat.
    QTest::mousePress(stepper->increaseButton(), Qt::LeftButton);
    QTest::qWait(600);
    QTest::mouseRelease(stepper->increaseButton(), Qt::LeftButton);
    EXPECT_EQ(value, 1);
}

TEST(ValueStepper, UnderReduceMotionAStepRunsPlainly) {
    test::ensureApp();
    const test::ScopedAppOverrides still({.reduceMotion = true});
    bool animated = true;
    ValueStepper::step([&animated] { animated = MotionTransaction::current().has_value(); });
    EXPECT_FALSE(animated);
}

TEST(ValueStepper, OneAdjustableElementForAssistiveTechnology) {
    test::ensureApp();
    int up = 0, down = 0;
    ValueStepper stepper(
        -5, "°C", std::nullopt, [&down] { ++down; }, [&up] { ++up; });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&stepper);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Value");
    EXPECT_EQ(accessible->text(QAccessible::Value), "-5 °C");
    EXPECT_EQ(accessible->childCount(), 0);
    bool inTransaction = true;
    ValueStepper plain(
        3, "s", QString("Wait"), [] {}, [&inTransaction] { inTransaction = MotionTransaction::current().has_value(); });
    QAccessible::queryAccessibleInterface(&plain)->actionInterface()->doAction(
        QAccessibleActionInterface::increaseAction());
    EXPECT_FALSE(inTransaction);  // directly, without the spring
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&plain)->text(QAccessible::Name), "Wait");
    accessible->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(up, 2);
    EXPECT_EQ(down, 1);
    // The step buttons say what they do.
    EXPECT_EQ(stepper.increaseButton()->text(), "Increase");
    EXPECT_EQ(stepper.decreaseButton()->text(), "Decrease");
}

// -- Sparkline ----------------------------------------------------------------------

TEST(BarSparkline, BarsShareTheWidthAndGrowFromTheBottom) {
    test::ensureApp();
    BarSparkline five({1, 2, 3, 4, 5}, tokens::teal, std::nullopt, 18);
    five.resize(70, 20);
    const auto bars = five.barRects();
    ASSERT_EQ(bars.size(), 5u);
    for (const QRectF& bar : bars) {
        EXPECT_DOUBLE_EQ(bar.width(), (70.0 - 8) / 5);
        EXPECT_DOUBLE_EQ(bar.bottom(), 20);
    }
    EXPECT_DOUBLE_EQ(bars[4].height(), 20);
    EXPECT_DOUBLE_EQ(bars[0].height(), 4);
    EXPECT_DOUBLE_EQ(bars[1].left() - bars[0].right(), 2);
    EXPECT_FALSE(five.ruleY());

    BarSparkline empty({}, tokens::teal, std::nullopt, 18);
    empty.resize(70, 20);
    ASSERT_EQ(empty.barRects().size(), 18u);
    for (const QRectF& bar : empty.barRects()) EXPECT_DOUBLE_EQ(bar.height(), 2);

    BarSparkline ruled({10, 20}, tokens::teal, 40.0, 0, 10.0);
    ruled.resize(70, 20);
    EXPECT_TRUE(ruled.barRects().empty());
    ASSERT_TRUE(ruled.ruleY());  // the rule without bars
    EXPECT_DOUBLE_EQ(*ruled.ruleY(), 20 - 0.5 - 5);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&ruled)->state().invisible);
}

}  // namespace
}  // namespace fieldsAndStepperTest
}  // namespace vantry
