#pragma once

#include "network/NetworkSocket.h"

namespace vantry {

// What views and quick tools ask of the network service. Every call returns
// at once on the main thread; the results land in the network state and
// outcomes reach the user as toasts.
class NetworkServicing {
public:
    virtual ~NetworkServicing() = default;

    // One listing of sockets, Unix sockets and host names; nothing while one runs.
    virtual void refreshSockets() = 0;
    // One per-app traffic reading; nothing while one runs.
    virtual void refreshUsage() = 0;
    // Ends the process that holds the socket's port: exactly the process the
    // listing saw (pid and start time), never pid 1 or below or this app.
    virtual void closePort(NetworkSocket socket) = 0;
};

}  // namespace vantry
