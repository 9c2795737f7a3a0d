#pragma once

#include "model/MetricDomain.h"
#include "overview/TileChart.h"
#include "system/BatteryInfo.h"
#include "ui/DesignTokens.h"
#include "ui/MetricInstrument.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// What users read as a metric's name ("Space", "Awake"), the symbol drawn
// beside it and the palette colour its instruments and sheets take.
std::string_view title(MetricDomain domain);
std::string_view symbol(MetricDomain domain);
ColorToken color(MetricDomain domain);

// The optional line of a tile that names what its reading is about.
struct MetricSubject {
    enum class Weight { plain, attention, link };

    std::optional<std::string> iconPath;  // the file whose icon goes with the name
    std::string name;
    std::optional<std::string> value;
    Weight weight = Weight::plain;
    bool nameIsMeasured = false;

    friend bool operator==(const MetricSubject&, const MetricSubject&) = default;
};

// One overview metric as it was read: its verdict already worded for the
// user, the instrument it draws, its small chart and an optional subject.
struct MetricTile {
    MetricDomain domain = MetricDomain::storage;
    std::string verdict;
    MetricInstrument instrument;
    TileChart chart;
    std::optional<MetricSubject> subject;

    friend bool operator==(const MetricTile&, const MetricTile&) = default;
};

// Minutes as a compact duration: "45m" under an hour, else "1:05".
std::string durationWording(int minutes);

// The battery's state in one line: "3:20 remaining", "Estimating…",
// "Charged", "Charging at 61W", "Full in 50m" or "Charging".
std::string batteryLine(const BatteryInfo& battery);

}  // namespace vantry
