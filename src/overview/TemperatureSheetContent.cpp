#include "overview/MetricSheetBuilders.h"

#include "monitoring/HealthScore.h"


namespace vantry {

MetricSheetContent temperatureContent(const MetricTile& tile, const TemperatureSheetReadings& in) {
    // The sensor's own limit where it publishes one, else the point of its kind of chip.
    const double throttle = in.limitC.value_or(throttlePointC(in.chip));
    const std::string throttleText = formatTemperature(throttle);

    MetricSheetContent content;
    // The level's hottest band is the throttle point itself.
    const bool hot = in.limitC ? in.cpuTempC && *in.cpuTempC >= *in.limitC
                               : thermalLevel(in.cpuTempC, in.chip) == ThermalLevel::tooHot;
    if (hot) {
        content.cause = "It is hot enough to slow itself down";
        content.consequence = "Computers protect themselves by working slower when they get this hot. It will speed "
                              "back up once it cools.";
    } else {
        content.cause = "It is running warm, which is what it is meant to do";
        content.consequence = "Computers are built to run warm. This only matters if it reaches " + throttleText +
                              ", where it starts holding itself back.";
    }
    content.chart =
        MetricSheetContent::Chart{.label = "Processor temperature",
                                  .instrument = tile.instrument,
                                  .value = formatTemperature(in.cpuTempC),
                                  .ceiling = "of " + throttleText,
                                  .axis = {},
                                  .marked = std::nullopt,
                                  .legend = "Filled bars are where it is now, against the point it slows down."};
    content.breakdownLabel = "The readings";
    if (in.fanCount >= 1 && in.fanRPM)
        content.breakdown.push_back({"fan", "Fan speed", std::to_string(*in.fanRPM) + " rpm", std::nullopt, false});
    if (in.gpuTempC)
        content.breakdown.push_back({"gpu", "Graphics", formatTemperature(in.gpuTempC), std::nullopt, false});
    content.breakdown.push_back({"throttle", "Slows itself down at", throttleText, std::nullopt, false});
    content.about = "This watches the processor's own temperature sensor. A warm computer is a working computer, and "
                    "the number only means something next to the point it throttles at. Nothing is broken.";
    content.provenance = "/sys/class/hwmon · read-only";
    content.linkTitle = "Show system details";
    return content;
}

}  // namespace vantry
