#pragma once

#include "processes/SpeedDiagnosis.h"

#include <optional>
#include <string>

namespace vantry {

class MemoryState;
class ProcessState;

// Free memory, pressure and the page-in rate of the app at `bundlePath`, as
// the states hold them now. Main thread.
SpeedReading captureSpeedReading(const MemoryState& memory, const ProcessState& process,
                                 const std::optional<std::string>& bundlePath);

}  // namespace vantry
