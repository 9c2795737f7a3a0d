#include "helper/PrivilegedMaintenance.h"

#include "helper/MaintenanceTaskID.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry::PrivilegedMaintenance {


bool isUnknownTask(const MaintenanceResult& result) {
    return result.exit == -1 && result.output == "Unknown maintenance task";
}

std::optional<Outcome> outcome(const std::string& taskID, const std::vector<MaintenanceResult>& results) {
    auto found = std::find_if(results.begin(), results.end(),
                              [&](const MaintenanceResult& result) { return result.id == taskID; });
    if (found == results.end() || isUnknownTask(*found)) return std::nullopt;
    return found->ok ? Outcome::done : Outcome::failed;
}

CommandLine promptCommand(const std::string& entry, const std::vector<std::string>& taskIDs) {
    CommandLine command{"pkexec", entry, "--run-maintenance"};
    command.insert(command.end(), taskIDs.begin(), taskIDs.end());
    return command;
}

ToolStep promptStep() {
    ToolStep step;
    step.tool = "Vantry's helper";
    step.doing = "run the tune-up as administrator";
    step.changes = true;
    step.behindPrompt = true;
    return step;
}

std::expected<std::vector<MaintenanceResult>, vantry::Outcome> promptResults(const ShellResult& result) {
    // Past the prompt the entry exits 0 when every task did and 1 when one
    // did not; either way it printed what each did.
    if (passedThePrompt(result) && (result.exit == 0 || result.exit == 1)) {
        auto json = nlohmann::json::parse(result.out, nullptr, false);
        if (!json.is_discarded() && json.is_array()) {
            std::vector<MaintenanceResult> results;
            for (const auto& item : json) {
                try {
                    results.push_back(item.get<MaintenanceResult>());
                } catch (const nlohmann::json::exception&) {
                }
            }
            return results;
        }
    }
    vantry::Outcome outcome = classifyEnding(promptStep(), result);
    // An answer that is not the entry's is no answer.
    if (outcome.isDone() || outcome.isNothing())
        outcome = vantry::Outcome::failedStep(promptStep().tool, promptStep().doing, false, lastToolLine(result));
    return std::unexpected(outcome);
}

}  // namespace vantry::PrivilegedMaintenance
