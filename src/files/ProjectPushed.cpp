#include "files/ProjectPushed.h"

#include "base/Text.h"
#include "platform/WorkTrees.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

namespace vantry {

namespace {

// Submodules nest; a chain deeper than this is not looked through, so it is
// not proven pushed.
constexpr int kDeepestSubmodule = 8;

std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result(real);
    std::free(real);
    return result;
}

// Git asked about one work tree, read-only: no optional lock (so no index
// refresh is written, here or in the submodules git asks in turn) and the
// repository's fsmonitor off, so its settings never start a program.
struct Git {
    CommandRunner& runner;
    const std::string& program;
    double timeoutSeconds;

    ShellResult ask(const std::string& tree, const std::vector<std::string>& arguments) const {
        std::vector<std::string> full{"--no-optional-locks", "-c", "core.fsmonitor=", "-C", tree};
        full.insert(full.end(), arguments.begin(), arguments.end());
        return runner.run(program, full, timeoutSeconds);
    }
    // A full answer that is empty: anything else (a failure, a time-out,
    // something listed) is not.
    bool answersNothing(const std::string& tree, const std::vector<std::string>& arguments) const {
        const auto answer = ask(tree, arguments);
        return answer.succeeded() && trimmed(answer.out).empty();
    }
};

// Whether a work tree holds nothing that is not elsewhere: it has a remote,
// every commit of HEAD and of its branches is on one, it keeps no stash, its
// status lists nothing (tracked changes, untracked files, submodules with
// changes, untracked files or other commits), and the same holds for every
// submodule checked out in it, at every depth. A detached submodule is fine
// as long as a remote holds its commit.
bool holdsNothingToLose(const Git& git, const std::string& tree, int depth) {
    if (depth > kDeepestSubmodule) return false;
    const auto remotes = git.ask(tree, {"remote"});
    if (!remotes.succeeded() || trimmed(remotes.out).empty()) return false;
    if (!git.answersNothing(tree, {"rev-list", "HEAD", "--branches", "--not", "--remotes"})) return false;
    if (!git.answersNothing(tree, {"stash", "list"})) return false;
    if (!git.answersNothing(tree, {"status", "--porcelain=v2", "--ignore-submodules=none", "--untracked-files=normal"})) {
        return false;
    }
    // The submodules: the index's gitlinks ("160000 <object> <stage>\t<path>").
    const auto index = git.ask(tree, {"ls-files", "--stage", "-z"});
    if (!index.succeeded()) return false;
    for (auto entry : splitNonEmpty(index.out, '\0')) {
        if (!entry.starts_with("160000 ")) continue;
        const auto tab = entry.find('\t');
        if (tab == std::string_view::npos) return false;
        const std::string submodule = tree + "/" + std::string(entry.substr(tab + 1));
        // One not checked out holds nothing here to lose.
        struct stat facts {};
        if (::lstat((submodule + "/.git").c_str(), &facts) != 0) continue;
        if (!holdsNothingToLose(git, submodule, depth + 1)) return false;
    }
    return true;
}

}  // namespace

bool isProjectPushed(CommandRunner& runner, const std::string& git, const std::string& project,
                     const std::string& removedFolder, double timeoutSeconds) {
    if (git.empty() || !project.starts_with('/')) return false;
    const Git asked{runner, git, timeoutSeconds};

    // The project's own repository, not one that holds it (a home kept in git).
    const auto top = asked.ask(project, {"rev-parse", "--show-toplevel"});
    const std::string real = realPath(project);
    const std::string reported(trimmed(top.out));
    if (!top.succeeded() || reported.empty() || (reported != project && reported != real)) return false;

    // Its branch follows one on a remote: a branch without an upstream (or a
    // detached HEAD) is not proven pushed, whatever else answers.
    const auto upstream = asked.ask(project, {"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{u}"});
    if (!upstream.succeeded() || trimmed(upstream.out).empty()) return false;

    // The whole work tree's, submodules and theirs included.
    if (!holdsNothingToLose(asked, project, 0)) return false;

    // The folder lies in the project.
    const std::string realFolder = realPath(removedFolder);
    bool below = false;
    for (const std::string& base : {project, real}) {
        for (const std::string& folder : {removedFolder, realFolder}) {
            below = below || (!base.empty() && folder.size() > base.size() + 1 && folder.starts_with(base + "/"));
        }
    }
    if (!below) return false;
    // A repository inside the folder, or between it and the project, keeps
    // its own commits: git's answers about this one say nothing of them.
    const std::string& walked = realFolder.empty() ? removedFolder : realFolder;
    return !holdsWorkTree(walked) && !liesInWorkTree(walked, real.empty() ? project : real);
}

}  // namespace vantry
