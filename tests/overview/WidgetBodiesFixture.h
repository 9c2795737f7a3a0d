/*
 * Sets a widget body in a shown card of a chosen size so that a test can measure the result. A
 * test fills a content struct, builds a body, hands it to `inCard`, then asks `placed` or
 * `placedWidget` for rectangles and `spokenName` or `spokenValue` for what assistive technology
 * gets. Card sizes derive from `kCell`, so tests can write the positions they expect with the same
 * constants.
 */
#pragma once

// The cards the widget body tests set their bodies in, and where what a
// body holds stands and what it reads aloud.
#include "overview/views/AlmanacBody.h"
#include "overview/views/DialBody.h"
#include "overview/views/LedgerBody.h"
#include "overview/views/ListBody.h"
#include "overview/views/PortraitBody.h"
#include "overview/views/ProposalBody.h"
#include "overview/views/RankingBody.h"
#include "overview/views/ReceiptBody.h"
#include "overview/views/RosterBody.h"
#include "overview/views/SentenceBody.h"
#include "overview/views/SplitBody.h"
#include "overview/views/StatBlockBody.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetArc.h"
#include "overview/views/WidgetArtwork.h"
#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetDeviceRing.h"
#include "overview/views/WidgetDial.h"
#include "overview/views/WidgetFoot.h"
#include "overview/views/WidgetGlyphTile.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetMonthGrid.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetRows.h"
#include "overview/views/WidgetScale.h"
#include "overview/views/WidgetSegments.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetStatRow.h"
#include "overview/views/WidgetText.h"
#include "overview/views/WidgetTrace.h"
#include "support/TestEnvironment.h"
#include "ui/KitTesting.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ModeStrip.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace vantry {

class WidgetBodiesTest : public ::testing::Test {
protected:
    // Qt aborts when a QWidget is built before a QApplication exists, so this has to come ahead of
    // the bodies and cards a test makes.
    void SetUp() override { test::ensureApp(); }
};

// The board's cell on a lane of 1300, and two of them with the gap.
constexpr int kCell = 244;
constexpr int kDouble = 2 * kCell + 20;

// A span of n cells covers n cells and the n - 1 gaps between them: one cell gives 244, two give
// 244 * 2 + 20 = 508, the same as `kDouble`.
inline QSize cardSize(WidgetSize size) {
    const BentoSpan cells = span(size);
    auto measure = [](int n) { return kCell * n + 20 * (n - 1); };
    return {measure(cells.columns), measure(cells.rows)};
}

// A shown card of `size` around `body`.
inline std::unique_ptr<WidgetCard> inCard(QWidget* body, WidgetSize size, WidgetGround ground = WidgetGround::paper,
                                   WidgetTone tone = WidgetTone::standard, BentoWidget widget = BentoWidget::speed) {
    // The look's span and the resize below come from the same `size`; if they differed, the card
    // would be laid out for one span and measured at another.
    auto card = std::make_unique<WidgetCard>(widget, WidgetCardLook{ground, tone, WidgetState::resting, span(size)},
                                             body);
    card->resize(cardSize(size));
    card->show();
    return card;
}

// A part's `box()` is in its own coordinates. Moving it by `pos()` gives the parent's, so the
// boxes of sibling parts can be compared directly.
inline QRectF placed(const WidgetPart* part) {
    return part->box().translated(part->pos());
}

// For a plain widget the geometry becomes a QRectF, whose `right()` is x + width, without the
// one-pixel shortfall of `QRect::right()`.
inline QRectF placedWidget(const QWidget* widget) {
    if (auto* part = qobject_cast<const WidgetPart*>(widget)) return placed(part);
    return QRectF(widget->geometry());
}

// Qt keeps the interface in its own cache, so it is not deleted here. It is used unchecked: the
// widget must have one.
inline QString spokenValue(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Value);
}

inline QString spokenName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

inline const std::vector<WidgetSize> kEverySize{WidgetSize::small, WidgetSize::wide, WidgetSize::tall, WidgetSize::large};

// A stat block of the temperature card, and the ledger of a disk.
inline StatBlockContent temperature() {
    StatBlockContent content;
    content.title = "Temperature";
    content.hero = "52";
    content.heroUnit = "°C";
    return content;
}

// The shares add up to the whole: 80 of 500 GB is 0.16, 120 is 0.24, and 0.6 remains. The order
// matters too, as the pointing test takes "files" by its index, 1.
inline LedgerContent disk() {
    LedgerContent content;
    content.artwork = WidgetArtworkRef::volume("/");
    content.title = "Internal drive";
    content.value = "212";
    content.unit = "GB";
    content.whole = "of 500 GB";
    content.parts = {{"apps", "Apps", "80 GB", 0.16, WidgetTone::violet},
                     {"files", "Files", "120 GB", 0.24, WidgetTone::teal}};
    content.remainder = 0.6;
    content.foot = LedgerContent::Foot{std::nullopt, WidgetTone::teal, "Could be freed", std::string("4 GB")};
    return content;
}

}  // namespace vantry
