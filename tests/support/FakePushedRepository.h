#pragma once

#include "support/FakeCommandRunner.h"

#include <string>
#include <utility>
#include <vector>

namespace vantry::test {

// The questions the pushed check asks git about one work tree, as the runner
// sees them: read-only, fsmonitor off.
inline std::vector<std::string> gitQuestion(const std::string& tree, std::vector<std::string> rest) {
    std::vector<std::string> arguments{"--no-optional-locks", "-c", "core.fsmonitor=", "-C", tree};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return arguments;
}

// A project that is its own repository (its git folder at <project>/.git,
// no linked work tree, no borrowed objects, no filter driver) with an
// upstream and the given remotes, no stash, nothing changed or untracked, the
// index entries given ("H 100644 <object> 0\t<path>", NUL-ended) and the
// commits git lists as on no remote.
inline void answerRepository(FakeCommandRunner& runner, const std::string& git, const std::string& project,
                             ShellResult unpushed, ShellResult remotes = {"origin\n", "", 0},
                             std::string index = {}) {
    auto answer = [&](std::vector<std::string> question, ShellResult result) {
        runner.answer(git, gitQuestion(project, std::move(question)), std::move(result));
    };
    answer({"rev-parse", "--show-toplevel"}, {project + "\n", "", 0});
    answer({"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{u}"}, {"origin/main\n", "", 0});
    answer({"rev-parse", "--path-format=absolute", "--absolute-git-dir", "--git-common-dir"},
           {project + "/.git\n" + project + "/.git\n", "", 0});
    answer({"count-objects", "-v"}, {"count: 0\nsize: 0\nin-pack: 3\npacks: 1\n", "", 0});
    answer({"ls-files", "--stage", "-v", "-z"}, {std::move(index), "", 0});
    answer({"worktree", "list", "--porcelain", "-z"},
           {std::string("worktree ") + project + '\0' + "HEAD 1f2e" + '\0' + "branch refs/heads/main" + '\0' + '\0',
            "", 0});
    answer({"config", "-z", "--name-only", "--get-regexp", "^filter\\."}, {"", "", 1});
    answer({"remote"}, std::move(remotes));
    answer({"rev-list", "HEAD", "--branches", "--not", "--remotes"}, std::move(unpushed));
    answer({"stash", "list"}, {"", "", 0});
    answer({"status", "--porcelain=v2", "--ignore-submodules=none", "--untracked-files=normal"}, {"", "", 0});
}

}  // namespace vantry::test
