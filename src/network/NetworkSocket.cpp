/*
 * Converts socket states to and from text, cuts the host out of a remote endpoint and decides
 * which listeners count as development ports.
 */
#include "network/NetworkSocket.h"

namespace vantry {

std::string_view rawValue(NetworkState state) {
    return state == NetworkState::listening ? "listening" : "established";
}

std::optional<NetworkState> networkStateFromRaw(std::string_view raw) {
    if (raw == "listening") return NetworkState::listening;
    if (raw == "established") return NetworkState::established;
    return std::nullopt;
}

std::optional<std::string> NetworkSocket::remoteHost() const {
    if (!remote) return std::nullopt;
    const std::string& text = *remote;
    if (text.starts_with('[')) {
        if (const auto close = text.find(']'); close != std::string::npos) return text.substr(1, close - 1);
    }
    // Cutting at the last colon turns "fe80::1:443" into "fe80::1"; ":443" gives an empty host,
    // not an absent one.
    if (const auto colon = text.rfind(':'); colon != std::string::npos) return text.substr(0, colon);
    if (text.empty()) return std::nullopt;
    return text;
}

bool NetworkSocket::isDevPort() const {
    // An absent `spawnerKind` differs from both excluded kinds, so such a listener still
    // qualifies.
    return state == NetworkState::listening && !servicePorts().contains(port) &&
           spawnerKind != SpawnerKind::container && spawnerKind != SpawnerKind::daemon;
}

const std::set<int>& NetworkSocket::servicePorts() {
    static const std::set<int> ports{22, 53, 80, 443, 88, 548, 631, 1024, 5353, 5432, 6379, 3306, 27017, 11211, 2375, 2376};
    return ports;
}

}  // namespace vantry
