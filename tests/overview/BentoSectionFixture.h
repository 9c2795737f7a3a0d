#pragma once

// The bento board on screen over a model of its own, its cards and tray
// reached by the widget they show.
#include "gallery/OverviewBoardGallery.h"
#include "model/AppDefaults.h"
#include "overview/BentoArranging.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoResizeGrip.h"
#include "overview/views/BentoRoundButton.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoSection.h"
#include "overview/views/BentoTrayChip.h"
#include "overview/views/BentoWidgetBack.h"
#include "overview/views/BentoWidgetView.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"
#include "overview/views/WidgetUnavailable.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KeyboardFocus.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace vantry::bentosectiontest {

using W = BentoWidget;

class BentoSectionTest : public ::testing::Test {
protected:
    BentoSectionTest() {
        test::ensureApp();
        AppDefaults::store().removeAll();
        // The board as a pointer user meets it: a key an earlier test pressed
        // leaves the focus ring showing, and its paints are not the board's.
        KeyboardFocus::setFocusVisible(false);
        UErrorCode status = U_ZERO_ERROR;
        calendar.reset(icu::Calendar::createInstance(status));
        now = std::chrono::system_clock::now();
        boardSlots = BentoAssembly::widgetSlots(OverviewBoardGallery::sampleInputs(now), now, *calendar, {});
        madeCards = BentoAssembly::cards(boardSlots, std::nullopt);
        // The refresh the page runs: the board follows the arrangement.
        QObject::connect(&cards, &OverviewCardsState::arrangementChanged, &board, [this] { rebuild(); });
        rebuild();
        section = std::make_unique<BentoSection>(
            cards, board,
            BentoSectionActions{.open = [this](W widget) { opened.push_back(widget); },
                                .cardAction = [this](const BentoCard& card) { acted.push_back(card.widget); },
                                .openPage = [this](DesktopSection page) { pages.push_back(page); }});
        KitEnvironment::setOverrides(section.get(), {.reduceMotion = true});
        section->setLane(1300);
        section->resize(1300, section->heightForWidth(1300));
        section->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(section.get()));
    }
    ~BentoSectionTest() override {
        section.reset();
        AppDefaults::store().removeAll();
    }

    void rebuild() {
        BentoBoard made = BentoAssembly::board(madeCards, cards.arrangement(), {});
        board.setBoard(boardSlots, std::move(made));
    }
    void settle() {
        section->resize(1300, section->heightForWidth(1300));
        QApplication::processEvents();
    }

    // Mouse events straight to a widget, at points in its own coordinates.
    static void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // A drag from `from` on `widget` to a point of the section.
    void drag(QWidget* widget, QPointF from, QPointF to, bool release = true) {
        send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(widget, QEvent::MouseMove, from + QPointF(2, 2), Qt::LeftButton);
        const QPointF target = widget->mapFrom(section.get(), to.toPoint());
        send(widget, QEvent::MouseMove, target, Qt::LeftButton);
        if (release) send(widget, QEvent::MouseButtonRelease, target, Qt::NoButton);
    }
    QPointF centreOf(W widget) const {
        BentoCardCell* cell = section->cell(widget);
        return QPointF(cell->mapTo(section.get(), cell->rect().center()));
    }

    std::unique_ptr<icu::Calendar> calendar;
    Date now;
    std::vector<BentoSlot> boardSlots;
    std::vector<BentoCard> madeCards;
    OverviewCardsState cards;
    OverviewBoardState board;
    std::unique_ptr<BentoSection> section;
    std::vector<W> opened;
    std::vector<W> acted;
    std::vector<DesktopSection> pages;
};

}  // namespace vantry::bentosectiontest
