#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

// The graphics accelerators of the registry and their performance
// statistics. A handle returned by `matching` is owned by the caller, which
// gives it back with `release`.
class AcceleratorRegistry {
public:
    using Handle = std::uint32_t;
    using Value = std::variant<std::int64_t, double, std::string>;
    using Statistics = std::map<std::string, Value>;

    virtual ~AcceleratorRegistry() = default;
    // Every accelerator service in registry order; nothing when the lookup fails.
    virtual std::optional<std::vector<Handle>> matching() = 0;
    // The service's "PerformanceStatistics"; nothing when it is missing or not a dictionary.
    virtual std::optional<Statistics> performanceStatistics(Handle service) = 0;
    virtual void release(Handle service) = 0;
};

// The registry of this system. On Linux every DRM card whose driver publishes
// the kernel's busy figure (<root>/sys/class/drm/cardN/device/gpu_busy_percent,
// amdgpu and a few others) is one service, answering that figure as
// "Device Utilization %"; a card without it (i915, nvidia) is no service.
// `root` is "" on the machine, a recorded tree in tests.
std::shared_ptr<AcceleratorRegistry> systemAcceleratorRegistry();
std::shared_ptr<AcceleratorRegistry> drmAcceleratorRegistry(std::string root);

}  // namespace vantry
