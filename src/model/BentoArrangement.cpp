#include "model/BentoArrangement.h"

#include <algorithm>

namespace vantry {

namespace {

// The widgets that have no metric card: new to anyone who arranged the cards.
constexpr std::array kCardlessWidgets{BentoWidget::apps, BentoWidget::browsers, BentoWidget::iCloud,
                                      BentoWidget::thisMac};

std::optional<BentoWidget> firstWidgetOf(MetricDomain card) {
    for (BentoWidget widget : allCases<BentoWidget>()) {
        if (domain(widget) == card) return widget;
    }
    return std::nullopt;
}

}  // namespace

std::vector<BentoWidget> defaultWidgetOrder() {
    const auto all = allCases<BentoWidget>();
    return {all.begin(), all.end()};
}

std::vector<BentoWidget> movedOrder(const std::vector<BentoWidget>& order, BentoWidget a, bool after, BentoWidget b) {
    if (a == b) return order;
    if (std::find(order.begin(), order.end(), a) == order.end()) return order;
    if (std::find(order.begin(), order.end(), b) == order.end()) return order;
    std::vector<BentoWidget> moved;
    moved.reserve(order.size());
    for (BentoWidget widget : order) {
        if (widget != a) moved.push_back(widget);
    }
    auto target = std::find(moved.begin(), moved.end(), b);
    moved.insert(after ? target + 1 : target, a);
    return moved;
}

CardArrangementCarryOver fromCardArrangement(const std::vector<MetricDomain>& cardOrder,
                                             const std::optional<std::set<MetricDomain>>& hiddenCards) {
    CardArrangementCarryOver result;
    for (MetricDomain card : cardOrder) {
        auto widget = firstWidgetOf(card);
        if (widget && std::find(result.order.begin(), result.order.end(), *widget) == result.order.end()) {
            result.order.push_back(*widget);
        }
    }
    for (BentoWidget widget : allCases<BentoWidget>()) {
        if (std::find(result.order.begin(), result.order.end(), widget) == result.order.end()) {
            result.order.push_back(widget);
        }
    }
    if (hiddenCards) {
        for (MetricDomain card : *hiddenCards) {
            if (auto widget = firstWidgetOf(card)) result.hidden.insert(*widget);
        }
        for (BentoWidget widget : kCardlessWidgets) {
            result.hidden.insert(widget);
            result.arrivals.insert(widget);
        }
    }
    return result;
}

std::vector<MetricDomain> defaultCardOrder() {
    std::vector<MetricDomain> order{MetricDomain::storage, MetricDomain::sleep, MetricDomain::speed};
    for (MetricDomain card : allCases<MetricDomain>()) {
        if (std::find(order.begin(), order.end(), card) == order.end()) order.push_back(card);
    }
    return order;
}

std::set<MetricDomain> defaultHiddenCards() {
    std::set<MetricDomain> hidden;
    for (MetricDomain card : allCases<MetricDomain>()) {
        if (card != MetricDomain::storage && card != MetricDomain::speed && card != MetricDomain::sleep) {
            hidden.insert(card);
        }
    }
    return hidden;
}

}  // namespace vantry
