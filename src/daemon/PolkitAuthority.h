#pragma once

#include "daemon/PeerProcess.h"

#include <expected>
#include <string>
#include <string_view>

namespace vantry::daemon {

// polkit's answer for one action and one subject (CheckAuthorization on
// org.freedesktop.PolicyKit1 on the system bus, interaction allowed).
struct AuthorityAnswer {
    bool authorized = false;
    // Not authorised yet, but would be after authentication: with
    // interaction allowed this means no agent was there to ask.
    bool challenge = false;
    // An agent asked and the prompt was dismissed.
    bool dismissed = false;
};

// Asks polkit whether the subject may perform the action. The subject is a
// unix-process as Debian 12's polkit 122 takes it: pid (u), start-time (t)
// and uid (i), all three from the connection, never looked up again. The
// call waits as long as an agent's prompt is open. Each thread keeps its own
// connection to the bus (the system bus, or DBUS_SYSTEM_BUS_ADDRESS). The
// error, for the log, when polkit could not be asked.
std::expected<AuthorityAnswer, std::string> checkAuthorization(const PeerProcess& subject, std::string_view actionId);

}  // namespace vantry::daemon
