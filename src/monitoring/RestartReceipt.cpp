#include "monitoring/RestartReceipt.h"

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
