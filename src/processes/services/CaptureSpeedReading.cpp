#include "processes/services/CaptureSpeedReading.h"

#include "monitoring/services/MemoryState.h"
#include "monitoring/services/ProcessState.h"
#include "platform/ProcessTable.h"

namespace vantry {

SpeedReading captureSpeedReading(const MemoryState& memory, const ProcessState& process,
                                 const std::optional<std::string>& bundlePath) {
    const auto& latest = process.snapshot();
    auto pageins = pageinsPerSecond(latest ? &*latest : nullptr, bundlePath, ProcessTable::pageSize());
    return makeSpeedReading(memory.snapshot(), memory.kernelPressure(), pageins);
}

}  // namespace vantry
