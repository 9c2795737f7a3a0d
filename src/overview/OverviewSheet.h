#pragma once

#include "overview/MetricTile.h"

#include <optional>
#include <string>

namespace vantry {

// A detail sheet the overview opens over the main window: one metric's
// sheet, with its tile as it was when opened, one running app's detail (a
// tile of the strip), or this computer's profile (neither).
struct OverviewSheet {
    std::optional<MetricTile> tile;
    std::optional<std::string> appPath;

    static OverviewSheet metric(MetricTile tile) { return {std::move(tile), {}}; }
    static OverviewSheet app(std::string bundlePath) { return {{}, std::move(bundlePath)}; }
    static OverviewSheet machineProfile() { return {}; }

    friend bool operator==(const OverviewSheet&, const OverviewSheet&) = default;
};

}  // namespace vantry
