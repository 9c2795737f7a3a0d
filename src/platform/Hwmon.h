#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The hardware-monitor sensors under /sys/class/hwmon: one chip per hwmonN
// folder, named by its "name" file (coretemp, k10temp, amdgpu, thinkpad...).
// Only where each reading lives is listed here; values are read afresh with
// readHwmonValue, so a reader can keep the list and poll cheaply.
struct HwmonSensor {
    std::string label;     // tempN_label / fanN_label, else "" (trimmed)
    std::string inputPath; // full path of tempN_input / fanN_input
    int index = 0;         // N
};

struct HwmonChip {
    std::string name;      // the chip's driver name
    std::string folder;    // full path of the hwmonN folder
    std::vector<HwmonSensor> temperatures;  // by N
    std::vector<HwmonSensor> fans;          // by N
};

// The chips in hwmonN order (hwmon2 before hwmon10). Nothing when the class
// folder cannot be listed; an empty list when it holds no chip.
std::optional<std::vector<HwmonChip>> listHwmonChips(std::string_view root = {});

// One integer reading (millidegrees Celsius for temperatures, RPM for fans).
std::optional<long long> readHwmonValue(const std::string& inputPath);

// Whether a chip's driver measures the processor (coretemp, k10temp,
// zenpower, cpu_thermal).
bool isProcessorChip(std::string_view name);

// The point the processor's own sensors say it must not pass, in degrees
// Celsius: of each processor chip's temperature sensor its tempN_crit, else
// its tempN_max, the lowest of them. Nothing when no sensor publishes one.
std::optional<double> processorTemperatureLimit(std::string_view root = {});

}  // namespace vantry
