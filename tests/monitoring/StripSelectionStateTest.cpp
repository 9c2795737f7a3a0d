/*
 * Tests the state behind the app strip's selection: the selected ids, the order frozen while the
 * user is busy, the tile frames and the marquee. Gestures enter through toggle, tilePressed and
 * the drag calls, each bringing the order shown at that moment. The first gesture freezes that
 * order so tiles do not move under the pointer, and the freeze ends when nothing holds it any
 * more. Signal spies check that writing an equal value stays silent.
 */
#include "running/services/StripSelectionState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace stripSelectionStateTest {
namespace {

// Only the bundle path is set, since it is the id by which selection, frames and order refer to a
// tile.
AppTile tile(std::string id) {
    AppTile t;
    t.app.bundlePath = std::move(id);
    return t;
}

std::vector<std::string> ids(const std::vector<AppTile>& tiles) {
    std::vector<std::string> out;
    for (const auto& t : tiles) out.push_back(t.app.bundlePath);
    return out;
}

class StripSelection : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }
    StripSelectionState strip;
};

TEST_F(StripSelection, OrderedFollowsThePinnedOrderStably) {
    const std::vector<AppTile> tiles{tile("A"), tile("B"), tile("C"), tile("D")};
    EXPECT_EQ(ids(strip.ordered(tiles)), (std::vector<std::string>{"A", "B", "C", "D"}));
    const struct {
        std::vector<std::string> pinned;
        std::vector<std::string> expected;
    } cases[] = {
        {{"C", "A"}, {"C", "A", "B", "D"}},
        {{"X", "D"}, {"D", "A", "B", "C"}},
        {{"B", "C", "B"}, {"B", "C", "A", "D"}},
    };
    // Pinned ids come first and the rest keep their given order. An id with no tile, such as X, is
    // skipped, and the second B adds no second tile. Each setPinned replaces the pin of the row
    // before.
    for (const auto& c : cases) {
        strip.setPinned(c.pinned);
        EXPECT_EQ(ids(strip.ordered(tiles)), c.expected);
    }
}

TEST_F(StripSelection, ToggleFreezesTheOrderUntilNothingIsSelected) {
    QSignalSpy selection(&strip, &StripSelectionState::selectionChanged);
    strip.toggle("A", {"B", "A"});
    EXPECT_EQ(strip.pinned(), (std::vector<std::string>{"B", "A"}));
    strip.toggle("B", {"A", "B"});  // pin kept from the first gesture
    EXPECT_EQ(strip.pinned(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{"A", "B"}));
    // The order passed here is empty because a pin already exists and the argument is not needed.
    strip.toggle("A", {});
    strip.toggle("B", {});
    EXPECT_TRUE(strip.selection().ids.empty());
    EXPECT_TRUE(strip.pinned().empty());
    // Each of the four toggles changed the selection, so each notified once.
    EXPECT_EQ(selection.count(), 4);

    // Clearing an empty selection notifies nothing but releases a leftover pin.
    strip.setPinned({"Z"});
    selection.clear();
    strip.clear();
    EXPECT_EQ(selection.count(), 0);
    EXPECT_TRUE(strip.pinned().empty());
}

TEST_F(StripSelection, MarqueeReplacesTheSelectionWithTheShownTilesItMeets) {
    strip.setOrder({"A", "B", "C"});
    // A covers x from 0 to 164 and B from 180 to 344. Gone lies over both but is missing from the
    // order, as a frame left by a removed tile would be.
    strip.setFrames({{"A", QRectF(0, 0, 164, 164)}, {"B", QRectF(180, 0, 164, 164)}, {"Gone", QRectF(0, 0, 400, 400)}});
    strip.setSelection({{"C"}});
    // The band from (10, 10) to (200, 20) crosses the gap and reaches B. The earlier selection of
    // C is replaced and not extended.
    strip.dragChanged(QPointF(10, 10), QPointF(200, 20), [] { return std::vector<std::string>{"A", "B", "C"}; });
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{"A", "B"}));  // C has no frame, Gone is not shown
    EXPECT_EQ(strip.pinned(), (std::vector<std::string>{"A", "B", "C"}));
    strip.dragChanged(QPointF(10, 10), QPointF(20, 20), [] { return std::vector<std::string>{}; });
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{"A"}));  // shrinking deselects B
    ASSERT_TRUE(strip.marquee());
    // The start point stays fixed and the rectangle follows the current point, so it is now 10 by
    // 10.
    EXPECT_EQ(strip.marquee()->rect(), QRectF(10, 10, 10, 10));

    // This band lies beyond every frame, even Gone, which ends at 400. The drag therefore ends
    // with nothing selected and the pin goes with it.
    strip.dragChanged(QPointF(500, 500), QPointF(600, 600), [] { return std::vector<std::string>{}; });
    strip.dragEnded();
    EXPECT_FALSE(strip.marquee());
    EXPECT_TRUE(strip.selection().ids.empty());
    EXPECT_TRUE(strip.pinned().empty());
}

TEST_F(StripSelection, EqualWritesNotifyNothing) {
    QSignalSpy frames(&strip, &StripSelectionState::framesChanged);
    QSignalSpy order(&strip, &StripSelectionState::orderChanged);
    QSignalSpy marquee(&strip, &StripSelectionState::marqueeChanged);
    strip.setFrames({{"A", QRectF(0, 0, 1, 1)}});
    strip.setFrames({{"A", QRectF(0, 0, 1, 1)}});
    // The single-frame setter compares as well, so repeating a value already set through the whole
    // map does not notify either.
    strip.setFrame("A", QRectF(0, 0, 1, 1));
    strip.setOrder({"A"});
    strip.setOrder({"A"});
    strip.updateMarquee(QPointF(1, 1), QPointF(2, 2));
    strip.updateMarquee(QPointF(1, 1), QPointF(2, 2));
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(order.count(), 1);
    EXPECT_EQ(marquee.count(), 1);

    strip.setSelection({{"A", "B"}});
    // Only ids that are both selected and shown remain: A is dropped, and C is not added just
    // because it is shown.
    strip.retainShown({"B", "C"});
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{"B"}));
}

}  // namespace
}  // namespace stripSelectionStateTest
}  // namespace vantry

namespace vantry {
namespace stripSelectionStateTest {
namespace {

// The freeze after a press on a tile: it holds while the pointer rests on the
// board, whatever else ends, and goes once nothing holds it. Each row walks
// one road; `pinned` is empty exactly when nothing is selected, no marquee
// is dragged and the pointer is off the board.
TEST(StripSelectionHold, APressOnATileHoldsTheOrderUntilThePointerLeaves) {
    test::ensureApp();
    // Each step stands for one user action, so a row reads as a short story of gestures.
    enum class Step { press, toggleA, toggleAOff, dragStart, dragEnd, leave, clear };
    const struct {
        const char* road;
        std::vector<Step> steps;
        bool pinnedAfter;
    } roads[] = {
        {"a press, the pointer resting", {Step::press}, true},
        {"a press, then the pointer leaves", {Step::press, Step::leave}, false},
        {"a press, a clear while resting", {Step::press, Step::clear}, true},
        {"a press, a clear, then the pointer leaves", {Step::press, Step::clear, Step::leave}, false},
        {"a selection made and emptied while resting", {Step::press, Step::toggleA, Step::toggleAOff}, true},
        {"the pointer leaves while a tile is selected", {Step::press, Step::toggleA, Step::leave}, true},
        {"then the selection empties off the board", {Step::press, Step::toggleA, Step::leave, Step::toggleAOff}, false},
        {"a drag ends over the board after a press", {Step::press, Step::dragStart, Step::leave, Step::dragEnd}, false},
        {"a drag without a press, the pointer never on a tile", {Step::dragStart, Step::dragEnd}, false},
    };
    for (const auto& road : roads) {
        // A fresh state for each road keeps a pin or selection from leaking into the next row.
        StripSelectionState strip;
        for (Step step : road.steps) {
            switch (step) {
                // Press, toggle and drag each bring a different order, as a strip that re-sorts
                // between gestures would.
                case Step::press: strip.tilePressed({"B", "A", "C"}); break;
                case Step::toggleA: strip.toggle("A", {"A", "B", "C"}); break;
                case Step::toggleAOff: strip.toggle("A", {}); break;
                case Step::dragStart:
                    // No frames are set in this test, so the drag selects nothing and only the
                    // marquee itself can hold the order.
                    strip.dragChanged({0, 0}, {1, 1}, [] { return std::vector<std::string>{"C", "B", "A"}; });
                    break;
                case Step::dragEnd: strip.dragEnded(); break;
                case Step::leave: strip.setPointerOnBoard(false); break;
                case Step::clear: strip.clear(); break;
            }
        }
        // The table gives the expected outcome for each road, and the check after it derives the
        // same answer from the three holds, so a wrong row cannot pass unnoticed.
        EXPECT_EQ(!strip.pinned().empty(), road.pinnedAfter) << road.road;
        const bool idle = strip.selection().ids.empty() && !strip.marquee() && !strip.pointerOnBoard();
        EXPECT_EQ(strip.pinned().empty(), idle) << road.road;
    }

    // The order frozen is the one shown at the first press, not a later one.
    StripSelectionState strip;
    strip.tilePressed({"B", "A"});
    strip.tilePressed({"A", "B"});
    // Had the second press been allowed to pin again, the order would now be A, B.
    EXPECT_EQ(strip.pinned(), (std::vector<std::string>{"B", "A"}));
}

}  // namespace
}  // namespace stripSelectionStateTest
}  // namespace vantry
