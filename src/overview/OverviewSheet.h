#pragma once

#include "overview/MetricTile.h"

#include <optional>

namespace vantry {

// A detail sheet the overview opens over the main window: one metric's
// sheet, with its tile as it was when opened, or this computer's profile.
struct OverviewSheet {
    std::optional<MetricTile> tile;  // nothing: the profile

    static OverviewSheet metric(MetricTile tile) { return {std::move(tile)}; }
    static OverviewSheet machineProfile() { return {}; }

    friend bool operator==(const OverviewSheet&, const OverviewSheet&) = default;
};

}  // namespace vantry
