#include "daemon/MaintenanceTasks.h"
#include "base/Text.h"
#include "platform/AreaLogs.h"

#include "daemon/ToolRunner.h"
#include "platform/Log.h"
#include "privileged/DnsFlushCommand.h"

#include <unistd.h>

namespace vantry::daemon {

namespace {

std::string lsofSection(const DaemonTools& tools, const char* state) {
    auto run = runTool(tools.lsof, {"-nP", "-iTCP", state, "-F", "pcnT"}, false);
    return run.started ? run.output : std::string();
}

}  // namespace

const std::map<std::string, std::string, std::less<>>& maintenanceAllowList() {
    static const std::map<std::string, std::string, std::less<>> list{
        {"dns", "dscacheutil -flushcache; killall -HUP mDNSResponder"},
        {"spotlight", "mdutil -i on /; mdutil -E /"},
        {"energy.0", "pmset -a powermode 0"},
        {"energy.1", "pmset -a powermode 1"},
        {"energy.2", "pmset -a powermode 2"},
    };
    return list;
}

ShellOutcome runShellCommand(const DaemonTools& tools, const std::string& command) {
    auto run = runTool(tools.shell, {"-c", command}, true);
    if (!run.started) return {-1, run.startError};
    return {run.exit, trimmed(run.output)};
}

namespace {

ShellOutcome flushDnsCache(const DaemonTools& tools) {
    auto command = dnsFlushCommand([&tools](const std::string& tool) -> std::optional<std::string> {
        const std::string path = locateTool(tool == "resolvectl" ? tools.resolvectl : tools.nscd);
        if (::access(path.c_str(), X_OK) != 0) return std::nullopt;
        return path;
    });
    if (!command) return {-1, "No DNS cache on this computer"};
    auto run = runTool(ToolPath{command->front(), false}, {command->begin() + 1, command->end()}, true);
    if (!run.started) return {-1, run.startError};
    return {run.exit, trimmed(run.output)};
}

}  // namespace

std::vector<MaintenanceResult> runMaintenance(const DaemonTools& tools, const std::vector<std::string>& taskIDs) {
    std::vector<MaintenanceResult> results;
    results.reserve(taskIDs.size());
    const auto& allowList = maintenanceAllowList();
    for (const auto& id : taskIDs) {
        auto found = allowList.find(id);
        if (found == allowList.end()) {
            daemonLog().error("maintenance rejected: unknown task id '{}'", priv(id));
            results.push_back({id, false, -1, "Unknown maintenance task"});
            continue;
        }
        auto outcome = id == "dns" ? flushDnsCache(tools) : runShellCommand(tools, found->second);
        if (outcome.exit != 0) {
            daemonLog().error("maintenance '{}' failed (exit {})", pub(id), pub(outcome.exit));
            results.push_back({id, false, outcome.exit, std::move(outcome.output)});
        } else {
            daemonLog().notice("maintenance '{}' ok", pub(id));
            results.push_back({id, true, 0, std::move(outcome.output)});
        }
    }
    return results;
}

std::string dumpBackgroundItems(const DaemonTools& tools) {
    auto run = runTool(tools.sfltool, {"dumpbtm"}, false);
    return run.started ? run.output : std::string();
}

std::string systemNetworkConnections(const DaemonTools& tools) {
    std::string listening = lsofSection(tools, "-sTCP:LISTEN");
    std::string established = lsofSection(tools, "-sTCP:ESTABLISHED");
    return listening + std::string(kSectionSeparator) + established;
}

}  // namespace vantry::daemon
