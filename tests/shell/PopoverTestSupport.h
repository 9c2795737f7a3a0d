#pragma once

// Digest tasks and board cards as the popover tests hand them in.
#include "FakeShellServices.h"

#include "app/services/FreeFlowController.h"
#include "app/services/VantryModel.h"
#include "devices/services/DevicesState.h"
#include "docket/services/DocketState.h"
#include "docket/views/DocketCard.h"
#include "docket/views/DocketDecisions.h"
#include "model/AppDefaults.h"
#include "model/SettingsPersistence.h"
#include "model/services/QuickToolsState.h"
#include "support/RecordingQuickTools.h"
#include "monitoring/FakeSchedulerTimers.h"
#include "monitoring/services/FreeingState.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/views/FreedView.h"
#include "overview/views/FreeingView.h"
#include "overview/views/HealthBreakdownView.h"
#include "app/views/PopoverBoardCards.h"
#include "app/views/PopoverBoardView.h"
#include "app/views/PopoverContentView.h"
#include "app/views/PopoverDocketBand.h"
#include "app/views/PopoverRail.h"
#include "app/views/PopoverTopBar.h"
#include "app/views/PopoverWidgetCard.h"
#include "support/TestEnvironment.h"
#include "ui/KitClock.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry::popovertest {

using W = BentoWidget;

inline DocketTask task(DocketTaskKind kind, const std::string& id) {
    DocketTask made;
    made.kind = kind;
    made.id = id;
    made.muteKey = "mute:" + id;
    made.muteLabel = "Stop suggesting this";
    made.lede = made.row = "Something about " + id;
    made.verb = "Review";
    return made;
}

// A digest every reading behind it has answered.
inline Docket looked(std::vector<DocketTask> tasks) {
    Docket docket;
    docket.looked = true;
    docket.complete = true;
    docket.tasks = std::move(tasks);
    return docket;
}

inline BentoCard card(W widget) {
    BentoCard made;
    made.widget = widget;
    made.reading = {widget, true, true};
    made.content = SplitContent{"42", std::string("%"), "in use", {}, 0.42, "memorychip"};
    return made;
}

// The pointer coming onto or leaving a widget, as the window system reports it.
inline void hover(QWidget& widget, bool inside) {
    if (inside) {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), widget.mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

}  // namespace vantry::popovertest
