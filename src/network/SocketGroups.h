#pragma once

#include "network/AppBandwidth.h"
#include "network/NetworkSocket.h"

#include <string>
#include <vector>

namespace vantry {

// The network page's sockets sorted for its summary: developers' listeners
// and the system's by port, open connections by process name then port;
// each group keeps the first socket of an id.
struct SocketGroups {
    std::vector<NetworkSocket> devListening;
    std::vector<NetworkSocket> systemListening;
    std::vector<NetworkSocket> active;
    friend bool operator==(const SocketGroups&, const SocketGroups&) = default;

    static SocketGroups of(const std::vector<NetworkSocket>& sockets);
};

// "4 active apps · 2 listening · 3 connections · live" (the connections part
// only with some); while the traffic is still collecting, "Collecting
// traffic" stands for the apps, which no reading has counted yet. English;
// the words do not change with the count.
std::string networkSubtitle(const std::vector<AppBandwidth>& usage, const SocketGroups& groups,
                            bool collecting = false);

}  // namespace vantry
