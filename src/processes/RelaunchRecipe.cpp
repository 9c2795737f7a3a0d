/*
 * Rebuilds a process's start recipe from the process table and its raw cmdline file, giving up as
 * soon as the executable or the arguments can't be read.
 */
#include "processes/RelaunchRecipe.h"

#include "platform/AtomicFile.h"

namespace vantry {

std::optional<RelaunchRecipe> readRelaunchRecipe(pid_t pid, const ProcessTable& table) {
    if (pid <= 0) return std::nullopt;
    RelaunchRecipe recipe;
    recipe.executable = table.readExecutablePath(pid);
    if (recipe.executable.empty()) return std::nullopt;
    auto cmdline = readWholeFile(table.root() + "/" + std::to_string(pid) + "/cmdline");
    if (!cmdline || cmdline->empty()) return std::nullopt;
    // NUL-separated strings, each ended by a NUL.
    std::size_t start = 0;
    while (start < cmdline->size()) {
        auto end = cmdline->find('\0', start);
        if (end == std::string::npos) end = cmdline->size();
        recipe.arguments.emplace_back(*cmdline, start, end - start);
        // Stepping just past the NUL keeps empty arguments: "a\0\0b\0" gives "a", "" and "b", and
        // no extra entry at the end.
        start = end + 1;
    }
    recipe.workingDirectory = table.readWorkingDirectory(pid);
    return recipe;
}

}  // namespace vantry
