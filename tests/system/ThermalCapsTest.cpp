#include "system/ThermalCaps.h"

#include "support/GenProperty.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace thermalCapsTest {
namespace {

// Over generated cooling devices and cores: the limit is the least the
// processor's devices leave, and a core's current frequency never moves it.
TEST(ThermalCapsTest, TheLimitIsWhatTheDevicesLeaveWhateverTheCoresRunAt) {
    auto run = test::runProperty("cooling devices give the limit", [] {
        struct Device {
            std::string type;
            int current;
            int maximum;
        };
        const auto count = *rc::gen::inRange(0, 5);
        std::vector<Device> devices;
        for (int index = 0; index < count; ++index)
            devices.push_back({*rc::gen::element<std::string>("Processor", "thermal-cpufreq-0", "cpufreq-cpu3",
                                                              "intel_powerclamp", "Fan", "LCD"),
                               *rc::gen::inRange(-1, 25), *rc::gen::inRange(0, 21)});
        const auto cores = *rc::gen::container<std::vector<int>>(*rc::gen::inRange(0, 4), rc::gen::inRange(100'000, 5'000'000));

        test::TempFolder root;
        for (std::size_t index = 0; index < devices.size(); ++index) {
            const std::string base = "sys/class/thermal/cooling_device" + std::to_string(index) + "/";
            root.write(base + "type", devices[index].type + "\n");
            root.write(base + "cur_state", std::to_string(devices[index].current) + "\n");
            root.write(base + "max_state", std::to_string(devices[index].maximum) + "\n");
        }
        for (std::size_t index = 0; index < cores.size(); ++index) {
            const std::string base = "sys/devices/system/cpu/cpufreq/policy" + std::to_string(index) + "/";
            root.write(base + "scaling_cur_freq", std::to_string(cores[index]) + "\n");
            root.write(base + "scaling_max_freq", "5000000\n");
            root.write(base + "cpuinfo_max_freq", "5000000\n");
        }

        std::optional<int> expected;
        bool anyDevice = false;
        for (const auto& device : devices) {
            const bool processor = device.type == "Processor" || device.type.find("cpufreq") != std::string::npos;
            if (!processor || device.maximum < 1) continue;
            anyDevice = true;
            const int engaged = std::clamp(device.current, 0, device.maximum);
            if (engaged == 0) continue;
            const int share = static_cast<int>(std::lround(100.0 * (device.maximum - engaged) / device.maximum));
            expected = expected ? std::min(*expected, share) : share;
        }
        if (anyDevice && !expected) expected = 100;
        RC_ASSERT(ThermalCaps::speedLimit(root.path()) == expected);
    }, 600);
    EXPECT_TRUE(run.passed) << run.report;
}

}  // namespace
}  // namespace thermalCapsTest
}  // namespace vantry
