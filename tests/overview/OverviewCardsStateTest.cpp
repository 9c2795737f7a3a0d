/*
 * Checks the state behind the overview's cards: how long receipts stay fresh, when the arrangement
 * counts as untouched, and whether card order and hidden set reach the stored settings. The
 * fixture empties the AppDefaults store before and after each test, so nothing saved by one test
 * leaks into the next. Receipt times are passed in, counted from t0, so no test has to wait for an
 * expiry.
 */
#include "model/AppDefaults.h"
#include "model/SettingsPersistence.h"
#include "overview/services/OverviewCardsState.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace vantry {
namespace overviewCardsStateTest {
namespace {

using namespace std::chrono;

struct CardsStateTest : ::testing::Test {
    CardsStateTest() {
        test::ensureApp();
        AppDefaults::store().removeAll();
    }
    ~CardsStateTest() override { AppDefaults::store().removeAll(); }
    OverviewCardsState state;
    const Date t0 = Date(seconds(1'800'000'000));
};

TEST_F(CardsStateTest, ReceiptsStayFreshForNinetySeconds) {
    QSignalSpy spy(&state, &OverviewCardsState::receiptsChanged);
    const ActReceipt quit{"Editor quit", {}};
    const ActReceipt again{"Player quit", {}};
    state.stamp(quit, BentoWidget::speed, t0);
    state.stamp(quit, BentoWidget::restart, t0);
    // Replaces the first receipt on speed. At t0 + 99 it is 89 s old and still shown; at t0 + 100
    // it is exactly 90 s old and gone.
    state.stamp(again, BentoWidget::speed, t0 + seconds(10));
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(state.freshReceipt(BentoWidget::speed, t0 + seconds(99)), again);
    EXPECT_EQ(state.freshReceipt(BentoWidget::speed, t0 + seconds(100)), std::nullopt);
    EXPECT_EQ(state.freshReceipt(BentoWidget::restart, t0 + seconds(89)), quit);
    EXPECT_EQ(state.freshReceipt(BentoWidget::restart, t0 - seconds(5)), quit);  // stamped "later"
    EXPECT_EQ(state.freshReceipt(BentoWidget::bin, t0), std::nullopt);
    // Both receipts are live here, expiring at t0 + 90 and t0 + 100; the earlier one is returned.
    EXPECT_EQ(state.nextReceiptExpiry(t0 + seconds(20)), t0 + seconds(90));
    EXPECT_EQ(state.nextReceiptExpiry(t0 + seconds(200)), std::nullopt);
}

TEST_F(CardsStateTest, UntouchedUntilTheArrangementChanges) {
    EXPECT_TRUE(state.isUntouched());
    OverviewArrangement moved = state.arrangement();
    moved.widgetOrder = movedOrder(moved.widgetOrder, BentoWidget::bin, false, BentoWidget::battery);
    state.setArrangement(moved);
    EXPECT_FALSE(state.isUntouched());
    // Starts from a fresh arrangement, not from the moved one, so the size is tested apart from
    // the move.
    OverviewArrangement sized;
    sized.widgetSize[BentoWidget::apps] = WidgetSize::wide;
    state.setArrangement(sized);
    EXPECT_FALSE(state.isUntouched());
    OverviewArrangement reset = state.arrangement();
    OverviewArrangementStore::reset(reset);
    state.setArrangement(reset);
    EXPECT_TRUE(state.isUntouched());

    QSignalSpy editing(&state, &OverviewCardsState::editingChanged);
    state.setEditing(true);
    state.setEditing(true);
    EXPECT_EQ(editing.count(), 1);
}

TEST_F(CardsStateTest, ChangedCardOrderAndHiddenSetSurviveARelaunch) {
    using enum MetricDomain;
    std::vector<MetricDomain> order = OverviewCardsState::defaultOrder();
    std::rotate(order.begin(), order.begin() + 2, order.end());
    state.changeOrder(order);
    state.changeHidden({storage, backup});
    // Reads the settings afresh instead of asking state, as a relaunch would.
    const StoredSettings stored = SettingsPersistence::load(system_clock::now());
    EXPECT_EQ(stored.cardOrder, order);
    EXPECT_EQ(stored.cardsHidden, (std::set<MetricDomain>{storage, backup}));
}

}  // namespace
}  // namespace overviewCardsStateTest
}  // namespace vantry
