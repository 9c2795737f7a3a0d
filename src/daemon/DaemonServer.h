#pragma once

#include "daemon/CallerScreen.h"
#include "daemon/FanEngine.h"
#include "daemon/RequestHandler.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vantry::daemon {

// Accepts connections, screens each caller and serves every admitted
// connection on a thread of its own (its requests one at a time, connections
// in parallel). When the last open connection ends, every fan the daemon
// forced is handed back.
class DaemonServer {
public:
    DaemonServer(FanEngine& engine, ServiceContext context, std::vector<std::string> allowedClients)
        : engine_(engine), context_(std::move(context)), allowedClients_(canonicalExecutables(allowedClients)) {}

    // Serves for the life of the process.
    [[noreturn]] void run(int listeningSocket);

private:
    void serve(int connection, Caller caller);
    void connectionEnded();

    FanEngine& engine_;
    ServiceContext context_;
    std::vector<std::string> allowedClients_;
    // Guards activeConnections_ only; never held together with the engine's lock.
    std::mutex countLock_;
    std::int64_t activeConnections_ = 0;
};

}  // namespace vantry::daemon
