#include "helper/MaintenanceTaskID.h"

#include "helper/HelperReplies.h"

namespace vantry {

namespace {

constexpr OutcomeWords kWords{{"run", "run"}, {}, "Cancelled at the admin prompt"};

}  // namespace

std::string maintenanceDoneMessage(std::string_view id) {
    auto task = enumFromRaw<MaintenanceTaskID>(id);
    if (!task) return "Done.";
    switch (*task) {
        case MaintenanceTaskID::quickLook: return "Done.";
        case MaintenanceTaskID::launchServices: return "“Open With” lists rebuilt.";
        case MaintenanceTaskID::dns: return "DNS cache flushed.";
        case MaintenanceTaskID::spotlight: return "Desktop search is reindexing — search completes shortly.";
    }
    return "Done.";
}

std::string maintenanceOutcomeMessage(const Outcome& outcome) {
    if (outcome.isDone()) return {};
    return outcomeSentence(outcome, kWords);
}

ToolStep maintenanceHelperStep(std::string_view id) {
    ToolStep step;
    step.tool = "Vantry's helper";
    step.doing = id == "dns" ? "flush the DNS cache" : "rebuild the system's “Open With” lists";
    step.changes = true;
    return step;
}

Outcome maintenanceHelperOutcome(const MaintenanceResult& result) {
    if (result.ok) return Outcome::succeeded();
    // Refused by polkit or the helper's policy: said as the refusal it is.
    if (auto refusal = HelperReplies::refusalOf(result)) return HelperReplies::refusalOutcome(*refusal);
    // The helper could not start the task's tool: it is not on this computer.
    if (result.exit == -1 && result.id == "dns")
        return Outcome::missing("a DNS cache to flush (systemd-resolved or nscd)", result.output);
    if (result.exit == -1) {
        Outcome missing = Outcome::missing("update-desktop-database", result.output);
        missing.tool = "update-desktop-database";
        return missing;
    }
    return classifyEnding(maintenanceHelperStep(result.id), ShellResult{"", result.output, result.exit});
}

const std::set<std::string, std::less<>>& maintenanceHelperTasks() {
    static const std::set<std::string, std::less<>> tasks{"dns", "launchservices"};
    return tasks;
}

}  // namespace vantry
