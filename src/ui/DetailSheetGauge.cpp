#include "ui/DetailSheetGauge.h"

namespace vantry {

std::optional<DetailSheetGauge::Drawing> DetailSheetGauge::drawing() const {
    if (const auto* standing = std::get_if<Standing>(&value)) {
        return Drawing{{MetricInstrument::Standing{standing->position, standing->of}}, 12};
    }
    if (const auto* share = std::get_if<Share>(&value)) {
        return Drawing{{MetricInstrument::Progress{share->fraction}}, 5};
    }
    if (const auto* level = std::get_if<Level>(&value)) {
        return Drawing{{MetricInstrument::Range{level->fraction, 5}}, 12};
    }
    const auto& count = std::get<Count>(value);
    if (count.count < 1 || count.count > 12) return std::nullopt;
    return Drawing{{MetricInstrument::Matrix{count.count, count.count}}, 6};
}

std::string detailSheetChartSummary(const std::string& label, const std::optional<std::string>& value,
                                    const std::optional<std::string>& ceiling,
                                    const std::optional<std::string>& legend) {
    std::string spoken = label;
    for (const auto* part : {&value, &ceiling, &legend}) {
        if (part->has_value()) spoken += ", " + **part;
    }
    return spoken;
}

}  // namespace vantry
