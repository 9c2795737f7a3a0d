#include "daemon/ActLog.h"

#include "platform/AreaLogs.h"
#include "platform/Log.h"

namespace vantry::daemon {

void logAct(const Actor& actor, std::string_view path, std::string_view outcome, bool privatePath) {
    const auto verb = rawValue(actor.verb);
    if (privatePath) {
        daemonLog().notice("act verb={} uid={} pid={} path={} {}", pub(verb), pub(actor.uid), pub(actor.pid),
                           priv(path), pub(outcome));
    } else {
        daemonLog().notice("act verb={} uid={} pid={} path={} {}", pub(verb), pub(actor.uid), pub(actor.pid),
                           pub(path), pub(outcome));
    }
}

void logRefusedBatch(const Actor& actor, std::size_t total, const std::map<std::string, std::size_t>& reasons) {
    std::size_t refused = 0;
    std::string counts;
    for (const auto& [reason, count] : reasons) {
        refused += count;
        if (!counts.empty()) counts += ", ";
        counts += reason + " " + std::to_string(count);
    }
    if (refused == 0) return;
    daemonLog().error("refused verb={} uid={} pid={} {} of {} paths: {}", pub(rawValue(actor.verb)), pub(actor.uid),
                      pub(actor.pid), pub(refused), pub(total), pub(counts));
}

}  // namespace vantry::daemon
