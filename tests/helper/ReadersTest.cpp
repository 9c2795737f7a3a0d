#include "helper/DeveloperToolColors.h"
#include "helper/GPUSensor.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <thread>
#include <unordered_set>

namespace vantry {
namespace readersTest {
namespace {

using test::FakeCommandRunner;
using ::testing::ElementsAre;

// MARK: - GPU

class FakeRegistry final : public AcceleratorRegistry {
public:
    std::map<Handle, std::optional<Statistics>> services;  // in registry order by handle
    bool lookupFails = false;
    std::vector<Handle> released;
    int lookups = 0;

    std::optional<std::vector<Handle>> matching() override {
        ++lookups;
        if (lookupFails) return std::nullopt;
        std::vector<Handle> handles;
        for (const auto& [handle, stats] : services) handles.push_back(handle);
        return handles;
    }
    std::optional<Statistics> performanceStatistics(Handle service) override {
        auto found = services.find(service);
        return found == services.end() ? std::nullopt : found->second;
    }
    void release(Handle service) override { released.push_back(service); }
};

TEST(GPUSensorTest, KeysAreReadInOrderAndClamped) {
    auto registry = std::make_shared<FakeRegistry>();
    registry->services[1] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{135}}};
    registry->services[2] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{-4}}};
    registry->services[3] = AcceleratorRegistry::Statistics{{"Device Utilization %", 12.5},
                                                             {"GPU Activity(%)", std::int64_t{37}}};
    registry->services[4] = AcceleratorRegistry::Statistics{{"Renderer Utilization %", std::string("9")}};
    registry->services[5] = std::nullopt;
    GPUSensor sensor(registry);
    EXPECT_EQ(sensor.readUtilization(1), 100.0);
    EXPECT_EQ(sensor.readUtilization(2), 0.0);
    EXPECT_EQ(sensor.readUtilization(3), 37.0);
    EXPECT_EQ(sensor.readUtilization(4), std::nullopt);
    EXPECT_EQ(sensor.readUtilization(5), std::nullopt);
}

TEST(GPUSensorTest, OneAnsweringAcceleratorIsKeptSeveralAreSearchedEachTime) {
    auto registry = std::make_shared<FakeRegistry>();
    registry->services[1] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{20}}};
    registry->services[2] = AcceleratorRegistry::Statistics{{"Device Utilization %", std::int64_t{55}}};
    {
        GPUSensor sensor(registry);
        EXPECT_EQ(sensor.utilization(), 55.0);
        EXPECT_EQ(sensor.cached(), 0u);
        EXPECT_THAT(registry->released, ElementsAre(1u, 2u));
        EXPECT_EQ(sensor.utilization(), 55.0);
        EXPECT_EQ(registry->lookups, 2);
    }

    registry->services = {{7, AcceleratorRegistry::Statistics{{"GPU Activity(%)", std::int64_t{12}}}},
                          {8, std::nullopt}};
    registry->released.clear();
    registry->lookups = 0;
    GPUSensor sensor(registry);
    EXPECT_EQ(sensor.utilization(), 12.0);
    EXPECT_EQ(sensor.cached(), 7u);
    EXPECT_EQ(sensor.utilization(), 12.0);
    EXPECT_EQ(registry->lookups, 1);
    // It stops answering: released, and the search runs again in the same call.
    registry->services[7] = std::nullopt;
    registry->services[9] = AcceleratorRegistry::Statistics{{"GPU Activity(%)", std::int64_t{40}}};
    EXPECT_EQ(sensor.utilization(), 40.0);
    EXPECT_EQ(sensor.cached(), 9u);
    EXPECT_EQ(registry->lookups, 2);
    EXPECT_EQ(std::count(registry->released.begin(), registry->released.end(), 7u), 2);  // cached, then searched

    registry->lookupFails = true;
    registry->services[9] = std::nullopt;
    EXPECT_EQ(sensor.utilization(), std::nullopt);
}

TEST(GPUSensorTest, DrmCardsThatPublishTheirBusyFigureAreTheAccelerators) {
    test::TempFolder root;
    // card0 (i915-like) publishes nothing, card1 and card10 do, card2 writes
    // junk; connectors and render nodes are no cards.
    root.write("sys/class/drm/card0/device/vendor", "0x8086\n");
    root.write("sys/class/drm/card1/device/gpu_busy_percent", "37\n");
    root.write("sys/class/drm/card2/device/gpu_busy_percent", "busy\n");
    root.write("sys/class/drm/card10/device/gpu_busy_percent", "140\n");
    root.write("sys/class/drm/card1-DP-1/device/gpu_busy_percent", "99\n");
    root.write("sys/class/drm/renderD128/device/gpu_busy_percent", "99\n");
    auto registry = drmAcceleratorRegistry(root.path());
    EXPECT_THAT(registry->matching(), ::testing::Optional(ElementsAre(2u, 11u)));

    GPUSensor sensor(registry);
    EXPECT_EQ(sensor.utilization(), 100.0);  // the busier of the two, clamped
    EXPECT_EQ(sensor.cached(), 0u);

    // One card left: it is kept and read again while it answers.
    std::filesystem::remove_all(root / "sys/class/drm/card10");
    EXPECT_EQ(sensor.utilization(), 37.0);
    EXPECT_EQ(sensor.cached(), 2u);
    root.write("sys/class/drm/card1/device/gpu_busy_percent", "5\n");
    EXPECT_EQ(sensor.utilization(), 5.0);

    // The driver stops publishing: nothing answers, nothing is kept.
    std::filesystem::remove(root / "sys/class/drm/card1/device/gpu_busy_percent");
    EXPECT_EQ(sensor.utilization(), std::nullopt);
    EXPECT_EQ(sensor.cached(), 0u);

    // No DRM class at all (a container, a server without graphics).
    EXPECT_EQ(drmAcceleratorRegistry(root / "nowhere")->matching(), std::nullopt);
    EXPECT_EQ(GPUSensor(drmAcceleratorRegistry(root / "nowhere")).utilization(), std::nullopt);
}

// MARK: - colours

TEST(DeveloperToolColorsTest, ExactNamesAndFallbacks) {
    EXPECT_EQ(packageManagerColor("bun"), (ToolColour{ToolColour::Kind::rgb, 0.97, 0.9, 0.8}));
    EXPECT_EQ(runtimeColor("bun"), (ToolColour{ToolColour::Kind::rgb, 0.8, 0.72, 0.55}));
    EXPECT_EQ(packageManagerColor("brew"), packageManagerColor("homebrew"));
    EXPECT_EQ(packageManagerColor("pip"), packageManagerColor("pipx"));
    EXPECT_EQ(packageManagerColor("NPM").kind, ToolColour::Kind::systemGray);
    EXPECT_EQ(runtimeColor("go"), (ToolColour{ToolColour::Kind::rgb, 0.0, 0.68, 0.8}));
    EXPECT_EQ(runtimeColor("zig").kind, ToolColour::Kind::brand2);
}

}  // namespace
}  // namespace readersTest
}  // namespace vantry
