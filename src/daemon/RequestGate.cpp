#include "daemon/RequestGate.h"

#include "daemon/PolkitAuthority.h"
#include "platform/AreaLogs.h"
#include "platform/Log.h"
#include "privileged/DaemonAuthorization.h"

namespace vantry::daemon {

std::optional<DaemonRefusal> RequestGate::admit(const PeerProcess& peer, DaemonOperation operation) const {
    const auto verb = rawValue(operation);
    auto refuse = [&](DaemonRefusal refusal, std::string_view why) {
        daemonLog().error("refused verb={} uid={} pid={}: {} ({})", pub(verb), pub(peer.uid()), pub(peer.pid()),
                          pub(rawValue(refusal)), pub(why));
        return refusal;
    };
    if (!peer.isStillThere()) return refuse(DaemonRefusal::callerGone, "the process that connected is gone");
    if (DaemonAuthorization::needsAdministrator(operation) && !peer.isAdministrator(administrators_)) {
        return refuse(DaemonRefusal::notPermitted, "other users' things are for an administrator");
    }
    if (authority_ == Authority::none) return std::nullopt;
    const auto action = DaemonAuthorization::actionFor(operation);
    auto answer = checkAuthorization(peer, action.id);
    if (!answer) return refuse(DaemonRefusal::authorityUnavailable, answer.error());
    // The answer was for the process polkit looked at; it counts only while
    // that is still the one that connected.
    if (!peer.isStillThere()) return refuse(DaemonRefusal::callerGone, "the process ended while polkit decided");
    if (answer->authorized) return std::nullopt;
    if (answer->dismissed) return refuse(DaemonRefusal::dismissed, action.id);
    if (answer->challenge) return refuse(DaemonRefusal::noWayToAsk, action.id);
    return refuse(DaemonRefusal::notAuthorized, action.id);
}

}  // namespace vantry::daemon
