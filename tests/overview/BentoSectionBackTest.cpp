#include "BentoSectionFixture.h"

#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoWidgetBack.h"
#include "ui/views/KitEnvironment.h"

#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace bentoSectionBackTest {
namespace {

using namespace bentosectiontest;

TEST_F(BentoSectionTest, TheBackCoversItsCardAndEscapeOrLeavingArrangingTurnsItBack) {
    section->setEditing(true);
    settle();
    BentoCardCell* cell = section->cell(W::space);
    cell->editButton()->click();
    settle();
    ASSERT_NE(section->back(), nullptr);
    EXPECT_EQ(section->back()->geometry(), cell->geometry());
    EXPECT_TRUE(cell->flipped());
    // Turning another card turns the first back.
    section->cell(W::battery)->editButton()->click();
    settle();
    ASSERT_NE(section->back(), nullptr);
    EXPECT_EQ(section->back()->widget(), W::battery);
    EXPECT_FALSE(section->cell(W::space)->flipped());

    BentoWidgetBack* back = section->back();
    section->activateWindow();
    // Done has the focus first; Tab moves to Paper, Shift-Tab back and round to the last size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return back->focused().has_value(); }, 5000));
    EXPECT_EQ(back->focused(), (BentoWidgetBack::Control{BentoWidgetBack::ControlKind::done, 0}));
    QTest::keyClick(back, Qt::Key_Tab);
    EXPECT_EQ(back->focused(), (BentoWidgetBack::Control{BentoWidgetBack::ControlKind::ground, 0}));
    QTest::keyClick(back, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(back, Qt::Key_Tab, Qt::ShiftModifier);
    const int last = static_cast<int>(sizes(W::battery).size()) - 1;
    EXPECT_EQ(back->focused(), (BentoWidgetBack::Control{BentoWidgetBack::ControlKind::size, last}));
    back->button({BentoWidgetBack::ControlKind::ground, 1})->click();
    EXPECT_EQ(cards.arrangement().widgetGround.at(W::battery), WidgetGround::ink);
    back->button({BentoWidgetBack::ControlKind::ground, 0})->click();
    settle();
    // Customised now: Reset shows and clears it.
    ASSERT_NE(section->back()->button({BentoWidgetBack::ControlKind::reset, 0}), nullptr);
    section->back()->button({BentoWidgetBack::ControlKind::reset, 0})->click();
    settle();
    EXPECT_FALSE(cards.arrangement().widgetGround.contains(W::battery));

    QTest::keyClick(section->back(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(section->back(), nullptr);
    EXPECT_FALSE(section->flipped());

    section->cell(W::battery)->editButton()->click();
    settle();
    ASSERT_NE(section->back(), nullptr);
    section->setEditing(false);
    settle();
    EXPECT_EQ(section->back(), nullptr);
}

TEST_F(BentoSectionTest, ABackTurnsInWithItsSpringAndAtOnceUnderReduceMotion) {
    section->setEditing(true);
    settle();
    const auto opacity = [](QWidget* widget) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    section->toggleFlip(W::space);
    ASSERT_NE(section->back(), nullptr);
    EXPECT_EQ(opacity(section->back()), 1.0) << "under Reduce Motion the back is there at once";
    section->toggleFlip(W::space);
    ASSERT_EQ(section->back(), nullptr);

    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    section->toggleFlip(W::space);
    ASSERT_NE(section->back(), nullptr);
    BentoWidgetBack* back = section->back();
    EXPECT_LT(opacity(back), 0.1) << "it turns in from nothing";
    EXPECT_TRUE(QTest::qWaitFor([&] { return opacity(back) >= 1.0; }, 3000));
}

}  // namespace
}  // namespace bentoSectionBackTest
}  // namespace vantry
