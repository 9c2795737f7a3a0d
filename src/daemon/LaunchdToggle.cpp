#include "daemon/LaunchdToggle.h"

#include "daemon/ToolRunner.h"
#include "platform/Log.h"
#include "privileged/PrivilegedLaunchd.h"

namespace vantry::daemon {

namespace {

int runLaunchctl(const DaemonTools& tools, const std::vector<std::string>& arguments) {
    return runTool(tools.launchctl, arguments, false).exit;
}

}  // namespace

FanAnswer setLaunchdItem(const DaemonTools& tools, const std::string& label, const std::string& plistPath,
                         bool enable, uid_t peerUid) {
    static const Log log("daemon");
    auto outcome = PrivilegedLaunchd::evaluate(plistPath, label, peerUid);
    if (const auto* refused = std::get_if<PrivilegedLaunchd::Refused>(&outcome)) {
        log.error("systemd toggle refused ({}): {}", pub(rawValue(refused->refusal)), priv(label));
        return {false, "That background item is not one Vantry's helper may change."};
    }
    const auto& domain = std::get<PrivilegedLaunchd::Allowed>(outcome).domain;
    std::string target = PrivilegedLaunchd::serviceTarget(domain, label);
    std::string domainText = PrivilegedLaunchd::domainText(domain);

    std::optional<std::string> error;
    if (enable) {
        int first = runLaunchctl(tools, {"enable", target});
        int second = runLaunchctl(tools, {"bootstrap", domainText, plistPath});
        if (first != 0) {
            error = "launchctl enable failed";
        } else if (second != 0) {
            error = "launchctl bootstrap failed";
        }
    } else {
        int first = runLaunchctl(tools, {"bootout", target});
        int second = runLaunchctl(tools, {"disable", target});
        if (first != 0) {
            error = "launchctl bootout failed";
        } else if (second != 0) {
            error = "launchctl disable failed";
        }
    }
    log.notice("systemd {} in {} → {}", pub(enable ? "enable" : "disable"), pub(domainText),
               pub(error ? "failed" : "ok"));
    return {!error, error};
}

}  // namespace vantry::daemon
