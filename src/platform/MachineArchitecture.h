#pragma once

namespace vantry {

// Whether the processor is an arm64 one (the stand-in for the system setting
// "hw.optional.arm64"); false when it cannot be told.
bool hasArm64Processor();

}  // namespace vantry
