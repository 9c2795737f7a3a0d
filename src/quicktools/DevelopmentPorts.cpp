#include "quicktools/DevelopmentPorts.h"

#include <algorithm>

namespace vantry {

std::vector<NetworkSocket> developmentSockets(const std::vector<NetworkSocket>& sockets) {
    std::vector<NetworkSocket> kept;
    for (const NetworkSocket& socket : sockets)
        if (socket.isDevPort()) kept.push_back(socket);
    std::stable_sort(kept.begin(), kept.end(), [](const NetworkSocket& a, const NetworkSocket& b) { return a.port < b.port; });
    return kept;
}

std::string portHolder(const NetworkSocket& socket) { return socket.project.value_or(socket.processName); }

}  // namespace vantry
