#pragma once

#include "model/MetricDomain.h"
#include "overview/TileChart.h"
#include "ui/MetricInstrument.h"

#include <optional>
#include <string>

namespace vantry {

// The line of a metric card that names what its reading is about: an app
// (by the path whose icon goes with it), a part of the disk, a sentence.
struct MetricSubject {
    enum class Weight { plain, attention, link };

    std::optional<std::string> iconPath;
    std::string name;
    std::optional<std::string> value;
    Weight weight = Weight::plain;
    bool nameIsMeasured = false;  // the name itself is a reading (a status line, a link rate)

    friend bool operator==(const MetricSubject&, const MetricSubject&) = default;
};

// One metric card: its domain, its one-line verdict, the instrument and
// small chart drawn for it, and an optional subject line.
struct MetricTile {
    MetricDomain domain = MetricDomain::storage;
    std::string verdict;
    MetricInstrument instrument;
    TileChart chart;
    std::optional<MetricSubject> subject;

    friend bool operator==(const MetricTile&, const MetricTile&) = default;
};

}  // namespace vantry
