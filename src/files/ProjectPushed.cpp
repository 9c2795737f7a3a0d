#include "files/ProjectPushed.h"

#include "base/Text.h"
#include "platform/WorkTrees.h"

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
        // No optional lock: looking never rewrites the repository's index.
        std::vector<std::string> full{"--no-optional-locks", "-c", "core.fsmonitor=", "-C", project};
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
    // A repository inside the folder, or between it and the project, keeps
    // its own commits: git's answers about this one say nothing of them.
    const std::string& walked = realFolder.empty() ? removedFolder : realFolder;
    if (holdsWorkTree(walked) || liesInWorkTree(walked, real.empty() ? project : real)) return false;
    // Nothing modified, staged, or untracked and unignored in the folder; a
    // tracked file inside an ignored folder shows when it changed.
    const auto status = ask({"status", "--porcelain", "--untracked-files=all", "--", ":(literal)" + below});
    return status.succeeded() && trimmed(status.out).empty();
}

}  // namespace vantry
