#pragma once

#include "processes/Spawner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One app's traffic in one usage scan: its processes' summed rates since the
// previous scan (bytes per second) and cumulative totals (bytes).
struct AppBandwidth {
    // The app's key: its bundle or desktop entry path, else the executable's
    // path, else "unidentified".
    std::string id;
    std::string name;
    std::optional<std::string> bundlePath;  // absent for plain executables and "unidentified"
    std::optional<SpawnerKind> kind;        // absent for "unidentified"
    std::vector<std::int32_t> pids;         // ascending
    double downBps = 0;
    double upBps = 0;
    std::uint64_t totalDownBytes = 0;
    std::uint64_t totalUpBytes = 0;
    // Of the totals, the bytes of connections within this computer (both ends
    // loopback or its own addresses); the rest went over the network.
    std::uint64_t localDownBytes = 0;
    std::uint64_t localUpBytes = 0;

    friend bool operator==(const AppBandwidth&, const AppBandwidth&) = default;
};

// The key of traffic that no app could be named for.
inline constexpr const char* kUnidentifiedAppKey = "unidentified";

}  // namespace vantry
