#include "overview/BentoBoard.h"
#include "overview/BentoSettlement.h"

#include <gtest/gtest.h>

namespace vantry {
namespace bentoSettlementTest {
namespace {

using W = BentoWidget;

BentoCard card(W widget, bool returned = true) {
    BentoCard c;
    c.widget = widget;
    c.reading.widget = widget;
    c.reading.applicable = true;
    c.reading.scanReturned = returned;
    return c;
}

std::vector<W> widgets(const std::vector<BentoCard>& cards) {
    std::vector<W> out;
    for (const auto& c : cards) out.push_back(c.widget);
    return out;
}

TEST(BentoSettlement, FirstDrawingDecidesWhoIsAbsent) {
    const auto settled = BentoSettlement::settle({card(W::speed), card(W::battery, false), card(W::speed, false)}, {}, {});
    EXPECT_EQ(widgets(settled.onTheBoard), (std::vector{W::battery, W::speed}));  // canonical order
    EXPECT_TRUE(settled.onTheBoard[1].reading.scanReturned);                     // the first card of a widget wins
    EXPECT_EQ(settled.ledger.applicable, (std::set{W::speed}));
    EXPECT_FALSE(settled.ledger.answered.contains(W::battery));  // still waiting
    EXPECT_TRUE(settled.ledger.answered.contains(W::bin));
    EXPECT_TRUE(settled.session.decidedAbsent.contains(W::bin));
    EXPECT_FALSE(settled.session.decidedAbsent.contains(W::battery));
    EXPECT_TRUE(settled.ledger.arrivals.empty());  // nothing was answered at launch
}

TEST(BentoSettlement, TheSessionKeepsTheBoardSteady) {
    auto first = BentoSettlement::settle({card(W::battery)}, {}, {});
    // The battery card goes away: its last card stays. The Trash shows up: it stays off.
    const auto second = BentoSettlement::settle({card(W::bin)}, first.session, {});
    EXPECT_EQ(widgets(second.onTheBoard), (std::vector{W::battery}));
    EXPECT_TRUE(second.ledger.applicable.contains(W::bin));
    // A card still waiting is drawn even when decided absent.
    const auto third = BentoSettlement::settle({card(W::bin, false)}, first.session, {});
    EXPECT_EQ(widgets(third.onTheBoard), (std::vector{W::battery, W::bin}));
    // A widget whose card left before its answer ever came is absent from then on.
    const auto waiting = BentoSettlement::settle({card(W::wifi, false)}, {}, {});
    const auto gone = BentoSettlement::settle({}, waiting.session, {});
    EXPECT_TRUE(gone.session.decidedAbsent.contains(W::wifi));
    EXPECT_TRUE(gone.onTheBoard.empty());
}

// The speed card says what slows the computer now: it stands while its
// subject holds and goes when it passes, whatever the session decided.
TEST(BentoSettlement, TheSpeedCardFollowsTheMoment) {
    struct Case {
        const char* name;
        std::vector<std::vector<BentoCard>> drawings;  // one after the other in one session
        BentoWidgetRecord atLaunch;
        bool onTheBoard;  // after the last drawing
        bool arrival;
    };
    const BentoWidgetRecord calmAtLaunch{{W::speed}, {}};
    const std::vector<Case> cases{
        {"pressure comes while the page shows", {{card(W::bin)}, {card(W::bin), card(W::speed)}}, {}, true, false},
        {"pressure comes after a calm launch", {{card(W::bin)}, {card(W::speed)}}, calmAtLaunch, true, false},
        {"the shortage passes", {{card(W::speed)}, {card(W::bin)}}, {}, false, false},
        {"it comes back", {{card(W::speed)}, {}, {card(W::speed)}}, {}, true, false},
        {"still waiting for its first reading", {{card(W::speed, false)}}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BentoSettlement settled;
        for (const auto& drawing : c.drawings) settled = BentoSettlement::settle(drawing, settled.session, c.atLaunch);
        const auto board = widgets(settled.onTheBoard);
        EXPECT_EQ(std::find(board.begin(), board.end(), W::speed) != board.end(), c.onTheBoard);
        EXPECT_EQ(settled.ledger.arrivals.contains(W::speed), c.arrival);
    }
    // Only the speed card follows the moment; every other card keeps the session's rule.
    for (W widget : allCases<W>()) EXPECT_EQ(BentoSettlement::followsTheMoment(widget), widget == W::speed);
}

TEST(BentoSettlement, ArrivalsAreMeasuredAgainstLaunch) {
    const BentoWidgetRecord atLaunch{{W::bin, W::speed}, {W::speed}};
    const auto settled = BentoSettlement::settle({card(W::speed), card(W::bin), card(W::wifi)}, {}, atLaunch);
    EXPECT_EQ(settled.ledger.arrivals, (std::set{W::bin}));  // wifi was not answered at launch

    const auto present = BentoSettlement::presentWidgets({card(W::speed)}, {W::bin});
    EXPECT_EQ(present, (std::set{W::speed, W::bin}));
}

TEST(BentoBoard, PageAndTrayFollowTheArrangement) {
    OverviewArrangement arrangement;
    arrangement.widgetOrder = {W::bin, W::speed, W::battery, W::wifi, W::apps};
    arrangement.widgetsHidden = {W::battery, W::apps, W::wifi};
    arrangement.widgetArrivals = {W::wifi};
    // Wifi answers but was decided absent in this session: it is applicable, so the tray lists it.
    BentoSession session;
    session.decidedAbsent = {W::wifi};
    const auto board =
        BentoAssembly::board({card(W::speed), card(W::battery), card(W::bin), card(W::wifi)}, arrangement, session);
    EXPECT_EQ(widgets(board.cards), (std::vector{W::bin, W::speed}));
    EXPECT_EQ(board.tray, (std::vector{W::battery, W::wifi}));  // apps has no card and is not applicable
    EXPECT_EQ(board.arrivals, (std::set{W::wifi}));
    EXPECT_TRUE(board.session.decidedAbsent.contains(W::apps));
}

// The settled cards move onto the page: each keeps its reading, and a widget
// an order names twice shows the same card twice, the tray and session intact.
TEST(BentoBoard, CardsMovedOntoThePageKeepTheirReadings) {
    OverviewArrangement arrangement;
    arrangement.widgetOrder = {W::bin, W::speed, W::bin, W::battery};
    arrangement.widgetsHidden = {W::battery};
    BentoCard bin = card(W::bin);
    bin.reading.needsYou = true;
    SentenceContent said;
    said.sentence = "3 GB in the bin";
    bin.content = WidgetContent(said);
    const BentoCard speed = card(W::speed, false);
    BentoSession session;
    session.lastDrawn.emplace(W::wifi, card(W::wifi));
    const auto board = BentoAssembly::board({bin, speed, card(W::battery)}, arrangement, session);
    ASSERT_EQ(widgets(board.cards), (std::vector{W::bin, W::speed, W::bin}));
    EXPECT_EQ(board.cards[0], bin);
    EXPECT_EQ(board.cards[1], speed);
    EXPECT_EQ(board.cards[2], bin);
    EXPECT_EQ(board.tray, (std::vector{W::battery}));
    EXPECT_EQ(board.session.lastDrawn.at(W::bin), bin);
    EXPECT_EQ(board.session.lastDrawn.at(W::wifi), card(W::wifi));  // no card now: the last drawing stays
    EXPECT_FALSE(board.session.lastDrawn.contains(W::speed));        // still waiting: nothing drawn yet
}

TEST(BentoBoard, ReorderMovesBeforeOrAfter) {
    const std::vector<W> order{W::battery, W::apps, W::downloads};
    EXPECT_EQ(movedOrder(order, W::downloads, false, W::battery), (std::vector{W::downloads, W::battery, W::apps}));
    EXPECT_EQ(movedOrder(order, W::downloads, true, W::apps), order);
    EXPECT_EQ(movedOrder(order, W::downloads, false, W::bin), order);
}

}  // namespace
}  // namespace bentoSettlementTest
}  // namespace vantry
