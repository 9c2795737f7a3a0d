#pragma once

#include "platform/ProcessTable.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What it takes to start a process again exactly as it was started: its
// executable, its argument vector as the kernel holds it (program name
// first) and its working folder. Kept in memory only; never logged.
struct RelaunchRecipe {
    std::string executable;
    std::vector<std::string> arguments;
    std::optional<std::string> workingDirectory;

    friend bool operator==(const RelaunchRecipe&, const RelaunchRecipe&) = default;
};

// The recipe of a live process; nothing when it has ended or may not be read.
std::optional<RelaunchRecipe> readRelaunchRecipe(pid_t pid, const ProcessTable& table = ProcessTable::system());

}  // namespace vantry
