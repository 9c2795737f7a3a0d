#pragma once

#include "daemon/PeerProcess.h"
#include "privileged/DaemonOperation.h"
#include "privileged/DaemonRefusal.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantry::daemon {

// Decides whether one request is served, before anything is done for it:
// the process that connected must still be there (its pidfd alive, its start
// time unchanged) before polkit is asked and again once polkit has answered;
// polkit must authorise the operation's action for that process; and an
// operation on other users' things needs an administrator whatever polkit
// says. Nothing when the request may go ahead, else the refusal.
class RequestGate {
public:
    // polkit, or (tests of everything else) a gate that lets every request of
    // a live caller through.
    enum class Authority { polkit, none };

    RequestGate(Authority authority, gid_t administrators) : authority_(authority), administrators_(administrators) {}

    std::optional<DaemonRefusal> admit(const PeerProcess& peer, DaemonOperation operation) const;

private:
    Authority authority_;
    gid_t administrators_;
};

}  // namespace vantry::daemon
