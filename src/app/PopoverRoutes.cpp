#include "app/PopoverRoutes.h"

#include "overview/MetricSheetContent.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vantry::PopoverRoutes {

std::optional<MetricDomain> domain(DocketTaskKind kind) {
    switch (kind) {
        case DocketTaskKind::almostOutOfSpace:
        case DocketTaskKind::temporaryFiles:
        case DocketTaskKind::leftovers:
        case DocketTaskKind::unusedApps: return MetricDomain::storage;
        case DocketTaskKind::runningSlow: return MetricDomain::speed;
        case DocketTaskKind::backup: return MetricDomain::backup;
        case DocketTaskKind::updates: return MetricDomain::updates;
        case DocketTaskKind::microphoneMuted:
        case DocketTaskKind::loginItems: break;
    }
    return std::nullopt;
}

std::vector<BentoWidget> coveredWidgets(const std::vector<DocketTask>& tasks) {
    std::set<MetricDomain> domains;
    for (std::size_t i = 0; i < tasks.size() && i < 2; ++i)
        if (auto covered = domain(tasks[i].kind)) domains.insert(*covered);
    std::vector<BentoWidget> widgets;
    for (BentoWidget widget : allCases<BentoWidget>()) {
        const auto own = vantry::domain(widget);
        if (own && domains.contains(*own)) widgets.push_back(widget);
    }
    return widgets;
}

bool offers(DesktopSection page, const std::set<FeatureFlag>& enabled) { return isAllowed(page, enabled); }

std::optional<DesktopSection> section(std::optional<MetricDomain> domain, const std::set<FeatureFlag>& enabled) {
    if (!domain) return std::nullopt;
    // Where the metric sheet's link leads, when the window offers it.
    const auto page = metricSheetDestination(*domain, true);
    if (page && offers(*page, enabled)) return page;
    return std::nullopt;
}

CardTarget cardTarget(BentoWidget widget, const std::set<FeatureFlag>& enabled) {
    using Kind = CardTarget::Kind;
    std::optional<DesktopSection> page;
    switch (widget) {
        case BentoWidget::awake: return {Kind::keepAwake, std::nullopt};
        case BentoWidget::restart: return {Kind::restartQuestion, std::nullopt};
        case BentoWidget::updates: page = DesktopSection::updates; break;
        case BentoWidget::apps: page = DesktopSection::apps; break;
        case BentoWidget::browsers: page = DesktopSection::browserProfiles; break;
        default: page = section(vantry::domain(widget), enabled); break;
    }
    // A page the window does not offer: the card's sheet on the Overview.
    if (page && offers(*page, enabled)) return {Kind::page, page};
    return {Kind::overview, std::nullopt};
}

int fittedHeight(double contentHeight) {
    const long rounded = std::lround(contentHeight);
    return static_cast<int>(std::clamp<long>(rounded, 200, 620));
}

bool shouldResize(double current, int fitted) { return std::abs(current - fitted) >= 1; }

}  // namespace vantry::PopoverRoutes
