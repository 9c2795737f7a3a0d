#pragma once

#include "daemon/DaemonConfig.h"
#include "daemon/FanEngine.h"
#include "privileged/DaemonRequest.h"

#include <sys/types.h>

#include <functional>

#include <nlohmann/json.hpp>

namespace vantry::daemon {

// What every connection's service shares besides the fans.
struct ServiceContext {
    DaemonTools tools;
    // Ends the process with status 0 about 0.2 s from now (terminate-for-update).
    std::function<void()> scheduleExit;
};

// The object each admitted connection gets, bound to the caller's effective
// uid; it is the only thing kept about the caller. Every operation runs to its
// end on the connection's thread and gives exactly one reply.
class RequestHandler {
public:
    RequestHandler(FanEngine& engine, uid_t peerUid, const ServiceContext& context)
        : engine_(engine), peerUid_(peerUid), context_(context) {}

    uid_t peerUid() const { return peerUid_; }

    // The reply object for one request (with the request's "seq").
    nlohmann::json handle(const DaemonRequest& request);

private:
    FanEngine& engine_;
    uid_t peerUid_;
    const ServiceContext& context_;
};

}  // namespace vantry::daemon
