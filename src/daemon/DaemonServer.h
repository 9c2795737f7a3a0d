#pragma once

#include "daemon/CallerScreen.h"
#include "daemon/ConnectionSession.h"
#include "daemon/DaemonConfig.h"
#include "daemon/FanEngine.h"
#include "daemon/PeerProcess.h"
#include "daemon/RequestGate.h"
#include "daemon/RequestHandler.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantry::daemon {

// Accepts connections and serves them from one event loop and a few
// workers, never a thread per connection. Each connection's process is held
// by its pidfd; its requests are read, authorised (RequestGate) and answered
// one at a time and in order, different connections' in parallel up to the
// number of workers. Connections are capped per user and in all, the frame
// lengths they announce are capped together, and a connection idle past the
// limit is closed. When the last open connection ends, every fan the daemon
// forced is handed back; with none open for the exit limit, the process
// exits (its socket unit starts it again).
class DaemonServer {
public:
    DaemonServer(FanEngine& engine, ServiceContext context, std::vector<std::string> allowedClients,
                 ServerLimits limits, RequestGate gate)
        : engine_(engine),
          context_(std::move(context)),
          allowedClients_(canonicalExecutables(allowedClients)),
          limits_(limits),
          gate_(gate) {}

    // Serves for the life of the process (or until it exits when idle).
    [[noreturn]] void run(int listeningSocket);

private:
    struct Connection;
    using Clock = std::chrono::steady_clock;

    void accept(int listeningSocket);
    void admit(int fd);
    void readFrom(const std::shared_ptr<Connection>& connection);
    void work();
    void serve(const std::shared_ptr<Connection>& connection);
    void rearm(const std::shared_ptr<Connection>& connection);
    // Under lock_.
    void closeLocked(const std::shared_ptr<Connection>& connection, const std::string& why);
    void sweep();

    FanEngine& engine_;
    ServiceContext context_;
    std::vector<std::string> allowedClients_;
    ServerLimits limits_;
    RequestGate gate_;
    int epoll_ = -1;

    // Guards everything below.
    std::mutex lock_;
    std::condition_variable workToDo_;
    std::map<int, std::shared_ptr<Connection>> connections_;
    std::map<uid_t, std::size_t> perUser_;
    std::deque<std::shared_ptr<Connection>> queue_;
    std::size_t announcedBytes_ = 0;
    std::size_t working_ = 0;
    Clock::time_point emptySince_ = Clock::now();
};

}  // namespace vantry::daemon
