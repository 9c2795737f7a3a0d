#include "daemon/DaemonConfig.h"

#include "privileged/DaemonIdentity.h"

#include <cstdlib>

namespace vantry::daemon {

std::expected<DaemonConfig, std::string> parseDaemonArguments(const std::vector<std::string>& arguments,
                                                              bool startedByPrompt) {
    DaemonConfig config;
    std::vector<std::string> clients;
    if (startedByPrompt && (arguments.empty() || arguments.front() != "--run-maintenance"))
        return std::unexpected("started by the administrator prompt: only --run-maintenance is taken");
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& name = arguments[index];
        if (name == "--run-maintenance") {
            std::vector<std::string> ids(arguments.begin() + static_cast<std::ptrdiff_t>(index) + 1, arguments.end());
            if (ids.empty()) return std::unexpected("--run-maintenance takes at least one task id");
            config.maintenanceTaskIDs = std::move(ids);
            break;
        }
        if (name == "--hand-back-fans") {
            config.handBackFansOnly = true;
            continue;
        }
        if (name == "--without-polkit") {
            config.authorizeWithPolkit = false;
            continue;
        }
        if (index + 1 >= arguments.size()) return std::unexpected("missing value for " + name);
        const std::string& value = arguments[++index];
        if (value.empty()) return std::unexpected("empty value for " + name);
        if (name == "--socket") {
            config.socketPath = value;
        } else if (name == "--idle-timeout" || name == "--exit-when-idle") {
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(seconds > 0) || seconds > 86400) {
                return std::unexpected(name + " takes a number of seconds");
            }
            const auto span = std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
            if (name == "--idle-timeout") {
                config.limits.idleTimeout = span;
            } else {
                config.limits.exitWhenIdle = span;
            }
        } else if (name == "--administrators") {
            config.administratorsGroup = value;
        } else if (name == "--allow-client") {
            clients.push_back(value);
        } else if (name == "--hwmon-root") {
            config.hwmonRoot = value;
        } else if (name == "--fan-record") {
            if (value.front() != '/') return std::unexpected("--fan-record takes an absolute path");
            config.fanRecordPath = value;
        } else if (name == "--system-root") {
            config.systemRoot = value;
        } else if (name == "--tool") {
            auto equals = value.find('=');
            if (equals == std::string::npos || equals + 1 >= value.size() || value[equals + 1] != '/') {
                return std::unexpected("--tool takes NAME=/absolute/path");
            }
            std::string tool = value.substr(0, equals);
            ToolPath path{value.substr(equals + 1), false};
            if (tool == "sh") {
                config.tools.shell = path;
            } else if (tool == "lsof") {
                config.tools.lsof = path;
            } else if (tool == "nft") {
                config.tools.nft = path;
            } else if (tool == "smartctl") {
                config.tools.smartctl = path;
            } else if (tool == "btrfs") {
                config.tools.btrfs = path;
            } else if (tool == "lvs") {
                config.tools.lvs = path;
            } else if (tool == "resolvectl") {
                config.tools.resolvectl = path;
            } else if (tool == "nscd") {
                config.tools.nscd = path;
            } else if (tool == "update-desktop-database") {
                config.tools.updateDesktopDatabase = path;
            } else if (tool == "update-mime-database") {
                config.tools.updateMimeDatabase = path;
            } else {
                return std::unexpected("unknown tool " + tool);
            }
        } else {
            return std::unexpected("unknown argument " + name);
        }
    }
    if (!config.authorizeWithPolkit && !config.socketPath) {
        return std::unexpected("--without-polkit is for a socket of the test's own (--socket)");
    }
    // Socket-activated, the helper goes when nobody needs it.
    if (!config.socketPath && !config.limits.exitWhenIdle) config.limits.exitWhenIdle = std::chrono::seconds(120);
    config.allowedClients =
        clients.empty() ? std::vector<std::string>{std::string(DaemonIdentity::kInstalledAppExecutable)} : clients;
    return config;
}

}  // namespace vantry::daemon
