#include "system/BatteryHealthMirror.h"

#include "base/Text.h"
#include "system/HostFacts.h"

#include <nlohmann/json.hpp>

namespace vantry {

BatteryHealthMirror::BatteryHealthMirror(std::shared_ptr<CommandRunner> runner, Clock clock, TaskStarter start,
                                         std::string root)
    : runner_(std::move(runner)), clock_(std::move(clock)), start_(std::move(start)), root_(std::move(root)) {}

BatteryHealthMirror::~BatteryHealthMirror() = default;  // the worker joins

BatteryHealthMirror& BatteryHealthMirror::shared() {
    // Never destroyed, so quitting never waits for a refresh in flight.
    static auto* mirror = new BatteryHealthMirror(systemCommandRunner());
    return *mirror;
}

Date BatteryHealthMirror::now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }

BatteryHealthMirror::Cache BatteryHealthMirror::cache() const {
    std::lock_guard guard(lock_);
    return cache_;
}

std::optional<SmartBatteryReading> BatteryHealthMirror::smartBattery() {
    auto registry = copySmartBatteryProperties(root_);
    bool appleSilicon = sysctlInteger("hw.optional.arm64", root_) == 1;
    return smartBattery(registry, appleSilicon);
}

std::optional<SmartBatteryReading> BatteryHealthMirror::smartBattery(const std::optional<PowerDictionary>& registry,
                                                                     bool appleSilicon) {
    if (!registry) return std::nullopt;
    // The cycle count is not needed for health: many batteries publish their
    // design and full capacities but no count.
    auto design = powerInteger(*registry, "DesignCapacity");
    if (!design) return std::nullopt;
    auto cycles = powerInteger(*registry, "CycleCount");
    auto nominal = powerInteger(*registry, "NominalChargeCapacity");
    auto maximum = powerInteger(*registry, "MaxCapacity");

    SmartBatteryReading reading;
    reading.designCapacity = static_cast<int>(*design);
    if (cycles) reading.cycleCount = static_cast<int>(*cycles);
    if (nominal && *nominal >= 1) {
        reading.fullChargeCapacity = static_cast<int>(*nominal);
        reading.capacityKey = SmartBatteryCapacityKey::nominalChargeCapacity;
    } else if (!appleSilicon && maximum && *maximum >= 1 && !(*maximum <= 100 && *design > 100)) {
        // A maximum of 100 or less against a larger design figure is a percentage.
        reading.fullChargeCapacity = static_cast<int>(*maximum);
        reading.capacityKey = SmartBatteryCapacityKey::maxCapacity;
    } else {
        registryLog_.error(
            "AppleSmartBattery published no capacity this app is willing to divide: design {}. Reporting no "
            "battery health rather than a number from the wrong key.",
            pub(*design));
        return std::nullopt;
    }
    if (auto value = powerInteger(*registry, "DesignCycleCount9C")) reading.designCycleCount = static_cast<int>(*value);
    else if (auto value = powerInteger(*registry, "DesignCycleCount70")) reading.designCycleCount = static_cast<int>(*value);
    if (auto failure = powerInteger(*registry, "PermanentFailureStatus")) reading.permanentFailure = *failure != 0;
    reading.isCharging = powerBool(*registry, "IsCharging").value_or(false);
    if (auto current = powerInteger(*registry, "CurrentCapacity")) reading.currentCapacity = static_cast<int>(*current);
    reading.mirroredPercent = cachedPercent();
    return reading;
}

std::optional<int> BatteryHealthMirror::cachedPercent() {
    std::unique_lock guard(lock_);
    auto percent = cache_.percent;
    bool fresh = cache_.readAt && std::chrono::duration<double>(now() - *cache_.readAt).count() < kFreshSeconds;
    if (fresh || cache_.refreshing) return percent;
    cache_.refreshing = true;
    guard.unlock();
    auto task = [this] { refresh(); };
    if (start_) {
        start_(task);
    } else {
        // The previous refresh has finished (refreshing was false), so this
        // join returns at once.
        if (worker_.joinable()) worker_.join();
        worker_ = std::jthread(task);
    }
    return percent;
}

void BatteryHealthMirror::refresh() {
    auto value = runSystemProfiler();
    {
        std::lock_guard guard(lock_);
        if (value) cache_.percent = value;
        cache_.readAt = now();
        cache_.refreshing = false;
    }
    if (!value) refreshLog_.notice("system_profiler published no battery maximum capacity; keeping any cached value");
}

std::optional<int> BatteryHealthMirror::runSystemProfiler() {
    if (!runner_) return std::nullopt;
    auto result = runner_->run("/usr/sbin/system_profiler", {"SPPowerDataType", "-json"}, kToolTimeoutSeconds);
    if (result.exit == -1) {
        refreshLog_.error("could not run system_profiler: {}", pub(result.err.empty() ? "it did not start" : result.err));
        return std::nullopt;
    }
    if (result.exit == -2) {
        // A tool that hangs must not hold the mirror: no value this time.
        refreshLog_.error("system_profiler did not answer within {}s", pub(static_cast<long>(kToolTimeoutSeconds)));
        return std::nullopt;
    }
    if (result.exit != 0) {
        refreshLog_.error("system_profiler exited {}", pub(result.exit));
        return std::nullopt;
    }
    return parseMaximumCapacity(result.out);
}

std::optional<int> BatteryHealthMirror::parseMaximumCapacity(std::string_view output) {
    auto json = nlohmann::json::parse(output, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto entries = json.find("SPPowerDataType");
    if (entries == json.end() || !entries->is_array() || entries->empty()) return std::nullopt;
    for (const auto& entry : *entries) {
        if (!entry.is_object()) continue;
        auto health = entry.find("sppower_battery_health_info");
        if (health == entry.end() || !health->is_object()) continue;
        auto capacity = health->find("sppower_battery_health_maximum_capacity");
        if (capacity == health->end() || !capacity->is_string()) continue;
        std::string digits;
        for (char c : capacity->get_ref<const std::string&>())
            if (c >= '0' && c <= '9') digits.push_back(c);
        if (digits.empty()) continue;
        if (const auto value = wholeNumber<int>(digits); value && *value >= 1 && *value <= 100) return *value;
    }
    return std::nullopt;
}

}  // namespace vantry
