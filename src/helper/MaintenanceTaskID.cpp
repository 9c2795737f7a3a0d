#include "helper/MaintenanceTaskID.h"

#include "base/Text.h"
#include "platform/ToolEnding.h"

namespace vantry {

std::string maintenanceCommand(std::string_view id) {
    auto task = enumFromRaw<MaintenanceTaskID>(id);
    if (!task) return "true";
    switch (*task) {
        case MaintenanceTaskID::quickLook: return "qlmanage -r; qlmanage -r cache";
        case MaintenanceTaskID::launchServices: return std::string(kLsregister) + " -r -domain local -domain user";
        case MaintenanceTaskID::dns: return "dscacheutil -flushcache; killall -HUP mDNSResponder";
        case MaintenanceTaskID::spotlight: return "mdutil -i on /; mdutil -E /";
    }
    return "true";
}

std::string maintenanceDoneMessage(std::string_view id) {
    auto task = enumFromRaw<MaintenanceTaskID>(id);
    if (!task) return "Done.";
    switch (*task) {
        case MaintenanceTaskID::quickLook: return "Quick Look reloaded; thumbnail cache reset.";
        case MaintenanceTaskID::launchServices: return "Launch Services database rebuilt.";
        case MaintenanceTaskID::dns: return "DNS cache flushed.";
        case MaintenanceTaskID::spotlight: return "Desktop search is reindexing — search completes shortly.";
    }
    return "Done.";
}

std::string maintenanceFailureMessage(std::string_view id, std::int32_t exit, std::string_view output) {
    const std::string command = maintenanceCommand(id);
    std::string program = command.substr(0, command.find(' '));
    program = program.substr(program.rfind('/') + 1);
    ToolStep step;
    step.tool = program;
    step.changes = true;
    ShellResult result;
    result.exit = exit;
    result.err = std::string(output);
    const Outcome ended = classifyEnding(step, result);
    if (ended.isDone()) return "Failed.";
    return outcomeSentence(ended, OutcomeAct{"do", "done"});
}

const std::map<std::string, std::string>& maintenanceAllowList() {
    static const std::map<std::string, std::string> table{
        {"dns", "dscacheutil -flushcache; killall -HUP mDNSResponder"},
        {"spotlight", "mdutil -i on /; mdutil -E /"},
        {"energy.0", "pmset -a powermode 0"},
        {"energy.1", "pmset -a powermode 1"},
        {"energy.2", "pmset -a powermode 2"},
    };
    return table;
}

}  // namespace vantry
