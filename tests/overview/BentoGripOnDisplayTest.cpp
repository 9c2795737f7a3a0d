// The resize grip on a real X display: one drag of 260 pixels, moved a step
// at a time as a pointer moves, through the window's own event routing
// (what the press picks, who holds the drag while the card grows under it).
#include "gallery/OverviewBoardGallery.h"
#include "model/AppDefaults.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoResizeGrip.h"
#include "overview/views/BentoSection.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace bentoGripOnDisplayTest {
namespace {

using W = BentoWidget;

TEST(BentoGripOnDisplay, OneDragOf260PixelsStepsTheCardsSize) {
    test::runOnRealDisplay("BentoGripOnDisplay.DISABLED_OneDragOf260PixelsStepsTheCardsSize");
}

TEST(BentoGripOnDisplay, DISABLED_OneDragOf260PixelsStepsTheCardsSize) {
    test::ensureApp();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::failOnPaintWarnings();
    AppDefaults::store().removeAll();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    const Date now = std::chrono::system_clock::now();
    const auto boardSlots = BentoAssembly::widgetSlots(OverviewBoardGallery::sampleInputs(now), now, *calendar, {});
    const auto made = BentoAssembly::cards(boardSlots, std::nullopt);
    OverviewCardsState cards;
    OverviewBoardState board;
    const auto rebuild = [&] { board.setBoard(boardSlots, BentoAssembly::board(made, cards.arrangement(), {})); };
    QObject::connect(&cards, &OverviewCardsState::arrangementChanged, &board, rebuild);
    rebuild();
    BentoSection section(cards, board, {});
    KitEnvironment::setOverrides(&section, {.reduceMotion = true});
    section.setLane(1200);
    section.resize(1200, section.heightForWidth(1200));
    section.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&section));
    // The board grows as the card does; the window follows, as the page's scroll area would.
    QObject::connect(&section, &BentoSection::heightChanged, &section,
                     [&section] { section.resize(1200, section.heightForWidth(1200)); });
    section.setEditing(true);
    QTest::qWait(300);

    BentoCardCell* cell = section.cell(W::awake);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(section.sizeOf(W::awake), WidgetSize::small);
    const QSize smallCard = cell->size();
    BentoResizeGrip* grip = cell->grip();
    ASSERT_TRUE(grip->isVisible());
    // On the band, where its middle lies on the card's corner.
    const QPoint onBand = (QRectF(grip->rect()).center() + QPointF(30 * std::cos(0.7), 30 * std::sin(0.7))).toPoint();
    QWindow* window = section.windowHandle();
    const QPoint start = grip->mapTo(&section, onBand);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // 260 pixels to the right, ten at a time: 130 of travel, two steps of 56.
    for (int x = 10; x <= 260; x += 10) {
        QTest::mouseMove(window, start + QPoint(x, 0), 8);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(260, 0));
    QTest::qWait(300);
    EXPECT_EQ(section.sizeOf(W::awake), steppedSize(W::awake, WidgetSize::small, 2));
    ASSERT_TRUE(cards.arrangement().widgetSize.contains(W::awake));
    EXPECT_EQ(cards.arrangement().widgetSize.at(W::awake), steppedSize(W::awake, WidgetSize::small, 2));
    // The card on the board has grown to it.
    BentoCardCell* grown = section.cell(W::awake);
    ASSERT_NE(grown, nullptr);
    EXPECT_GT(grown->width() * grown->height(), smallCard.width() * smallCard.height());
    AppDefaults::store().removeAll();
}

}  // namespace
}  // namespace bentoGripOnDisplayTest
}  // namespace vantry
