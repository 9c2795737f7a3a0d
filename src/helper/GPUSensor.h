#pragma once

#include "platform/AcceleratorRegistry.h"

#include <memory>
#include <optional>

namespace vantry {

class CommandRunner;

// The graphics processor's utilisation and core count, without privileges.
// Keeps the one accelerator that answered and reads it again while it
// answers. Used from one serial context; holds no lock.
class GPUSensor {
public:
    explicit GPUSensor(std::shared_ptr<AcceleratorRegistry> registry = systemAcceleratorRegistry());
    ~GPUSensor();
    GPUSensor(const GPUSensor&) = delete;
    GPUSensor& operator=(const GPUSensor&) = delete;

    // Percent, 0...100; nothing when no accelerator answers.
    std::optional<double> utilization();
    std::optional<double> readUtilization(AcceleratorRegistry::Handle service);
    // From the system profiler (at most 10 s); nothing without one.
    static std::optional<long long> coreCount(CommandRunner& commands);

    AcceleratorRegistry::Handle cached() const { return cached_; }

private:
    std::shared_ptr<AcceleratorRegistry> registry_;
    AcceleratorRegistry::Handle cached_ = 0;
};

}  // namespace vantry
