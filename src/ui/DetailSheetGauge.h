#pragma once

#include "ui/MetricInstrument.h"

#include <optional>
#include <string>
#include <variant>

namespace vantry {

// The small gauge beside a detail sheet row's value: a rank, a share, a level
// in five steps, or a count of up to twelve marked cells.
struct DetailSheetGauge {
    struct Standing {
        std::int64_t position = 0;
        std::int64_t of = 0;
        friend bool operator==(const Standing&, const Standing&) = default;
    };
    struct Share {
        double fraction = 0;
        friend bool operator==(const Share&, const Share&) = default;
    };
    struct Level {
        double fraction = 0;
        friend bool operator==(const Level&, const Level&) = default;
    };
    struct Count {
        std::int64_t count = 0;
        friend bool operator==(const Count&, const Count&) = default;
    };
    std::variant<Standing, Share, Level, Count> value;

    // The instrument drawn for it and its height: standing 12 high, share as
    // progress 5 high, level as a five-step range 12 high, a count of 1 to 12
    // as a fully marked matrix 6 high. Any other count draws nothing.
    struct Drawing {
        MetricInstrument instrument;
        double height = 0;
        friend bool operator==(const Drawing&, const Drawing&) = default;
    };
    std::optional<Drawing> drawing() const;

    friend bool operator==(const DetailSheetGauge&, const DetailSheetGauge&) = default;
};

// What a detail sheet chart reads as: its label, value, ceiling and legend,
// those present, joined with ", ".
std::string detailSheetChartSummary(const std::string& label, const std::optional<std::string>& value,
                                    const std::optional<std::string>& ceiling, const std::optional<std::string>& legend);

}  // namespace vantry
