#include "network/TrafficTexts.h"

#include "ui/ValueFormatting.h"

#include <cmath>
#include <cstdint>

namespace vantry {

std::string hostPortText(std::string_view remote) {
    if (const auto bracket = remote.find("]:"); bracket != std::string_view::npos)
        return ":" + std::string(remote.substr(bracket + 2));
    if (const auto colon = remote.rfind(':'); colon != std::string_view::npos) return std::string(remote.substr(colon));
    return std::string(remote);
}

LiveRate liveRate(double rate) {
    auto [number, unit] = rateParts(std::isfinite(rate) ? rate : 0.0);
    return {std::move(number), std::move(unit)};
}

double downRate(const NetBucket& bucket) { return bucket.seconds > 0 ? bucket.downBytes / bucket.seconds : 0; }
double upRate(const NetBucket& bucket) { return bucket.seconds > 0 ? bucket.upBytes / bucket.seconds : 0; }

std::string chartSpokenValue(const std::vector<NetBucket>& series, NetRange range) {
    if (series.empty()) return "Collecting traffic";
    const NetBucket& last = series.back();
    return "Down " + formatCompactBytes(downRate(last)) + ", up " + formatCompactBytes(upRate(last)) + ", last " +
           std::string(label(range));
}

std::size_t trafficColorIndex(std::string_view appID) {
    std::uint64_t h = 5381;  // unsigned: the same bits as the signed hash, wrapping
    for (unsigned char byte : appID) h = h * 33 + byte;
    const auto signedHash = static_cast<std::int64_t>(h);
    const std::uint64_t magnitude = signedHash < 0 ? (~h + 1) : h;
    return static_cast<std::size_t>(magnitude % 6);
}

std::string trafficPhaseText(TrafficPhase phase) {
    switch (phase) {
        case TrafficPhase::collecting: return "Collecting per-app traffic\u2026";
        case TrafficPhase::atRest: return "No network activity";
        case TrafficPhase::active: break;
    }
    return {};
}

}  // namespace vantry
