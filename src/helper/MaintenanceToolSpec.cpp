#include "helper/MaintenanceToolSpec.h"

#include "platform/CommandRunner.h"
#include "platform/SystemRoot.h"
#include "privileged/DnsFlushCommand.h"

#include <sys/stat.h>

#include <cstdlib>

namespace vantry {

namespace {

std::optional<std::string> found(std::string path) {
    if (path.empty()) return std::nullopt;
    return path;
}

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isKdeDesktop(const std::string& desktop) {
    for (std::size_t at = 0; at <= desktop.size();) {
        auto end = desktop.find(':', at);
        if (end == std::string::npos) end = desktop.size();
        if (desktop.substr(at, end - at) == "KDE") return true;
        at = end + 1;
    }
    return false;
}

MaintenanceToolSpec openWith(const MaintenanceTools& tools) {
    MaintenanceToolSpec row{{"launchservices", "Rebuild “Open With” lists",
                             "Fixes duplicate or wrong “Open With” entries. Needs admin for the system's own lists.",
                             "square.stack.3d.up", false, true, true},
                            MaintenanceToolAnswer::notInstalled,
                            {},
                            false};
    auto desktops = tools.find("update-desktop-database");
    if (!desktops) return row;
    row.tool = MaintenanceToolAnswer::installed;
    const std::string applications = tools.dataHome + "/applications";
    if (tools.folderExists(applications))
        row.steps.push_back({{*desktops, applications}, "rebuild your own “Open With” list"});
    if (auto mime = tools.find("update-mime-database"); mime && tools.folderExists(tools.dataHome + "/mime/packages"))
        row.steps.push_back({{*mime, tools.dataHome + "/mime"}, "rebuild your own file types"});
    row.viaHelper = tools.findSystem("update-desktop-database").has_value();
    row.task.requiresAdmin = row.viaHelper;
    return row;
}

MaintenanceToolSpec flushDns(const MaintenanceTools& tools) {
    MaintenanceToolSpec row{{"dns", "Flush DNS cache", "Fixes stale DNS after a network or VPN change. Needs admin.",
                             "network", true, true, true},
                            MaintenanceToolAnswer::notInstalled,
                            {},
                            true};
    if (dnsFlushCommand(tools.findSystem)) row.tool = MaintenanceToolAnswer::installed;
    return row;
}

MaintenanceToolSpec reindex(const MaintenanceTools& tools) {
    MaintenanceToolSpec row{{"spotlight", "Reindex desktop search",
                             "Fixes broken or incomplete search. Erases & rebuilds the index — search is degraded "
                             "while it runs.",
                             "magnifyingglass", false, true, true},
                            MaintenanceToolAnswer::notInstalled,
                            {},
                            false};
    if (isKdeDesktop(tools.desktop)) {
        for (const char* name : {"balooctl6", "balooctl"}) {
            if (auto baloo = tools.find(name)) {
                row.steps = {{{*baloo, "purge"}, "erase the search index"},
                             {{*baloo, "enable"}, "turn indexing back on"}};
                break;
            }
        }
    } else {
        for (const char* name : {"localsearch", "tracker3"}) {
            if (auto tracker = tools.find(name)) {
                row.steps = {{{*tracker, "reset", "--filesystem"}, "erase the search index"},
                             {{*tracker, "daemon", "--start"}, "start indexing again"}};
                break;
            }
        }
    }
    if (!row.steps.empty()) row.tool = MaintenanceToolAnswer::installed;
    return row;
}

}  // namespace

MaintenanceTools MaintenanceTools::current() {
    MaintenanceTools tools;
    tools.find = [](const std::string& program) { return resolveProgram(program); };
    tools.findSystem = [](const std::string& program) { return found(findOnSearchPath(program, systemFolders())); };
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    tools.dataHome = dataHome && dataHome[0] == '/' ? std::string(dataHome) : homeFolder() + "/.local/share";
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    tools.desktop = desktop ? desktop : "";
    tools.folderExists = [](const std::string& folder) {
        struct stat info {};
        return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    };
    return tools;
}

std::string MaintenanceToolSpec::commandText() const {
    std::string text;
    for (const auto& step : steps) {
        if (!text.empty()) text += "; ";
        text += baseName(step.command.front());
        for (std::size_t index = 1; index < step.command.size(); ++index) text += " " + step.command[index];
    }
    if (viaHelper) {
        if (!text.empty()) text += "; ";
        text += task.id == "dns" ? "as administrator: flush the DNS cache"
                            : "as administrator: rebuild the system's “Open With” lists";
    }
    return text.empty() ? std::string("true") : text;
}

std::vector<MaintenanceToolSpec> MaintenanceToolSpec::catalogue(const MaintenanceTools& tools) {
    return {openWith(tools), flushDns(tools), reindex(tools)};
}

}  // namespace vantry
