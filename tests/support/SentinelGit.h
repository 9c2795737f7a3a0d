#pragma once

#include <string>

// The git shapes a generated home's project takes, made with the real git
// (skipped when none is installed): what each shape is decides whether its
// build/ may count as pushed, never what the code under test says of it.
namespace vantry::test {

enum class GitShape {
    none,              // a project folder with no repository
    pushed,            // every commit on the remote, build/ ignored
    gitFileIntoBuild,  // .git is a file naming build/repo.git; everything pushed
    skipWorktree,      // tracked build/keep.conf marked --skip-worktree, then edited
    assumeUnchanged,   // the same marked --assume-unchanged
    bareMirror,        // a bare build/mirror.git holds the only copy of a commit
};

// The git program, or "" when none is installed.
const std::string& gitProgram();

// Makes `project` (which exists, empty) a work tree of the shape, pushing
// to a bare remote made at `remote`. "" when done, else what failed.
std::string makeGitShape(GitShape shape, const std::string& project, const std::string& remote);

// Whether the shape leaves build/ with nothing git does not hold elsewhere.
inline bool buildIsPushed(GitShape shape) { return shape == GitShape::pushed; }

const char* name(GitShape shape);

}  // namespace vantry::test
