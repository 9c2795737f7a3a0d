#include "platform/MachTimebase.h"

#include <limits>
#include <numeric>

#include <unistd.h>

namespace vantry {

MachTimebase timebaseForTicksPerSecond(long ticksPerSecond) {
    if (ticksPerSecond < 1) return {};
    constexpr std::uint64_t kNanosPerSecond = 1'000'000'000;
    const auto ticks = static_cast<std::uint64_t>(ticksPerSecond);
    const std::uint64_t common = std::gcd(kNanosPerSecond, ticks);
    const std::uint64_t denominator = ticks / common;
    if (denominator > std::numeric_limits<std::uint32_t>::max()) return {};
    return {static_cast<std::uint32_t>(kNanosPerSecond / common), static_cast<std::uint32_t>(denominator)};
}

const MachTimebase& machTimebase() {
    static const MachTimebase timebase = timebaseForTicksPerSecond(::sysconf(_SC_CLK_TCK));
    return timebase;
}

std::uint64_t machTicksToNanoseconds(std::uint64_t ticks, MachTimebase timebase) {
    const std::uint64_t n = timebase.numerator;
    const std::uint64_t d = timebase.denominator;
    if (d == 0 || n == 0 || n == d) return ticks;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (ticks <= kMax / n) return ticks * n / d;
    const std::uint64_t quotient = ticks / d;
    if (quotient <= kMax / n) return quotient * n;
    return kMax;
}

std::uint64_t machTicksToNanoseconds(std::uint64_t ticks) { return machTicksToNanoseconds(ticks, machTimebase()); }

}  // namespace vantry
