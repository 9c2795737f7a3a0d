#pragma once

#include "base/Dates.h"
#include "platform/CommandRunner.h"
#include "platform/Log.h"
#include "platform/PowerSources.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace vantry {

enum class SmartBatteryCapacityKey { nominalChargeCapacity, maxCapacity };

// The smart battery's own figures, with the mirrored maximum-capacity
// percentage of the system profiler when one is known.
struct SmartBatteryReading {
    int designCapacity = 0;
    int fullChargeCapacity = 0;
    SmartBatteryCapacityKey capacityKey = SmartBatteryCapacityKey::nominalChargeCapacity;
    std::optional<int> cycleCount;  // many batteries publish none
    std::optional<int> designCycleCount;
    std::optional<bool> permanentFailure;
    bool isCharging = false;
    std::optional<int> currentCapacity;
    std::optional<int> mirroredPercent;
    friend bool operator==(const SmartBatteryReading&, const SmartBatteryReading&) = default;
};

// Battery health: the smart battery's capacities and an in-memory mirror of
// the system profiler's maximum-capacity percentage, refreshed in the
// background at most once every six hours. Reading never waits for the tool.
class BatteryHealthMirror {
public:
    struct Cache {
        std::optional<int> percent;  // 1-100
        std::optional<Date> readAt;  // end of the last refresh, found or not
        bool refreshing = false;
    };

    using Clock = std::function<Date()>;
    // Starts a refresh away from the caller; the default runs it on a thread
    // of the mirror's own.
    using TaskStarter = std::function<void(std::function<void()>)>;

    explicit BatteryHealthMirror(std::shared_ptr<CommandRunner> runner, Clock clock = {}, TaskStarter start = {},
                                 std::string root = {});
    ~BatteryHealthMirror();
    BatteryHealthMirror(const BatteryHealthMirror&) = delete;
    BatteryHealthMirror& operator=(const BatteryHealthMirror&) = delete;

    // The process-wide mirror over the system command runner.
    static BatteryHealthMirror& shared();

    // Reads the machine's smart battery (under the mirror's root).
    std::optional<SmartBatteryReading> smartBattery();
    // The same over properties already read.
    std::optional<SmartBatteryReading> smartBattery(const std::optional<PowerDictionary>& registry, bool appleSilicon);

    // The mirrored percentage at once; starts a refresh when the mirror is stale.
    std::optional<int> cachedPercent();
    // Runs the tool and stores the outcome.
    void refresh();
    std::optional<int> runSystemProfiler();
    static std::optional<int> parseMaximumCapacity(std::string_view output);

    Cache cache() const;

    static constexpr double kFreshSeconds = 21'600;
    static constexpr double kToolTimeoutSeconds = 30;

private:
    Date now() const;

    std::shared_ptr<CommandRunner> runner_;
    Clock clock_;
    TaskStarter start_;
    std::string root_;
    mutable std::mutex lock_;
    Cache cache_;
    Log refreshLog_{"battery"};
    Log registryLog_{"battery"};
    // Last, so it joins before anything a refresh touches goes away.
    std::jthread worker_;
};

}  // namespace vantry
