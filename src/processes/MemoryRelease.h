#pragma once

namespace vantry {

// Free memory in GB read just before and just after processes were ended.
struct MemoryRelease {
    double beforeFreeGB = 0;
    double afterFreeGB = 0;

    friend bool operator==(const MemoryRelease&, const MemoryRelease&) = default;
};

}  // namespace vantry
