#pragma once

#include "network/NetHistoryRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The port part of a remote endpoint as the host rows show it: ":" and what
// follows "]:" for a bracketed address, else from the last ":" on, else the
// whole text ("[fe80::1]:443" and "192.0.2.7:443" both give ":443").
std::string hostPortText(std::string_view remote);

// A machine-wide rate as the stats strip shows it, by the one byte rule:
// "1.5" "MB/s", "2" "kB/s", "999" "bytes/s" (fraction dropped).
struct LiveRate {
    std::string number;
    std::string unit;
    friend bool operator==(const LiveRate&, const LiveRate&) = default;
};
LiveRate liveRate(double bytesPerSecond);

// A bucket's rates: its bytes over its seconds, 0 without seconds.
double downRate(const NetBucket& bucket);
double upRate(const NetBucket& bucket);

// The spoken value of the traffic chart: "Collecting traffic" for an empty
// series, else "Down 1.5M, up 34K, last 5 min" from the newest bucket. The
// English text, the key of its translation.
std::string chartSpokenValue(const std::vector<NetBucket>& series, NetRange range);

// The page's traffic in the words every part of it uses, one state at a
// time: "Collecting per-app traffic…" until rates are measured, then "No
// network activity" at rest; "" while apps are active (they are listed).
enum class TrafficPhase { collecting, atRest, active };
std::string trafficPhaseText(TrafficPhase phase);

// The djb2 hash of the id's UTF-8 bytes (64-bit, wrapping), its magnitude
// modulo 6: the index into the six traffic colours.
std::size_t trafficColorIndex(std::string_view appID);

}  // namespace vantry
