#include "files/ProjectPushed.h"

#include "base/Text.h"

#include <cstdlib>
#include <vector>

namespace vantry {

namespace {

std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result(real);
    std::free(real);
    return result;
}

}  // namespace

bool isProjectPushed(CommandRunner& runner, const std::string& git, const std::string& project,
                     const std::string& removedFolder, double timeoutSeconds) {
    if (git.empty() || !project.starts_with('/')) return false;
    auto ask = [&](std::vector<std::string> arguments) {
        std::vector<std::string> full{"-c", "core.fsmonitor=", "-C", project};
        full.insert(full.end(), arguments.begin(), arguments.end());
        return runner.run(git, full, timeoutSeconds);
    };

    // The project's own repository, not one that holds it (a home kept in git).
    const auto top = ask({"rev-parse", "--show-toplevel"});
    const std::string real = realPath(project);
    const std::string reported(trimmed(top.out));
    if (!top.succeeded() || reported.empty() || (reported != project && reported != real)) return false;

    const auto remotes = ask({"remote"});
    if (!remotes.succeeded() || trimmed(remotes.out).empty()) return false;

    // Commits reachable from HEAD or a branch that no remote-tracking ref holds.
    const auto unpushed = ask({"rev-list", "HEAD", "--branches", "--not", "--remotes"});
    if (!unpushed.succeeded() || !trimmed(unpushed.out).empty()) return false;

    const auto stashes = ask({"stash", "list"});
    if (!stashes.succeeded() || !trimmed(stashes.out).empty()) return false;

    // The folder as a literal pathspec relative to the project.
    const std::string realFolder = realPath(removedFolder);
    std::string below;
    for (const std::string& base : {project, real}) {
        for (const std::string& folder : {removedFolder, realFolder}) {
            if (!base.empty() && folder.size() > base.size() + 1 && folder.starts_with(base + "/")) {
                below = folder.substr(base.size() + 1);
            }
        }
    }
    if (below.empty()) return false;
    const auto untracked = ask({"ls-files", "--others", "--exclude-standard", "--", ":(literal)" + below});
    return untracked.succeeded() && trimmed(untracked.out).empty();
}

}  // namespace vantry
