#include "files/ProjectPushed.h"

#include "base/Text.h"
#include "platform/WorkTrees.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <set>
#include <vector>

namespace vantry {

namespace {

// Submodules nest; a chain deeper than this is not looked through, so it is
// not proven pushed. The same for a project with more work trees than this.
constexpr int kDeepestSubmodule = 8;
constexpr std::size_t kMostWorkTrees = 64;

std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result(real);
    std::free(real);
    return result;
}

bool sameOrBelow(std::string_view path, std::string_view folder) {
    if (folder.empty() || !path.starts_with(folder)) return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

// The folder to be removed, as given and with links resolved.
struct Removed {
    std::string given;
    std::string real;

    // Whether `path` (either spelling) lies in the folder.
    bool holds(const std::string& path) const {
        for (const std::string& folder : {given, real}) {
            if (sameOrBelow(path, folder)) return true;
        }
        return false;
    }
    // Whether `path` lies in the folder or the folder in it.
    bool meets(const std::string& path) const {
        const std::string resolved = realPath(path);
        for (const std::string& spelling : {path, resolved}) {
            if (spelling.empty()) continue;
            if (holds(spelling) || sameOrBelow(given, spelling) || (!real.empty() && sameOrBelow(real, spelling))) {
                return true;
            }
        }
        return false;
    }
};

// Git asked about one work tree, read-only: no optional lock (so no index
// refresh is written, here or in the submodules git asks in turn), the
// repository's fsmonitor off and every filter driver the repositories name
// emptied, so their settings never start a program (a status compares file
// contents through the clean filter).
struct Git {
    CommandRunner& runner;
    const std::string& program;
    double timeoutSeconds;
    std::vector<std::string> settings{"-c", "core.fsmonitor="};

    ShellResult ask(const std::string& tree, const std::vector<std::string>& arguments) const {
        std::vector<std::string> full{"--no-optional-locks"};
        full.insert(full.end(), settings.begin(), settings.end());
        full.insert(full.end(), {"-C", tree});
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

// The work trees a project's work lives in: its own, every submodule checked
// out in it at every depth, and every linked work tree of each of their
// repositories. Gathering them runs nothing of the repositories' settings.
struct WorkTrees {
    std::vector<std::string> trees;
    std::set<std::string> drivers;  // filter drivers any of them configures
};

// Whether the tree's git folders (its own and the one its linked work trees
// share) stay when the folder goes: git's answer, since a ".git" file may
// name any place.
bool keepsItsGitFolder(const Git& git, const std::string& tree, const Removed& removed) {
    const auto folders = git.ask(tree, {"rev-parse", "--path-format=absolute", "--absolute-git-dir", "--git-common-dir"});
    const auto lines = splitNonEmpty(folders.out, '\n');
    if (!folders.succeeded() || lines.size() != 2) return false;
    for (auto line : lines) {
        const std::string folder(line);
        if (!folder.starts_with('/') || removed.meets(folder)) return false;
    }
    return true;
}

// Whether the tree's objects are all its own or borrowed from a store that
// stays (a clone made with --shared or --reference reads the objects it does
// not hold from another repository's).
bool borrowsNothingFromTheFolder(const Git& git, const std::string& tree, const Removed& removed) {
    const auto counted = git.ask(tree, {"count-objects", "-v"});
    if (!counted.succeeded()) return false;
    for (auto line : splitNonEmpty(counted.out, '\n')) {
        if (!line.starts_with("alternate: ")) continue;
        // A quoted path (odd bytes in it) is not read back here.
        const std::string store(line.substr(11));
        if (!store.starts_with('/') || removed.meets(store)) return false;
    }
    return true;
}

// The filter drivers the tree's settings name ("filter.<driver>.<key>"); a
// name git could not be handed back whole in "-c" leaves it unread.
bool readDrivers(const Git& git, const std::string& tree, std::set<std::string>& drivers) {
    const auto names = git.ask(tree, {"config", "-z", "--name-only", "--get-regexp", "^filter\\."});
    // Exit 1 with nothing said: no setting matches.
    const bool none = names.exit == 1 && names.out.empty() && trimmed(names.err).empty();
    if (!names.succeeded() && !none) return false;
    for (auto name : splitNonEmpty(names.out, '\0')) {
        const auto last = name.rfind('.');
        if (!name.starts_with("filter.") || last == std::string_view::npos || last <= 7) return false;
        const std::string driver(name.substr(7, last - 7));
        if (driver.find_first_of("=\n") != std::string::npos) return false;
        drivers.insert(driver);
    }
    return true;
}

// Reads one tree: its git folders, its index (tracked files git is told to
// look away from inside the folder, and its checked-out submodules), its
// linked work trees and its filter drivers; the trees found are queued.
bool readTree(const Git& git, const std::string& tree, int depth, const Removed& removed, WorkTrees& found,
              std::deque<std::pair<std::string, int>>& queue) {
    if (!keepsItsGitFolder(git, tree, removed) || !borrowsNothingFromTheFolder(git, tree, removed)) return false;
    const std::string realTree = realPath(tree);

    // "<tag> <mode> <object> <stage>\t<path>": a tag "S" is skip-worktree, a
    // lower-case one assume-unchanged. Git's status does not look at such a
    // file, so an edit to it is nowhere else.
    const auto index = git.ask(tree, {"ls-files", "--stage", "-v", "-z"});
    if (!index.succeeded()) return false;
    for (auto entry : splitNonEmpty(index.out, '\0')) {
        const auto space = entry.find(' ');
        const auto tab = entry.find('\t');
        // The tag is one letter; a line of another shape is not read.
        if (space != 1 || tab == std::string_view::npos || tab < space) return false;
        const char tag = entry.front();
        const std::string path(entry.substr(tab + 1));
        const bool hidden = tag == 'S' || std::islower(static_cast<unsigned char>(tag));
        if (hidden && (removed.holds(tree + "/" + path) || (!realTree.empty() && removed.holds(realTree + "/" + path)))) {
            return false;
        }
        if (!entry.substr(space + 1).starts_with("160000 ")) continue;
        // A submodule not checked out holds nothing here to lose.
        const std::string submodule = tree + "/" + path;
        struct stat facts {};
        if (::lstat((submodule + "/.git").c_str(), &facts) != 0) continue;
        queue.emplace_back(submodule, depth + 1);
    }

    // "worktree <path>" opens each record. A bare repository's record has no
    // work tree to read: its branches and stash are the ones every linked
    // tree's questions already cover.
    const auto linked = git.ask(tree, {"worktree", "list", "--porcelain", "-z"});
    if (!linked.succeeded()) return false;
    std::vector<std::pair<std::string, bool>> records;  // path, bare
    for (auto field : splitNonEmpty(linked.out, '\0')) {
        if (field.starts_with("worktree ")) {
            records.emplace_back(std::string(field.substr(9)), false);
        } else if (field == "bare" && !records.empty()) {
            records.back().second = true;
        }
    }
    if (records.empty()) return false;
    for (const auto& [path, bare] : records) {
        if (!bare) queue.emplace_back(path, depth);
    }

    found.trees.push_back(tree);
    return readDrivers(git, tree, found.drivers);
}

// Whether a work tree holds nothing that is not elsewhere: it has a remote,
// every commit of HEAD and of its branches is on one, it keeps no stash, and
// its status lists nothing (tracked changes, untracked files, submodules with
// changes, untracked files or other commits). A detached submodule is fine as
// long as a remote holds its commit.
bool holdsNothingToLose(const Git& git, const std::string& tree) {
    const auto remotes = git.ask(tree, {"remote"});
    if (!remotes.succeeded() || trimmed(remotes.out).empty()) return false;
    if (!git.answersNothing(tree, {"rev-list", "HEAD", "--branches", "--not", "--remotes"})) return false;
    if (!git.answersNothing(tree, {"stash", "list"})) return false;
    return git.answersNothing(tree, {"status", "--porcelain=v2", "--ignore-submodules=none", "--untracked-files=normal"});
}

}  // namespace

bool isProjectPushed(CommandRunner& runner, const std::string& git, const std::string& project,
                     const std::string& removedFolder, double timeoutSeconds) {
    if (git.empty() || !project.starts_with('/')) return false;
    Git asked{runner, git, timeoutSeconds};

    // The project's own repository, not one that holds it (a home kept in git).
    const auto top = asked.ask(project, {"rev-parse", "--show-toplevel"});
    const std::string real = realPath(project);
    const std::string reported(trimmed(top.out));
    if (!top.succeeded() || reported.empty() || (reported != project && reported != real)) return false;

    // Its branch follows one on a remote: a branch without an upstream (or a
    // detached HEAD) is not proven pushed, whatever else answers.
    const auto upstream = asked.ask(project, {"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{u}"});
    if (!upstream.succeeded() || trimmed(upstream.out).empty()) return false;

    // The folder lies in the project.
    const Removed removed{removedFolder, realPath(removedFolder)};
    bool below = false;
    for (const std::string& base : {project, real}) {
        for (const std::string& folder : {removed.given, removed.real}) {
            below = below || (!base.empty() && folder.size() > base.size() + 1 && folder.starts_with(base + "/"));
        }
    }
    if (!below) return false;

    // Every work tree of the project, each once.
    WorkTrees found;
    std::set<std::string> seen;
    std::deque<std::pair<std::string, int>> queue{{project, 0}};
    while (!queue.empty()) {
        const auto [tree, depth] = queue.front();
        queue.pop_front();
        const std::string resolved = realPath(tree);
        if (!seen.insert(resolved.empty() ? tree : resolved).second) continue;
        if (depth > kDeepestSubmodule || seen.size() > kMostWorkTrees) return false;
        if (!readTree(asked, tree, depth, removed, found, queue)) return false;
    }

    // Their work, with no filter program of theirs started.
    for (const auto& driver : found.drivers) {
        for (const char* key : {"clean", "smudge", "process"}) {
            asked.settings.insert(asked.settings.end(), {"-c", "filter." + driver + "." + key + "="});
        }
    }
    for (const auto& tree : found.trees) {
        if (!holdsNothingToLose(asked, tree)) return false;
    }

    // A repository inside the folder, or between it and the project, keeps
    // its own commits: git's answers about this one say nothing of them.
    const std::string& walked = removed.real.empty() ? removed.given : removed.real;
    return !holdsWorkTree(walked) && !liesInWorkTree(walked, real.empty() ? project : real);
}

}  // namespace vantry
