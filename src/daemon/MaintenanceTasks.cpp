#include "daemon/MaintenanceTasks.h"
#include "base/Text.h"
#include "platform/AreaLogs.h"

#include "daemon/ToolRunner.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "privileged/DnsFlushCommand.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vantry::daemon {

namespace {

std::string lsofSection(const DaemonTools& tools, const char* state) {
    auto run = runTool(tools.lsof, {"-nP", "-iTCP", state, "-F", "pcnT"}, false);
    return run.started ? run.output : std::string();
}

}  // namespace

const std::set<std::string, std::less<>>& maintenanceAllowList() {
    static const std::set<std::string, std::less<>> list{"dns", "launchservices"};
    return list;
}

namespace {

struct StepsOutcome {
    int exit = 0;
    std::string output;
};

// Runs the programs one after another; the first that fails ends the task.
StepsOutcome runSteps(const std::vector<std::pair<ToolPath, std::vector<std::string>>>& steps) {
    StepsOutcome outcome;
    for (const auto& [tool, arguments] : steps) {
        auto run = runTool(tool, arguments, true);
        if (!run.started) return {-1, run.startError};
        if (!run.output.empty()) outcome.output += run.output;
        if (run.exit != 0) return {run.exit, trimmed(outcome.output)};
    }
    outcome.output = trimmed(outcome.output);
    return outcome;
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

StepsOutcome flushDnsCache(const DaemonTools& tools) {
    auto command = dnsFlushCommand([&tools](const std::string& tool) -> std::optional<std::string> {
        const std::string path = locateTool(tool == "resolvectl" ? tools.resolvectl : tools.nscd);
        if (::access(path.c_str(), X_OK) != 0) return std::nullopt;
        return path;
    });
    if (!command) return {-1, "No DNS cache on this computer"};
    return runSteps({{ToolPath{command->front(), false}, {command->begin() + 1, command->end()}}});
}

StepsOutcome rebuildOpenWith(const DaemonTools& tools) {
    std::vector<std::pair<ToolPath, std::vector<std::string>>> steps;
    const std::string desktops = locateTool(tools.updateDesktopDatabase);
    if (::access(desktops.c_str(), X_OK) != 0) return {-1, "update-desktop-database is not installed"};
    for (const char* folder : {"/usr/share/applications", "/usr/local/share/applications"}) {
        const std::string path = SystemRoot::resolve(folder);
        if (isFolder(path)) steps.push_back({ToolPath{desktops, false}, {path}});
    }
    const std::string mime = locateTool(tools.updateMimeDatabase);
    if (::access(mime.c_str(), X_OK) == 0) {
        for (const char* folder : {"/usr/share/mime", "/usr/local/share/mime"}) {
            const std::string path = SystemRoot::resolve(folder);
            if (isFolder(path + "/packages")) steps.push_back({ToolPath{mime, false}, {path}});
        }
    }
    return runSteps(steps);
}

}  // namespace

std::vector<MaintenanceResult> runMaintenance(const DaemonTools& tools, const std::vector<std::string>& taskIDs) {
    std::vector<MaintenanceResult> results;
    results.reserve(taskIDs.size());
    const auto& allowList = maintenanceAllowList();
    for (const auto& id : taskIDs) {
        if (!allowList.contains(id)) {
            daemonLog().error("maintenance rejected: unknown task id '{}'", priv(id));
            results.push_back({id, false, -1, "Unknown maintenance task"});
            continue;
        }
        auto outcome = id == "dns" ? flushDnsCache(tools) : rebuildOpenWith(tools);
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

std::string systemNetworkConnections(const DaemonTools& tools) {
    std::string listening = lsofSection(tools, "-sTCP:LISTEN");
    std::string established = lsofSection(tools, "-sTCP:ESTABLISHED");
    return listening + std::string(kSectionSeparator) + established;
}

}  // namespace vantry::daemon
