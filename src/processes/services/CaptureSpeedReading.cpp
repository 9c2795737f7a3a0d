#include "processes/services/CaptureSpeedReading.h"

#include "model/services/MemoryState.h"
#include "platform/ProcessTable.h"
#include "processes/services/ProcessState.h"

namespace vantry {

SpeedReading captureSpeedReading(const MemoryState& memory, const ProcessState& process,
                                 const std::optional<std::string>& bundlePath) {
    const auto& latest = process.snapshot();
    auto pageins = pageinsPerSecond(latest ? &*latest : nullptr, bundlePath, ProcessTable::pageSize());
    return makeSpeedReading(memory.snapshot(), memory.kernelPressure(), pageins);
}

}  // namespace vantry
