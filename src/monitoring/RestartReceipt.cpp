#include "monitoring/RestartReceipt.h"

#include "base/RawEnum.h"
#include "platform/Log.h"
#include "platform/PreferenceDomain.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vantry {

std::optional<ActReceipt> restartReceipt(const std::optional<RestartReadings>& saved, std::optional<Date> bootTime,
                                         Date now, const Snapshot& memory, MemoryPressureLevel kernelPressure) {
    if (!saved || !bootTime) return std::nullopt;
    if (!(*bootTime > saved->bootTime)) return std::nullopt;
    if (!(now - saved->takenAt < std::chrono::seconds(1800))) return std::nullopt;
    MemoryPressureLevel pressureNow =
        kernelPressure != MemoryPressureLevel::unknown ? kernelPressure : memory.pressureLevel;
    return ActReceipt::build("Restarted", {ActReceipt::freeMemoryLine(saved->freeGB, memory.freeGB),
                                           ActReceipt::swapLine(saved->swapGB, memory.swapUsedGB),
                                           ActReceipt::shortOfMemoryLine(saved->pressure, pressureNow)});
}

}  // namespace vantry

namespace vantry {

bool saveRestartReadings(const RestartReadings& readings, PreferenceDomain& store) {
    const double bootTime = secondsSinceReferenceDate(readings.bootTime);
    const double takenAt = secondsSinceReferenceDate(readings.takenAt);
    for (double value : {readings.freeGB, readings.swapGB, bootTime, takenAt}) {
        if (!std::isfinite(value)) {
            Log("memory").error("restart readings failed to encode: {}", pub("a reading is not a finite number"));
            return false;
        }
    }
    nlohmann::json json{{"freeGB", readings.freeGB},
                        {"swapGB", readings.swapGB},
                        {"pressure", std::string(rawValue(readings.pressure))},
                        {"bootTime", bootTime},
                        {"takenAt", takenAt}};
    const std::string text = json.dump();
    store.set(kRestartReadingsKey, PropertyValue::Data(text.begin(), text.end()));
    return true;
}

}  // namespace vantry
