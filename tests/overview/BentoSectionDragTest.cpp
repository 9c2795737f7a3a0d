#include "BentoSectionFixture.h"

#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoResizeGrip.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoSection.h"
#include "overview/views/BentoTrayChip.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantry {
namespace bentoSectionDragTest {
namespace {

using namespace bentosectiontest;

TEST_F(BentoSectionTest, ADragPastFourPointsLiftsReordersLiveAndDropsOnce) {
    section->setEditing(true);
    settle();
    const W first = section->shown()[0];
    const W third = section->shown()[2];
    BentoCardCell* cell = section->cell(first);
    const QPointF start = cell->rect().center();
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(2, 2), Qt::LeftButton);
    EXPECT_FALSE(section->carry().lifted) << "a drag under 4 points lifts nothing";
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    ASSERT_EQ(section->carry().lifted, first);
    EXPECT_TRUE(section->ghost()->isVisible());
    EXPECT_TRUE(section->liftedCard()->isVisible());
    // Reaching the third card moves the carried one past it, at once.
    send(cell, QEvent::MouseMove, cell->mapFrom(section.get(), centreOf(third).toPoint()), Qt::LeftButton);
    const auto order = cards.arrangement().widgetOrder;
    EXPECT_LT(std::find(order.begin(), order.end(), third), std::find(order.begin(), order.end(), first));
    send(cell, QEvent::MouseButtonRelease, QPointF(0, 0), Qt::NoButton);
    EXPECT_FALSE(section->carry().lifted);
    EXPECT_FALSE(section->ghost()->isVisible());
    // A page that goes away after the drop drops nothing a second time.
    const auto settled = cards.arrangement();
    section->hide();
    EXPECT_EQ(cards.arrangement(), settled);
}

TEST_F(BentoSectionTest, CardsGlideToTheirNewPlacesAndADroppedCardLandsBeforeTheCarryEnds) {
    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    const W first = section->shown()[0];
    const W second = section->shown()[1];
    const QRect before = section->cell(second)->geometry();
    const QRect firstPlace = section->cell(first)->geometry();
    // Idle, the board settles with the settling spring.
    section->move(first, true, section->shown());
    settle();
    BentoGridLayout* grid = section->gridLayout();
    ASSERT_TRUE(grid->gliding());
    EXPECT_EQ(grid->glide(), BentoSection::kSettleSpring);
    EXPECT_EQ(section->cell(second)->geometry(), before) << "the glide starts where the card stood";
    grid->glideAnimation().setCurrentTime(grid->glideAnimation().duration());
    EXPECT_EQ(section->cell(second)->geometry().topLeft(), firstPlace.topLeft());

    // A drop glides the carried card onto its place; the carry ends when it lands.
    section->setEditing(true);
    settle();
    const W carried = section->shown()[0];
    BentoCardCell* cell = section->cell(carried);
    const QPointF start = cell->rect().center();
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    ASSERT_EQ(section->carry().lifted, carried);
    EXPECT_EQ(grid->glide(), BentoSection::kCarrySpring) << "while carrying the board moves quicker";
    const QPointF away = start + QPointF(0, 8);
    send(cell, QEvent::MouseMove, away, Qt::LeftButton);
    send(cell, QEvent::MouseButtonRelease, away, Qt::NoButton);
    ASSERT_EQ(section->carry().lifted, carried) << "still landing";
    EXPECT_TRUE(section->liftedCard()->isVisible());
    EXPECT_TRUE(section->ghost()->isVisible());
    KitAnimation& landing = section->landing();
    landing.setCurrentTime(landing.duration() - 1);
    const QPoint home = cell->mapTo(section.get(), QPoint(0, 0));
    const QPoint landed = section->liftedCard()->geometry().center();
    EXPECT_NEAR(landed.x(), home.x() + cell->width() / 2, 2);
    EXPECT_NEAR(landed.y(), home.y() + cell->height() / 2, 2);
    // A second release while it lands changes nothing; the end ends the carry.
    section->dropCarry(carried);
    landing.setCurrentTime(landing.duration());
    EXPECT_FALSE(section->carry().lifted);
    EXPECT_FALSE(section->liftedCard()->isVisible());

    // Over the tray the carried card fades to 55 % with the carrying spring.
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    send(cell, QEvent::MouseMove, cell->mapFrom(section.get(), section->trayArea()->geometry().center()), Qt::LeftButton);
    ASSERT_TRUE(section->carry().overTray);
    EXPECT_GT(section->liftedOpacity(), 0.9) << "the fade starts from full";
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(section->liftedOpacity() - 0.55) < 0.01; }, 3000));
    send(cell, QEvent::MouseMove, start, Qt::LeftButton);
    EXPECT_FALSE(section->carry().overTray);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(section->liftedOpacity() - 1) < 0.01; }, 3000));
    send(cell, QEvent::MouseButtonRelease, start, Qt::NoButton);
    section->landing().setCurrentTime(section->landing().duration());
    ASSERT_FALSE(section->carry().lifted);

    // A page hidden while a card lands ends the carry once, writing nothing.
    send(cell, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send(cell, QEvent::MouseMove, start + QPointF(6, 0), Qt::LeftButton);
    send(cell, QEvent::MouseButtonRelease, start + QPointF(6, 0), Qt::NoButton);
    ASSERT_EQ(section->carry().lifted, carried);
    const auto settled = cards.arrangement();
    section->hide();
    EXPECT_FALSE(section->carry().lifted);
    EXPECT_FALSE(section->landing().state() == QAbstractAnimation::Running);
    EXPECT_EQ(cards.arrangement(), settled);
}

TEST_F(BentoSectionTest, ACardDroppedOnTheTrayGoesOffAndAChipCarriedOntoACardComesBack) {
    section->setEditing(true);
    settle();
    const W first = section->shown()[0];
    const W last = section->shown().back();
    const QPointF tray = QRectF(section->trayArea()->geometry()).center();
    drag(section->cell(first), section->cell(first)->rect().center(), tray);
    settle();
    EXPECT_TRUE(cards.arrangement().widgetsHidden.contains(first));
    ASSERT_NE(section->chip(first), nullptr);

    // A chip dropped before it reached any card stays in the tray.
    BentoTrayChip* chip = section->chip(first);
    drag(chip, chip->rect().center(), QPointF(section->grid()->geometry().topLeft()) + QPointF(5, -5));
    settle();
    EXPECT_TRUE(cards.arrangement().widgetsHidden.contains(first));

    chip = section->chip(first);
    drag(chip, chip->rect().center(), centreOf(last));
    settle();
    EXPECT_FALSE(cards.arrangement().widgetsHidden.contains(first));
    const auto order = cards.arrangement().widgetOrder;
    const auto at = std::find(order.begin(), order.end(), first);
    // Placed next to the card it reached.
    EXPECT_TRUE((at != order.begin() && *(at - 1) == last) || (at + 1 != order.end() && *(at + 1) == last));
}

TEST_F(BentoSectionTest, TheGripStepsTheSizeBy56WithHysteresis) {
    section->setEditing(true);
    settle();
    BentoCardCell* cell = section->cell(W::awake);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small);
    BentoResizeGrip* grip = cell->grip();
    ASSERT_TRUE(grip->isVisible());
    // Press on the band (its middle lies on the corner's arc).
    const QPointF onBand = QRectF(grip->rect()).center() + QPointF(30 * std::cos(0.7), 30 * std::sin(0.7));
    send(grip, QEvent::MouseButtonPress, onBand, Qt::LeftButton);
    send(grip, QEvent::MouseMove, onBand + QPointF(3, 0), Qt::LeftButton);
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small) << "under 4 points nothing is reported";
    // 138 across: 69 of travel, still small; 140: 70, one step.
    send(grip, QEvent::MouseMove, onBand + QPointF(138, 0), Qt::LeftButton);
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small);
    send(grip, QEvent::MouseMove, onBand + QPointF(140, 0), Qt::LeftButton);
    EXPECT_EQ(section->sizeOf(W::awake), steppedSize(W::awake, WidgetSize::small, 1));
    send(grip, QEvent::MouseButtonRelease, onBand + QPointF(140, 0), Qt::NoButton);
    EXPECT_EQ(cards.arrangement().widgetSize.at(W::awake), steppedSize(W::awake, WidgetSize::small, 1));
    // The accessibility decrement steps back.
    section->cell(W::awake)->grip()->doAccessibleAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(section->sizeOf(W::awake), WidgetSize::small);
}

}  // namespace
}  // namespace bentoSectionDragTest
}  // namespace vantry
