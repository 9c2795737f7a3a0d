#pragma once

#include "daemon/ActLog.h"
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

// The object each admitted connection gets, bound to the caller's uid and
// pid (the connection's credentials); it is the only thing kept about the
// caller. Every operation runs to its end and gives exactly one reply; every
// privileged act is written to the log with who asked for it.
class RequestHandler {
public:
    RequestHandler(FanEngine& engine, uid_t peerUid, pid_t peerPid, const ServiceContext& context)
        : engine_(engine), peerUid_(peerUid), peerPid_(peerPid), context_(context) {}

    uid_t peerUid() const { return peerUid_; }

    // The reply object for one request (with the request's "seq"); the
    // request has been authorised.
    nlohmann::json handle(const DaemonRequest& request);

    // This connection forced a fan and has not handed the fans back: closing
    // it for idleness would hand them back under the user.
    bool holdsForcedFans() const { return holdsForcedFans_; }

private:
    Actor actor(DaemonOperation verb) const { return Actor{peerUid_, peerPid_, verb}; }

    FanEngine& engine_;
    uid_t peerUid_;
    pid_t peerPid_;
    const ServiceContext& context_;
    bool holdsForcedFans_ = false;
};

}  // namespace vantry::daemon
