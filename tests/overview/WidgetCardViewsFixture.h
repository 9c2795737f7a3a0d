#pragma once

// The card the widget view tests set their parts in, and a press on a part.
#include "overview/views/WidgetArc.h"
#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetBone.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetDeviceRing.h"
#include "overview/views/WidgetDial.h"
#include "overview/views/WidgetFoot.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetMonthGrid.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetRows.h"
#include "overview/views/WidgetScale.h"
#include "overview/views/WidgetSegments.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetStatRow.h"
#include "support/TestEnvironment.h"
#include "ui/KitClock.h"
#include "ui/KitTesting.h"
#include "ui/services/HoldInterruptions.h"
#include "ui/services/HoldToCommit.h"
#include "ui/services/IconCaches.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/MotionScope.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantry::widgetcardviewstest {

using namespace std::chrono_literals;

// Views need the application before the first widget is made.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
};
class WidgetCardTest : public AppTest {};
class WidgetPartsTest : public AppTest {};
class WidgetInstrumentsTest : public AppTest {};
class WidgetSegmentsTest : public AppTest {};
class WidgetProposalActionTest : public AppTest {};

// A card of 440 by 210 around `content`, shown.
inline std::unique_ptr<WidgetCard> cardAround(QWidget* content, WidgetCardLook look = {},
                                       BentoWidget widget = BentoWidget::bin, QSize size = {440, 210}) {
    test::ensureApp();
    auto card = std::make_unique<WidgetCard>(widget, look, content);
    card->resize(size);
    card->show();
    return card;
}

inline void press(QWidget* widget, QEvent::Type type, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace vantry::widgetcardviewstest
