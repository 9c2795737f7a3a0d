/*
 * Finds commands in two ways, by asking a shell through the runner or by searching the folders in
 * code, and both report failure as an empty string. It also decides which programs run without a
 * time limit.
 */
#include "processes/CommandPresence.h"

#include "base/Text.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vantry {

namespace {

std::string askShell(CommandRunner& runner, const char* script, std::string_view name) {
    if (name.empty()) return {};
    // The extra "sh" fills $0, so the name arrives as $1; without it the script would look up an
    // empty $1.
    ShellResult result = runner("/bin/sh", {"-c", script, "sh", std::string(name)}, 5.0);
    return trimmed(result.out);
}

}  // namespace

std::string locateCommand(CommandRunner& runner, std::string_view name) {
    return askShell(runner, "command -v \"$1\" 2>/dev/null", name);
}

std::string locateSystemCommand(CommandRunner& runner, std::string_view name) {
    return askShell(runner, "PATH=/usr/sbin:/usr/bin:/sbin:/bin; command -v \"$1\" 2>/dev/null", name);
}

std::string findCommand(std::string_view name, std::string_view searchPath) {
    return findOnSearchPath(name, searchPath);
}

std::string findCommand(std::string_view name) {
    return findCommand(name, childSearchPath(std::getenv("PATH"), homeFolder()));
}

bool commandExists(std::string_view name) { return !findCommand(name).empty(); }

std::optional<double> runLimit(std::string_view program, double seconds) {
    // Only the last path component is compared, so "/usr/bin/pkexec" and "pkexec" both run without
    // a limit.
    const auto slash = program.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? program : program.substr(slash + 1);
    if (name == "pkexec") return std::nullopt;
    return seconds;
}


}  // namespace vantry
