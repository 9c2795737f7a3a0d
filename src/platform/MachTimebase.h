#pragma once

#include <cstdint>

namespace vantry {

// The machine's tick-to-nanosecond ratio and the conversion the process
// scanner counts processor time with. On Linux a tick is a clock tick of
// /proc/<pid>/stat (sysconf(_SC_CLK_TCK)), so the ratio is 10^9 / CLK_TCK,
// reduced. There is no host port here: the /proc readers need none.
struct MachTimebase {
    std::uint32_t numerator = 0;
    std::uint32_t denominator = 0;
};

// The ratio, read once on first use from any thread (a failed read stays
// 0/0, so ticks pass through unchanged).
const MachTimebase& machTimebase();

// Ticks to nanoseconds through `machTimebase`.
std::uint64_t machTicksToNanoseconds(std::uint64_t ticks);
// The same through a given ratio: unchanged when either side is 0 or both are
// equal; multiplies first while that fits in 64 bits, else divides first;
// saturates at the largest 64-bit value.
std::uint64_t machTicksToNanoseconds(std::uint64_t ticks, MachTimebase timebase);

// The ratio for a clock of `ticksPerSecond` (0/0 for none below 1).
MachTimebase timebaseForTicksPerSecond(long ticksPerSecond);

}  // namespace vantry
