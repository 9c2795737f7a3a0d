#include "BentoSectionFixture.h"

#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoTrayChip.h"
#include "ui/views/KitEnvironment.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace bentoSectionTest {
namespace {

using namespace bentosectiontest;

// MARK: - The board

TEST_F(BentoSectionTest, AClickReturnOrSpaceOpensTheCardAndTabReachesTheNext) {
    ASSERT_GE(section->shown().size(), 10u);
    const W first = section->shown()[0];
    const W second = section->shown()[1];
    BentoCardCell* cell = section->cell(first);
    ASSERT_NE(cell, nullptr);
    // A press shrinks the front to 98.5 % unless Reduce Motion is on.
    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    send(cell, QEvent::MouseButtonPress, cell->rect().center(), Qt::LeftButton);
    EXPECT_TRUE(cell->pressed());
    EXPECT_LT(cell->front()->width(), cell->width());
    send(cell, QEvent::MouseButtonRelease, cell->rect().center(), Qt::NoButton);
    EXPECT_FALSE(cell->pressed());
    EXPECT_EQ(cell->front()->geometry(), cell->rect());
    EXPECT_EQ(opened, std::vector<W>{first});
    // A press that moves off the card before it ends opens nothing.
    send(cell, QEvent::MouseButtonPress, cell->rect().center(), Qt::LeftButton);
    send(cell, QEvent::MouseButtonRelease, QPointF(-30, -30), Qt::NoButton);
    EXPECT_FALSE(cell->pressed());
    EXPECT_EQ(opened.size(), 1u);

    section->activateWindow();
    cell->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->hasFocus(); }, 5000));
    QTest::keyClick(cell, Qt::Key_Return);
    QTest::keyClick(cell, Qt::Key_Space);
    EXPECT_EQ(opened, (std::vector<W>{first, first, first}));
    QTest::keyClick(cell, Qt::Key_Tab);
    EXPECT_TRUE(section->cell(second)->hasFocus());
    EXPECT_EQ(cell->accessibleActionNames().size(), 4);
}

TEST_F(BentoSectionTest, ArrangingTakesCardsOffAndTheTrayPutsThemBack) {
    const W first = section->shown()[0];
    BentoCardCell* cell = section->cell(first);
    EXPECT_FALSE(section->trayArea()->isVisible());
    EXPECT_FALSE(cell->removeButton()->isVisible());
    section->arrangeButton()->click();
    ASSERT_TRUE(cards.editing());
    settle();
    EXPECT_TRUE(section->trayArea()->isVisible());
    EXPECT_TRUE(cell->removeButton()->isVisible());
    EXPECT_EQ(cell->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(section->arrangeButton()->accessibleName(), QStringLiteral("Done arranging"));
    // No card is put away yet.
    EXPECT_TRUE(section->trayEmptyText()->isVisible());
    EXPECT_FALSE(section->resetLink()->isVisible());

    // A click while arranging neither opens nor shrinks the card.
    send(cell, QEvent::MouseButtonPress, cell->rect().center(), Qt::LeftButton);
    EXPECT_FALSE(cell->pressed());
    send(cell, QEvent::MouseButtonRelease, cell->rect().center(), Qt::NoButton);
    EXPECT_TRUE(opened.empty());

    cell->removeButton()->click();
    settle();
    EXPECT_TRUE(cards.arrangement().widgetsHidden.contains(first));
    EXPECT_EQ(section->cell(first), nullptr);
    ASSERT_NE(section->chip(first), nullptr);
    EXPECT_TRUE(section->resetLink()->isVisible());
    EXPECT_FALSE(section->trayEmptyText()->isVisible());

    BentoTrayChip* chip = section->chip(first);
    send(chip, QEvent::MouseButtonPress, chip->rect().center(), Qt::LeftButton);
    send(chip, QEvent::MouseButtonRelease, chip->rect().center(), Qt::NoButton);
    settle();
    EXPECT_FALSE(cards.arrangement().widgetsHidden.contains(first));
    EXPECT_NE(section->cell(first), nullptr);
    EXPECT_EQ(section->shown()[0], first);

    // Leaving arranging mode hides the tray.
    section->arrangeButton()->click();
    settle();
    EXPECT_FALSE(section->trayArea()->isVisible());
}

TEST_F(BentoSectionTest, TheMenusMovesFollowTheCardsOnTheBoard) {
    const std::vector<W> shown = section->shown();
    const W first = shown[0];
    std::unique_ptr<QMenu> menu(section->makeMenu(first, false, nullptr));
    auto action = [](QMenu* m, const QString& text) -> QAction* {
        for (QAction* a : m->actions()) {
            if (a->text() == text) return a;
        }
        return nullptr;
    };
    ASSERT_NE(action(menu.get(), "Move Left"), nullptr);
    EXPECT_FALSE(action(menu.get(), "Move Left")->isEnabled());
    EXPECT_TRUE(action(menu.get(), "Move Right")->isEnabled());
    EXPECT_NE(action(menu.get(), "Edit Widget…"), nullptr);
    action(menu.get(), "Move Right")->trigger();
    settle();
    EXPECT_EQ(section->shown()[1], first);

    // The space card opens its page; thisMac has no page.
    std::unique_ptr<QMenu> space(section->makeMenu(W::space, false, nullptr));
    ASSERT_NE(action(space.get(), "Open Space"), nullptr) << space->actions().front()->text().toStdString();
    action(space.get(), "Open Space")->trigger();
    EXPECT_EQ(pages, std::vector<DesktopSection>{DesktopSection::disk});
    std::unique_ptr<QMenu> machine(section->makeMenu(W::thisMac, false, nullptr));
    EXPECT_EQ(machine->actions().front()->text(), QStringLiteral("Size"));

    // In the tray only the open entry and "Add to Overview" are enabled.
    section->setOnPage(W::space, false);
    std::unique_ptr<QMenu> tray(section->makeMenu(W::space, true, nullptr));
    EXPECT_EQ(action(tray.get(), "Edit Widget…"), nullptr);
    EXPECT_FALSE(action(tray.get(), "Move Left")->isEnabled());
    EXPECT_FALSE(action(tray.get(), "Move Right")->isEnabled());
    EXPECT_FALSE(action(tray.get(), "Size")->isEnabled());
    action(tray.get(), "Add to Overview")->trigger();
    EXPECT_FALSE(cards.arrangement().widgetsHidden.contains(W::space));
}

TEST_F(BentoSectionTest, ArrangingFadesItsChromeInWithItsSpringAndLeavesAtOnce) {
    const auto opacity = [](QWidget* widget) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    BentoCardCell* cell = section->cell(section->shown()[0]);
    section->setEditing(true);
    settle();
    EXPECT_EQ(opacity(cell->removeButton()), 1.0) << "under Reduce Motion the chrome is there at once";
    section->setEditing(false);
    settle();

    KitEnvironment::setOverrides(section.get(), {.reduceMotion = false});
    section->setEditing(true);
    settle();
    EXPECT_TRUE(cell->removeButton()->isVisible());
    EXPECT_LT(opacity(cell->removeButton()), 0.5) << "it fades in";
    EXPECT_LT(opacity(section->trayArea()), 0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opacity(cell->removeButton()) >= 1.0; }, 3000));
    EXPECT_EQ(opacity(section->trayArea()), 1.0);
    section->setEditing(false);
    settle();
    EXPECT_FALSE(cell->removeButton()->isVisible());
    EXPECT_FALSE(section->trayArea()->isVisible());
}

TEST_F(BentoSectionTest, TheResetLinkShowsOnlyOnceTheBoardIsChanged) {
    section->setEditing(true);
    settle();
    EXPECT_FALSE(section->resetLink()->isVisible());
    // Arrivals alone do not bring it.
    OverviewArrangement arrived = cards.arrangement();
    arrived.widgetArrivals = {W::devices};
    cards.setArrangement(arrived);
    settle();
    EXPECT_FALSE(section->resetLink()->isVisible());
    section->setSize(W::bin, WidgetSize::wide);
    settle();
    EXPECT_TRUE(section->resetLink()->isVisible());
    section->resetBoard();
    settle();
    EXPECT_FALSE(section->resetLink()->isVisible());
    EXPECT_TRUE(cards.arrangement().widgetSize.empty());
}

// Every paint the board's widgets receive, with the part of the board each covers.

}  // namespace
}  // namespace bentoSectionTest
}  // namespace vantry
