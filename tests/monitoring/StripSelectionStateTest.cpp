#include "monitoring/services/StripSelectionState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vantry {
namespace {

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
    strip.toggle("A", {});
    strip.toggle("B", {});
    EXPECT_TRUE(strip.selection().ids.empty());
    EXPECT_TRUE(strip.pinned().empty());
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
    strip.setFrames({{"A", QRectF(0, 0, 164, 164)}, {"B", QRectF(180, 0, 164, 164)}, {"Gone", QRectF(0, 0, 400, 400)}});
    strip.setSelection({{"C"}});
    strip.dragChanged(QPointF(10, 10), QPointF(200, 20), [] { return std::vector<std::string>{"A", "B", "C"}; });
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{"A", "B"}));  // C has no frame, Gone is not shown
    EXPECT_EQ(strip.pinned(), (std::vector<std::string>{"A", "B", "C"}));
    strip.dragChanged(QPointF(10, 10), QPointF(20, 20), [] { return std::vector<std::string>{}; });
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{"A"}));  // shrinking deselects B
    ASSERT_TRUE(strip.marquee());
    EXPECT_EQ(strip.marquee()->rect(), QRectF(10, 10, 10, 10));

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
    strip.setFrame("A", QRectF(0, 0, 1, 1));
    strip.setOrder({"A"});
    strip.setOrder({"A"});
    strip.updateMarquee(QPointF(1, 1), QPointF(2, 2));
    strip.updateMarquee(QPointF(1, 1), QPointF(2, 2));
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(order.count(), 1);
    EXPECT_EQ(marquee.count(), 1);

    strip.setSelection({{"A", "B"}});
    strip.retainShown({"B", "C"});
    EXPECT_EQ(strip.selection().ids, (std::set<std::string>{"B"}));
}

}  // namespace
}  // namespace vantry
