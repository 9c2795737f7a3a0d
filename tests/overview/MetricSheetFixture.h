#pragma once

// A tile of each domain and the rows of a sheet's content, as the metric
// sheet tests read them.
#include "overview/MachineProfileContent.h"
#include "overview/MetricSheetBuilders.h"
#include "model/AppDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantry::metricsheettest {

using namespace std::chrono_literals;
using Row = MetricSheetContent::Row;

const std::string en = "en_US";

inline MetricTile tileOf(MetricDomain domain, MetricInstrument instrument = {MetricInstrument::Level{{0.2, 0.4}, 1}}) {
    MetricTile tile;
    tile.domain = domain;
    tile.verdict = "Verdict";
    tile.instrument = std::move(instrument);
    return tile;
}

inline std::vector<std::string> ids(const MetricSheetContent& content) {
    std::vector<std::string> out;
    for (const Row& row : content.breakdown) out.push_back(row.id);
    return out;
}

inline const Row* row(const MetricSheetContent& content, const std::string& id) {
    for (const Row& r : content.breakdown)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace vantry::metricsheettest
