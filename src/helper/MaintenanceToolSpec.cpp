#include "helper/MaintenanceToolSpec.h"

#include "helper/MaintenanceTaskID.h"
#include "platform/CommandRunner.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {

namespace {

bool isExecutableFile(const std::string& systemPath) {
    std::string path = SystemRoot::resolve(systemPath);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

MaintenanceToolAnswer MaintenanceToolSpec::probe(CommandRunner& commands, const std::string& tool) {
    auto result = commands.run("/bin/sh", {"-c", "command -v " + tool + " >/dev/null 2>&1"}, 5.0);
    if (result.exit == 0) return MaintenanceToolAnswer::installed;
    if (result.exit > 0) return MaintenanceToolAnswer::notInstalled;
    return MaintenanceToolAnswer::unanswered;
}

std::vector<MaintenanceToolSpec> MaintenanceToolSpec::catalogue(CommandRunner& commands) {
    std::vector<MaintenanceToolSpec> rows;
    rows.push_back({"ql", "Rebuild Quick Look",
                    "Fixes broken or blank previews & thumbnails. No effect if previews already work.", "eye", false,
                    true, true, probe(commands, "qlmanage")});
    rows.push_back({"launchservices", "Rebuild Launch Services",
                    "Fixes duplicate or wrong “Open With” entries. Rebuilds automatically.", "square.stack.3d.up",
                    false, true, true,
                    isExecutableFile(kLsregister) ? MaintenanceToolAnswer::installed
                                                  : MaintenanceToolAnswer::notInstalled});
    rows.push_back({"dns", "Flush DNS cache", "Fixes stale DNS after a network or VPN change. Needs admin.", "network",
                    true, true, true, probe(commands, "dscacheutil")});
    rows.push_back({"spotlight", "Reindex desktop search",
                    "Fixes broken or incomplete search. Erases & rebuilds the index — search is degraded while it "
                    "runs. Needs admin.",
                    "magnifyingglass", true, true, true, probe(commands, "mdutil")});
    return rows;
}

}  // namespace vantry
