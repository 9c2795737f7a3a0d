#include "model/OverviewArrangement.h"

#include "model/AppDefaults.h"
#include "model/MergeSavedOrder.h"
#include "model/StoredValues.h"

#include <algorithm>

namespace vantry::OverviewArrangementStore {

namespace {

PreferenceDomain& shared() { return AppDefaults::store(); }
PreferenceDomain& own() { return *PreferenceDomain::standard(); }

template <RawEnum E>
std::set<E> caseSet(const std::vector<std::string>& names) {
    auto cases = casesFromRaw<E>(names);
    return {cases.begin(), cases.end()};
}

void writeOrder(const OverviewArrangement& arrangement) {
    shared().set(kWidgetOrderKey, stringArrayValue(rawNames<BentoWidget>(arrangement.widgetOrder)));
}

void writeHidden(const OverviewArrangement& arrangement) {
    auto names = rawNames<BentoWidget>(arrangement.widgetsHidden);
    AppDefaults::setHiddenWidgets(std::set<std::string>(names.begin(), names.end()));
}

void writeArrivals(const OverviewArrangement& arrangement) {
    shared().set(kWidgetArrivalsKey, stringArrayValue(rawNames<BentoWidget>(arrangement.widgetArrivals)));
}

template <class Value>
void writeMap(const char* key, const std::map<BentoWidget, Value>& map) {
    PropertyValue::Dictionary dictionary;
    for (const auto& [widget, value] : map) {
        dictionary.emplace(std::string(rawValue(widget)), PropertyValue(std::string(rawValue(value))));
    }
    shared().set(key, PropertyValue(std::move(dictionary)));
}

void writeKnown(const OverviewArrangement& arrangement) {
    own().set(kWidgetsAnsweredKey, stringArrayValue(rawNames<BentoWidget>(arrangement.widgetsKnown.answered)));
    own().set(kWidgetsApplicableKey, stringArrayValue(rawNames<BentoWidget>(arrangement.widgetsKnown.applicable)));
}

WidgetSize supportedSize(BentoWidget widget, WidgetSize size) {
    return supportsSize(widget, size) ? size : defaultSize(widget);
}

void migrateFromCards(OverviewArrangement& arrangement, const std::vector<MetricDomain>& cardOrder) {
    std::optional<std::set<MetricDomain>> hiddenCards;
    if (auto names = storedStringArray(shared(), kCardsHiddenKey)) hiddenCards = caseSet<MetricDomain>(*names);
    auto carried = fromCardArrangement(cardOrder, hiddenCards);
    arrangement.widgetOrder = mergeSavedOrder(carried.order, defaultWidgetOrder());
    arrangement.widgetsHidden = std::move(carried.hidden);
    arrangement.widgetArrivals = std::move(carried.arrivals);
    writeOrder(arrangement);
    writeHidden(arrangement);
    writeArrivals(arrangement);
}

}  // namespace

void load(OverviewArrangement& arrangement, const std::vector<MetricDomain>& cardOrder) {
    BentoWidgetRecord known{
        caseSet<BentoWidget>(storedStringArray(own(), kWidgetsAnsweredKey).value_or(std::vector<std::string>{})),
        caseSet<BentoWidget>(storedStringArray(own(), kWidgetsApplicableKey).value_or(std::vector<std::string>{})),
    };
    arrangement.widgetsKnownAtLaunch = known;
    arrangement.widgetsKnown = known;

    auto savedOrder =
        casesFromRaw<BentoWidget>(storedStringArray(shared(), kWidgetOrderKey).value_or(std::vector<std::string>{}));
    auto hiddenNames = storedStringArray(shared(), kWidgetsHiddenKey);
    if (savedOrder.empty() && !hiddenNames) {
        // Sizes and grounds are not read on this path: there are none yet.
        migrateFromCards(arrangement, cardOrder);
        return;
    }

    arrangement.widgetOrder = mergeSavedOrder(savedOrder, defaultWidgetOrder());
    arrangement.widgetsHidden = hiddenNames ? caseSet<BentoWidget>(*hiddenNames) : std::set<BentoWidget>{};
    arrangement.widgetArrivals =
        caseSet<BentoWidget>(storedStringArray(shared(), kWidgetArrivalsKey).value_or(std::vector<std::string>{}));

    arrangement.widgetSize.clear();
    for (const auto& [name, sizeName] : AppDefaults::widgetSizes()) {
        auto widget = enumFromRaw<BentoWidget>(name);
        auto size = enumFromRaw<WidgetSize>(sizeName);
        if (widget && size) arrangement.widgetSize[*widget] = supportedSize(*widget, *size);
    }
    arrangement.widgetGround.clear();
    for (const auto& [name, groundName] : AppDefaults::widgetGrounds()) {
        auto widget = enumFromRaw<BentoWidget>(name);
        auto ground = enumFromRaw<WidgetGround>(groundName);
        if (widget && ground) arrangement.widgetGround[*widget] = *ground;
    }
}

void reset(OverviewArrangement& arrangement) {
    applyWidgetOrder(arrangement, defaultWidgetOrder());
    arrangement.widgetsHidden.clear();
    arrangement.widgetSize.clear();
    arrangement.widgetGround.clear();
    arrangement.widgetArrivals.clear();
    arrangement.decidedAbsent.clear();
    writeHidden(arrangement);
    writeMap(kWidgetSizeKey, arrangement.widgetSize);
    writeMap(kWidgetGroundKey, arrangement.widgetGround);
    writeArrivals(arrangement);
}

void applyWidgetOrder(OverviewArrangement& arrangement, std::vector<BentoWidget> order) {
    arrangement.widgetOrder = std::move(order);
    writeOrder(arrangement);
}

void setWidgetShown(OverviewArrangement& arrangement, BentoWidget widget, bool shown) {
    if (shown) {
        arrangement.widgetsHidden.erase(widget);
        arrangement.widgetArrivals.erase(widget);
        arrangement.decidedAbsent.erase(widget);
    } else {
        arrangement.widgetsHidden.insert(widget);
    }
    writeHidden(arrangement);
    writeArrivals(arrangement);
}

void setWidgetSize(OverviewArrangement& arrangement, BentoWidget widget, WidgetSize size) {
    arrangement.widgetSize[widget] = supportedSize(widget, size);
    writeMap(kWidgetSizeKey, arrangement.widgetSize);
}

void setWidgetGround(OverviewArrangement& arrangement, BentoWidget widget, WidgetGround ground) {
    arrangement.widgetGround[widget] = ground;
    writeMap(kWidgetGroundKey, arrangement.widgetGround);
}

void resetWidgetLook(OverviewArrangement& arrangement, BentoWidget widget) {
    arrangement.widgetSize.erase(widget);
    arrangement.widgetGround.erase(widget);
    writeMap(kWidgetSizeKey, arrangement.widgetSize);
    writeMap(kWidgetGroundKey, arrangement.widgetGround);
}

void moveWidget(OverviewArrangement& arrangement, BentoWidget dragged, BentoWidget target) {
    if (arrangement.widgetsHidden.contains(dragged)) setWidgetShown(arrangement, dragged, true);
    auto order = arrangement.widgetOrder;
    auto from = std::find(order.begin(), order.end(), dragged);
    auto to = std::find(order.begin(), order.end(), target);
    if (from != order.end() && to != order.end()) order = movedOrder(order, dragged, from < to, target);
    applyWidgetOrder(arrangement, std::move(order));
}

void nudgeWidget(OverviewArrangement& arrangement, BentoWidget widget, bool forward,
                 const std::vector<BentoWidget>& shown) {
    auto order = arrangement.widgetOrder;
    auto at = std::find(shown.begin(), shown.end(), widget);
    if (at != shown.end()) {
        const auto position = at - shown.begin();
        const auto neighbour = forward ? position + 1 : position - 1;
        if (neighbour >= 0 && neighbour < static_cast<std::ptrdiff_t>(shown.size())) {
            order = movedOrder(order, widget, forward, shown[static_cast<std::size_t>(neighbour)]);
        }
    }
    applyWidgetOrder(arrangement, std::move(order));
}

void recordSettlementLedger(OverviewArrangement& arrangement, const BentoSettlementLedger& ledger) {
    std::set<BentoWidget> fresh;
    // An arrival is announced once: one the user has since put on the page is
    // already known applicable and stays where the user put it.
    for (BentoWidget widget : ledger.arrivals) {
        if (!arrangement.widgetsHidden.contains(widget) && !arrangement.widgetsKnown.applicable.contains(widget)) {
            fresh.insert(widget);
        }
    }
    if (!fresh.empty()) {
        arrangement.widgetsHidden.insert(fresh.begin(), fresh.end());
        arrangement.widgetArrivals.insert(fresh.begin(), fresh.end());
        writeHidden(arrangement);
        writeArrivals(arrangement);
    }
    BentoWidgetRecord known = arrangement.widgetsKnown;
    known.answered.insert(ledger.answered.begin(), ledger.answered.end());
    known.applicable.insert(ledger.applicable.begin(), ledger.applicable.end());
    if (known == arrangement.widgetsKnown) return;
    arrangement.widgetsKnown = std::move(known);
    writeKnown(arrangement);
}

void saveCardOrder(const std::vector<MetricDomain>& order) {
    shared().set(kCardOrderKey, stringArrayValue(rawNames<MetricDomain>(order)));
}

void saveCardsHidden(const std::set<MetricDomain>& hidden) {
    shared().set(kCardsHiddenKey, stringArrayValue(rawNames<MetricDomain>(hidden)));
}

}  // namespace vantry::OverviewArrangementStore
