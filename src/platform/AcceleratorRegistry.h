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

// The registry of this system. Linux has no accelerator registry with such
// statistics: it finds no service.
std::shared_ptr<AcceleratorRegistry> systemAcceleratorRegistry();

}  // namespace vantry
