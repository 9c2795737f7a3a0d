#pragma once

#include "platform/HostKernel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantry {

// Turns the kernel's cumulative processor tick counters into a busy
// percentage between two calls. One caller per instance; no lock.
class CPUSensor {
public:
    using TickSource = std::function<std::optional<CpuLoadTicks>()>;

    // Reads /proc/stat under the given root.
    explicit CPUSensor(std::string root = {});
    explicit CPUSensor(TickSource source);

    // Busy percent 0-100 since the previous call; nothing on the first call,
    // when the counters cannot be read (the previous ones are kept) or when no
    // tick passed.
    std::optional<double> sample();

private:
    // The four counts as 32-bit values, so differences are taken modulo 2^32
    // and a wrapped counter still gives the right small difference.
    struct Counters {
        std::uint32_t user = 0, system = 0, idle = 0, nice = 0;
    };

    TickSource source_;
    std::optional<Counters> previous_;
};

}  // namespace vantry
