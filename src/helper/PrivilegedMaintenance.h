#pragma once

#include "base/Outcome.h"
#include "helper/MaintenanceToolSpec.h"
#include "platform/ToolEnding.h"
#include "platform/CommandRunner.h"
#include "privileged/MaintenanceResult.h"

#include <expected>
#include <optional>
#include <string>
#include <vector>

// The privileged paths of the tune-up: the helper's results, and the one
// administrator prompt, which starts the helper's fixed maintenance entry
// as root with the task ids as its arguments (no shell, no command text).
namespace vantry::PrivilegedMaintenance {

enum class Outcome { done, cancelled, failed };

// The first result for the id: nothing when there is none or the helper does
// not know the task (exit -1, "Unknown maintenance task").
std::optional<Outcome> outcome(const std::string& taskID, const std::vector<MaintenanceResult>& results);
bool isUnknownTask(const MaintenanceResult& result);

// pkexec <entry> --run-maintenance <id>...
CommandLine promptCommand(const std::string& entry, const std::vector<std::string>& taskIDs);

// The prompt as a step: the helper's entry behind pkexec, with no time limit
// (the prompt waits on the person).
ToolStep promptStep();

// What the prompt's run gave back: the entry's results (it ran, whatever
// each task did), or how the prompt ended, the one outcome every task of
// the prompt takes.
std::expected<std::vector<MaintenanceResult>, vantry::Outcome> promptResults(const ShellResult& result);

}  // namespace vantry::PrivilegedMaintenance
