#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vantry {

// How much the thermal framework holds the processor back, read from the
// kernel under a root folder ("" for "/"). The current frequency is the
// limit only while the throttle counters rise: an idle core runs slow
// without being held back.
namespace ThermalCaps {

// The speed the processor may reach, in percent: for each processor
// cooling device (/sys/class/thermal/cooling_device*/ of type "Processor"
// or a cpufreq one) the share of its states it leaves free,
// (max_state - cur_state) / max_state; where one is engaged and a cpufreq
// policy's scaling_max_freq stands below its cpuinfo_max_freq, that share
// of the maximum frequency instead, as the device's states are steps of
// frequency. The lowest over all. 100 when none is engaged; nothing when
// this computer has no processor cooling device.
std::optional<int> speedLimit(std::string_view root);

// The sum of the processors' thermal_throttle counters (core and
// package), nothing when there are none; the error names the counter file
// that did not hold a number.
std::expected<std::optional<std::int64_t>, std::string> throttleEvents(std::string_view root);

// The speed a processor held back by its throttle counters runs at, in
// percent: the fastest cpufreq policy's scaling_cur_freq against its
// cpuinfo_max_freq (an idle core runs slow, the busiest shows the cap),
// kept between 1 and 99 as the counters say it was held back. Nothing
// without a readable policy. Only for a turn whose counters rose.
std::optional<int> throttledSpeed(std::string_view root);

}  // namespace ThermalCaps

}  // namespace vantry
