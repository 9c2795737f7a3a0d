#include "helper/PrivilegedMaintenance.h"

#include "helper/MaintenanceTaskID.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vantry::PrivilegedMaintenance {

namespace {

// pkexec's own endings: the person dismissed the prompt; no one could be
// asked or the asking was refused.
constexpr int kDismissed = 126;
constexpr int kNotAuthorised = 127;

}  // namespace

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

std::expected<std::vector<MaintenanceResult>, std::string> promptResults(const ShellResult& result) {
    // The entry exits 0 when every task did and 1 when one did not; either
    // way it printed what each did.
    if (result.exit == 0 || result.exit == 1) {
        auto json = nlohmann::json::parse(result.out, nullptr, false);
        if (!json.is_discarded() && json.is_array()) {
            std::vector<MaintenanceResult> results;
            for (const auto& item : json) {
                if (!item.is_object() || !item.contains("id") || !item.contains("ok") || !item.contains("exit") ||
                    !item.contains("output"))
                    continue;
                try {
                    results.push_back(item.get<MaintenanceResult>());
                } catch (const nlohmann::json::exception&) {
                }
            }
            return results;
        }
    }
    if (result.exit == kDismissed) return std::unexpected(std::string(kCancelledAtPrompt));
    if (result.exit == kNotAuthorised)
        return std::unexpected(std::string("No administrator could be asked here, so nothing ran as administrator"));
    if (result.exit == -1)
        return std::unexpected(std::string("The administrator prompt (pkexec) is not installed, so nothing ran"));
    if (result.exit == -2) return std::unexpected(std::string("The administrator prompt did not finish in time"));
    return std::unexpected(maintenanceFailureMessage(result.exit, result.err));
}

}  // namespace vantry::PrivilegedMaintenance
