#pragma once

#include <array>
#include <string_view>

namespace vantry {

// The app's periodic jobs, in the order the scheduler creates their timers.
enum class PollingJobID {
    heartbeat,
    memory,
    sensors,
    process,
    vitals,
    monitors,
    devices,
    bin,
    overview,
    overviewSlow,
    network,
    networkUsage,
};

// How often a job runs: seconds between fires, the slack the timer may
// take, how much it is thinned while no window or popover shows (1: never),
// and whether it also fires once shortly after launch.
struct PollingJobSpec {
    PollingJobID id;
    std::string_view name;
    double interval;
    double tolerance;
    int hiddenStride;
    bool firesAtLaunch;
    double launchDelay;
};

inline constexpr std::array<PollingJobSpec, 12> kPollingJobTable{{
    {PollingJobID::heartbeat, "heartbeat", 5, 1, 1, false, 0},
    {PollingJobID::memory, "memory", 6, 1.5, 5, false, 0},
    {PollingJobID::sensors, "sensors", 5, 1, 6, false, 0},
    {PollingJobID::process, "process", 10, 2, 1, false, 0},
    {PollingJobID::vitals, "vitals", 2, 0.5, 1, false, 0},
    {PollingJobID::monitors, "monitors", 5, 1, 1, false, 0},
    {PollingJobID::devices, "devices", 60, 10, 3, false, 0},
    {PollingJobID::bin, "bin", 5, 1, 6, true, 30},
    {PollingJobID::overview, "overview", 60, 10, 3, true, 0},
    {PollingJobID::overviewSlow, "overviewSlow", 3600, 300, 1, true, 30},
    {PollingJobID::network, "network", 5, 1, 1, false, 0},
    {PollingJobID::networkUsage, "networkUsage", 2, 0.4, 1, false, 0},
}};

}  // namespace vantry
