#include "overview/TileChart.h"

#include "overview/WidgetContent.h"

namespace vantry {

TileChart::Kind TileChart::normalised(Kind kind) {
    if (auto* composition = std::get_if<Composition>(&kind)) composition->ratio = finiteOrZero(composition->ratio);
    if (auto* segments = std::get_if<Segments>(&kind)) {
        for (SegmentedBarPart& part : segments->parts) part.share = finiteOrZero(part.share);
    }
    if (auto* area = std::get_if<Area>(&kind)) {
        for (AreaSeries& series : area->series) {
            for (double& point : series.points) point = finiteOrZero(point);
        }
        if (area->baseline) area->baseline = finiteOrZero(*area->baseline);
        if (area->trend) area->trend = TrendLine{finiteOrZero(area->trend->start), finiteOrZero(area->trend->end)};
    }
    if (auto* rings = std::get_if<Rings>(&kind)) {
        for (DeviceRing& ring : rings->rings) ring.fraction = finiteOrZero(ring.fraction);
    }
    return kind;
}

}  // namespace vantry
