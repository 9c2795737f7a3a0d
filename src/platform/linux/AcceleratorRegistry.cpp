#include "platform/AcceleratorRegistry.h"

namespace vantry {

namespace {

class AbsentAcceleratorRegistry final : public AcceleratorRegistry {
public:
    std::optional<std::vector<Handle>> matching() override { return std::vector<Handle>{}; }
    std::optional<Statistics> performanceStatistics(Handle) override { return std::nullopt; }
    void release(Handle) override {}
};

}  // namespace

std::shared_ptr<AcceleratorRegistry> systemAcceleratorRegistry() {
    static const auto registry = std::make_shared<AbsentAcceleratorRegistry>();
    return registry;
}

}  // namespace vantry
