#pragma once

#include "base/RawEnum.h"
#include "model/MetricDomain.h"
#include "model/WidgetGround.h"
#include "model/WidgetSize.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vantry {

// The widgets of the overview board. Declaration order is the
// board's canonical order; the raw values are stored in the defaults.
enum class BentoWidget {
    battery,
    apps,
    downloads,
    space,
    awake,
    speed,
    devices,
    wifi,
    browsers,
    network,
    restart,
    iCloud,
    temperature,
    updates,
    bin,
    permissions,
    thisMac,
    backup,  // only where the desktop has a backup tool to read
};

template <>
struct RawNames<BentoWidget> {
    static constexpr std::array names{"battery", "apps",    "downloads", "space",       "awake",   "speed",
                                      "devices", "wifi",    "browsers",  "network",     "restart", "iCloud",
                                      "temperature", "updates", "bin",   "permissions", "thisMac", "backup"};
};

// The card archetypes that draw a widget's content.
enum class WidgetArchetype {
    split,
    sentence,
    list,
    ledger,
    roster,
    ranking,
    dial,
    statBlock,
    trace,
    almanac,
    proposal,
    portrait,
    receipt,
};

template <>
struct RawNames<WidgetArchetype> {
    static constexpr std::array names{"split", "sentence", "list",    "ledger",   "roster",   "ranking", "dial",
                                      "statBlock", "trace", "almanac", "proposal", "portrait", "receipt"};
};

// The board's groups; every widget belongs to `vitals`.
enum class BentoGroup { vitals };

template <>
struct RawNames<BentoGroup> {
    static constexpr std::array names{"vitals"};
};

// The widget's title as users read it ("Space", "Awake", "Trash", "This
// Computer") and the symbol drawn for it.
std::string_view title(BentoWidget widget);
std::string_view symbol(BentoWidget widget);
WidgetGround defaultGround(BentoWidget widget);

// The metric card a widget stands for, if any.
std::optional<MetricDomain> domain(BentoWidget widget);
WidgetArchetype archetype(BentoWidget widget);
WidgetSize defaultSize(BentoWidget widget);

// The sizes a widget allows, in presentation order; never empty.
std::vector<WidgetSize> sizes(BentoWidget widget);
bool supportsSize(BentoWidget widget, WidgetSize size);

// The size `steps` places along the widget's allowed sizes from `size`
// (towards the end when positive), clamped to the ends of the list; a size
// the widget does not allow starts from its default size.
WidgetSize steppedSize(BentoWidget widget, WidgetSize size, int steps);

}  // namespace vantry
