#include "model/BentoWidget.h"

#include <algorithm>

namespace vantry {

namespace {

struct WidgetFacts {
    std::optional<MetricDomain> domain;
    WidgetArchetype archetype;
    WidgetSize defaultSize;
    std::string_view title;
    std::string_view symbol;
    WidgetGround ground;
};

// Indexed by declaration order.
const std::array<WidgetFacts, RawNames<BentoWidget>::names.size()> kFacts{{
    {MetricDomain::battery, WidgetArchetype::split, WidgetSize::small, "Battery", "battery.75", WidgetGround::ink},
    {std::nullopt, WidgetArchetype::roster, WidgetSize::small, "Apps", "square.grid.2x2", WidgetGround::paper},
    {MetricDomain::downloads, WidgetArchetype::roster, WidgetSize::small, "Downloads", "tray.and.arrow.down", WidgetGround::paper},
    {MetricDomain::storage, WidgetArchetype::ledger, WidgetSize::wide, "Space", "internaldrive", WidgetGround::paper},
    {MetricDomain::sleep, WidgetArchetype::ranking, WidgetSize::small, "Awake", "moon", WidgetGround::ink},
    {MetricDomain::speed, WidgetArchetype::sentence, WidgetSize::wide, "Speed", "bolt", WidgetGround::ink},
    {MetricDomain::devices, WidgetArchetype::roster, WidgetSize::small, "Devices", "computermouse", WidgetGround::paper},
    {MetricDomain::wifi, WidgetArchetype::trace, WidgetSize::small, "Wi-Fi", "wifi", WidgetGround::paper},
    {std::nullopt, WidgetArchetype::statBlock, WidgetSize::wide, "Browsers", "globe", WidgetGround::paper},
    {MetricDomain::network, WidgetArchetype::trace, WidgetSize::small, "Network", "globe", WidgetGround::ink},
    {MetricDomain::restart, WidgetArchetype::almanac, WidgetSize::wide, "Restart", "restart", WidgetGround::paper},
    {std::nullopt, WidgetArchetype::dial, WidgetSize::small, "Cloud storage", "icloud", WidgetGround::paper},
    {MetricDomain::temperature, WidgetArchetype::statBlock, WidgetSize::small, "Temperature", "thermometer.medium", WidgetGround::paper},
    {MetricDomain::updates, WidgetArchetype::proposal, WidgetSize::small, "Updates", "arrow.down.circle", WidgetGround::paper},
    {MetricDomain::trash, WidgetArchetype::proposal, WidgetSize::small, "Trash", "trash", WidgetGround::paper},
    {MetricDomain::permissions, WidgetArchetype::roster, WidgetSize::small, "Permissions", "eye", WidgetGround::paper},
    {std::nullopt, WidgetArchetype::portrait, WidgetSize::wide, "This Computer", "laptopcomputer", WidgetGround::ink},
    {MetricDomain::backup, WidgetArchetype::split, WidgetSize::small, "Backup", "clock.arrow.circlepath", WidgetGround::paper},
}};

const WidgetFacts& facts(BentoWidget widget) { return kFacts[static_cast<std::size_t>(widget)]; }

}  // namespace

std::optional<MetricDomain> domain(BentoWidget widget) { return facts(widget).domain; }
std::string_view title(BentoWidget widget) { return facts(widget).title; }
std::string_view symbol(BentoWidget widget) { return facts(widget).symbol; }
WidgetGround defaultGround(BentoWidget widget) { return facts(widget).ground; }
WidgetArchetype archetype(BentoWidget widget) { return facts(widget).archetype; }
WidgetSize defaultSize(BentoWidget widget) { return facts(widget).defaultSize; }

std::vector<WidgetSize> sizes(BentoWidget widget) {
    const WidgetArchetype kind = archetype(widget);
    std::vector<WidgetSize> allowed;
    if (kind != WidgetArchetype::portrait) allowed.push_back(WidgetSize::small);
    allowed.push_back(WidgetSize::wide);
    if (kind == WidgetArchetype::list || kind == WidgetArchetype::roster || kind == WidgetArchetype::ranking) {
        allowed.push_back(WidgetSize::tall);
    }
    if (widget == BentoWidget::space || widget == BentoWidget::awake) allowed.push_back(WidgetSize::large);
    if (widget == BentoWidget::thisMac) allowed.push_back(WidgetSize::banner);
    std::vector<WidgetSize> ordered;
    for (WidgetSize size : kOrderedWidgetSizes) {
        if (std::find(allowed.begin(), allowed.end(), size) != allowed.end()) ordered.push_back(size);
    }
    return ordered;
}

bool supportsSize(BentoWidget widget, WidgetSize size) {
    const auto allowed = sizes(widget);
    return std::find(allowed.begin(), allowed.end(), size) != allowed.end();
}

WidgetSize steppedSize(BentoWidget widget, WidgetSize size, int steps) {
    const auto allowed = sizes(widget);
    const WidgetSize start = supportsSize(widget, size) ? size : defaultSize(widget);
    const auto found = std::find(allowed.begin(), allowed.end(), start);
    const long position = found == allowed.end() ? 0 : found - allowed.begin();
    const long last = static_cast<long>(allowed.size()) - 1;
    return allowed[static_cast<std::size_t>(std::clamp(position + steps, 0L, last))];
}

}  // namespace vantry
