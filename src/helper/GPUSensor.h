#pragma once

#include "platform/AcceleratorRegistry.h"

#include <memory>
#include <optional>

namespace vantry {

// The graphics processor's utilisation, without privileges (the kernel
// publishes no core count).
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

    AcceleratorRegistry::Handle cached() const { return cached_; }

private:
    std::shared_ptr<AcceleratorRegistry> registry_;
    AcceleratorRegistry::Handle cached_ = 0;
};

}  // namespace vantry
