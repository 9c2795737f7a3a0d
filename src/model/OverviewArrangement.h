#pragma once

#include "model/BentoArrangement.h"
#include "model/BentoWidget.h"
#include "model/MetricDomain.h"
#include "model/WidgetGround.h"
#include "model/WidgetSize.h"

#include <map>
#include <set>
#include <vector>

namespace vantry {

// The overview board's arrangement as the overview cards state holds it: the
// fields this persistence reads and writes.
struct OverviewArrangement {
    std::vector<BentoWidget> widgetOrder = defaultWidgetOrder();
    std::set<BentoWidget> widgetsHidden;
    std::map<BentoWidget, WidgetSize> widgetSize;
    std::map<BentoWidget, WidgetGround> widgetGround;
    std::set<BentoWidget> widgetArrivals;
    BentoWidgetRecord widgetsKnownAtLaunch;
    BentoWidgetRecord widgetsKnown;
    std::set<BentoWidget> decidedAbsent;  // of the board's session; never stored

    friend bool operator==(const OverviewArrangement&, const OverviewArrangement&) = default;
};

// Keeps the arrangement in the defaults: loads it at launch with every stored
// name checked against the widget vocabulary, migrates once from the older
// metric-card arrangement, and writes every change right after it is made.
// Main thread only. The answered and applicable records live in the app's
// own domain; everything else in the shared store.
namespace OverviewArrangementStore {

inline constexpr const char* kWidgetOrderKey = "vantry.overview.widgetOrder";
inline constexpr const char* kWidgetsHiddenKey = "vantry.overview.widgetsHidden";
inline constexpr const char* kWidgetSizeKey = "vantry.overview.widgetSize";
inline constexpr const char* kWidgetGroundKey = "vantry.overview.widgetGround";
inline constexpr const char* kWidgetArrivalsKey = "vantry.overview.widgetArrivals";
inline constexpr const char* kWidgetsAnsweredKey = "vantry.overview.widgetsAnswered";
inline constexpr const char* kWidgetsApplicableKey = "vantry.overview.widgetsApplicable";
inline constexpr const char* kCardsHiddenKey = "vantry.overview.cardsHidden";
inline constexpr const char* kCardOrderKey = "vantry.overview.cardOrder";

// Fills the arrangement; `cardOrder` is the metric card order the settings
// load has just read (used only by the one-time migration).
void load(OverviewArrangement& arrangement, const std::vector<MetricDomain>& cardOrder);

void reset(OverviewArrangement& arrangement);
void applyWidgetOrder(OverviewArrangement& arrangement, std::vector<BentoWidget> order);
void setWidgetShown(OverviewArrangement& arrangement, BentoWidget widget, bool shown);
void setWidgetSize(OverviewArrangement& arrangement, BentoWidget widget, WidgetSize size);
void setWidgetGround(OverviewArrangement& arrangement, BentoWidget widget, WidgetGround ground);
void resetWidgetLook(OverviewArrangement& arrangement, BentoWidget widget);
// Drops `dragged` on `target`: forward drags land behind it, backward in front.
void moveWidget(OverviewArrangement& arrangement, BentoWidget dragged, BentoWidget target);
// One place forward or back among the widgets the board shows (`shown`).
void nudgeWidget(OverviewArrangement& arrangement, BentoWidget widget, bool forward,
                 const std::vector<BentoWidget>& shown);
void recordSettlementLedger(OverviewArrangement& arrangement, const BentoSettlementLedger& ledger);

// The metric cards' order and hidden set, written when the user changes them
// so the arrangement survives a relaunch.
void saveCardOrder(const std::vector<MetricDomain>& order);
void saveCardsHidden(const std::set<MetricDomain>& hidden);

}  // namespace OverviewArrangementStore

}  // namespace vantry
