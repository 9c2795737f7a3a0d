#include "apps/CommandPresence.h"

#include "platform/Text.h"

namespace vantry {

std::string locateCommand(CommandRunner& runner, std::string_view name) {
    if (name.empty()) return {};
    ShellResult result = runner("/bin/sh", {"-c", "command -v \"$1\" 2>/dev/null", "sh", std::string(name)}, 5.0);
    return trimmed(result.out);
}

bool commandExists(CommandRunner& runner, std::string_view name) { return !locateCommand(runner, name).empty(); }

}  // namespace vantry
