#pragma once

#include "platform/CommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vantry::test {

// Real repositories made with the real git: bare ones stand for remotes,
// clones for the projects whose build output or node_modules would go.
class GitProjects : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* candidate : {"/usr/bin/git", "/usr/local/bin/git", "/bin/git"}) {
            if (git.empty() && ::access(candidate, X_OK) == 0) git = candidate;
        }
        if (git.empty()) GTEST_SKIP() << "git is not installed";
    }

    ShellResult ask(const std::string& where, std::vector<std::string> arguments) {
        std::vector<std::string> full{"-c", "user.name=Ada", "-c", "user.email=ada@example.org",
                                      "-c", "init.defaultBranch=main", "-c", "commit.gpgsign=false",
                                      "-c", "protocol.file.allow=always", "-C", where};
        full.insert(full.end(), arguments.begin(), arguments.end());
        return runner.run(git, full, 60);
    }
    void run(const std::string& where, std::vector<std::string> arguments) {
        const auto result = ask(where, arguments);
        ASSERT_EQ(result.exit, 0) << arguments.front() << ": " << result.err;
    }
    // What a git run that has to succeed printed, its last newline cut.
    std::string output(const std::string& where, std::vector<std::string> arguments) {
        const auto result = ask(where, arguments);
        EXPECT_EQ(result.exit, 0) << arguments.front() << ": " << result.err;
        return result.out.ends_with('\n') ? result.out.substr(0, result.out.size() - 1) : result.out;
    }

    // The path below the temporary folder.
    std::string relative(const std::string& path) const { return path.substr(folder.path().size() + 1); }
    // Writes a file given by its full path.
    void put(const std::string& path, const std::string& contents) { folder.write(relative(path), contents); }

    // A project with one pushed commit, node_modules ignored.
    std::string pushedProject(const std::string& name) {
        const std::string remote = folder.mkdir(name + ".git");
        run(remote, {"init", "--bare", "-q"});
        const std::string project = folder.mkdir(name);
        run(project, {"init", "-q"});
        folder.write(name + "/.gitignore", "node_modules/\n");
        folder.write(name + "/src/main.js", "console.log(1)\n");
        folder.write(name + "/build/out.js", "built\n");
        run(project, {"add", ".gitignore", "src/main.js", "build/out.js"});
        run(project, {"commit", "-q", "-m", "first"});
        run(project, {"remote", "add", "origin", remote});
        run(project, {"push", "-q", "-u", "origin", "main"});
        folder.write(name + "/node_modules/left-pad/index.js", "module.exports = 1\n");
        return project;
    }

    // build/ ignored as well, that change committed and pushed: out.js stays
    // tracked inside an ignored folder.
    void ignoreBuildAndPush(const std::string& project) {
        put(project + "/.gitignore", "node_modules/\nbuild/\n");
        run(project, {"add", ".gitignore"});
        run(project, {"commit", "-q", "-m", "ignore build"});
        run(project, {"push", "-q", "origin", "main"});
    }

    // A bare remote with one commit on main, and its path.
    std::string remoteWithCommit(const std::string& name) {
        const std::string remote = folder.mkdir(name + ".git");
        run(remote, {"init", "--bare", "-q"});
        const std::string seed = folder.mkdir(name + "-seed");
        folder.write(relative(seed) + "/lib.c", "int lib;\n");
        run(seed, {"init", "-q"});
        run(seed, {"add", "lib.c"});
        run(seed, {"commit", "-q", "-m", "lib"});
        run(seed, {"push", "-q", remote, "main"});
        return remote;
    }

    // Adds a submodule from `remote` at `path` in `project`, committed.
    void addSubmodule(const std::string& project, const std::string& remote, const std::string& path) {
        run(project, {"submodule", "add", "-q", remote, path});
        run(project, {"commit", "-q", "-m", "add " + path});
    }

    // A commit of a new file in a work tree; the commit of a submodule's new
    // state in the work tree that holds it.
    void commitIn(const std::string& tree, const std::string& file) {
        put(tree + "/" + file, file + "\n");
        run(tree, {"add", file});
        run(tree, {"commit", "-q", "-m", file});
    }
    void recordIn(const std::string& holder, const std::string& path) {
        run(holder, {"add", path});
        run(holder, {"commit", "-q", "-m", "record " + path});
    }

    // A project at <root>/project pushed to the bare <root>/remote.git with
    // its upstream set, build/ and node_modules/ ignored, build/ full of build
    // output.
    std::string pushedWithBuild(const std::string& root) {
        const std::string remote = folder.mkdir(relative(root) + "/remote.git");
        run(remote, {"init", "--bare", "-q"});
        const std::string project = folder.mkdir(relative(root) + "/project");
        run(project, {"init", "-q"});
        put(project + "/.gitignore", "build/\nnode_modules/\n");
        put(project + "/src/main.c", "int main(void) { return 0; }\n");
        run(project, {"add", "."});
        run(project, {"commit", "-q", "-m", "first"});
        run(project, {"remote", "add", "origin", remote});
        run(project, {"push", "-q", "-u", "origin", "main"});
        fillBuild(project);
        return project;
    }
    // Output of a build (or an install) in the tree's folder `name`.
    void fillBuild(const std::string& tree, const std::string& name = "build") {
        put(tree + "/" + name + "/main.o", "object code");
        put(tree + "/" + name + "/CMakeCache.txt", "CMAKE_BUILD_TYPE=Debug\n");
    }

    // A file tracked inside an ignored folder, pushed.
    void trackInBuild(const std::string& project, const std::string& file) {
        put(project + "/" + file, "jobs = 4\n");
        run(project, {"add", "-f", file});
        run(project, {"commit", "-q", "-m", "keep " + file});
        run(project, {"push", "-q", "origin", "main"});
    }

    // What a plain status lists, to show a shape hides its work from it.
    std::string statusOf(const std::string& tree) { return output(tree, {"status", "--porcelain"}); }

    // The project with the submodule "lib" cloned from a remote beside it,
    // everything pushed; the submodule's path.
    std::string withSubmodule(const std::string& root) {
        const std::string project = root + "/project";
        addSubmodule(project, remoteWithCommit(relative(root) + "/lib"), "lib");
        run(project, {"push", "-q", "origin", "main"});
        return project + "/lib";
    }

    test::TempFolder folder;
    SystemCommandRunner runner;
    std::string git;
};

// Every entry below `root` (repositories, work trees, remotes), each file with
// its modification time and bytes, each link with its target, each folder
// with its time: a read that wrote, touched or started anything leaves a
// difference.
inline std::map<std::string, std::string> everythingBelow(const std::string& root) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string path = it->path().string();
        if (it->is_symlink()) {
            entries[path] = "link:" + fs::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto when = fs::last_write_time(it->path()).time_since_epoch().count();
            entries[path] = std::to_string(when) + ":" + bytes;
        } else {
            // A folder's time moves when anything is made or removed in it.
            entries[path] = "folder:" + std::to_string(fs::last_write_time(it->path()).time_since_epoch().count());
        }
    }
    return entries;
}

// The paths made, removed or changed between two looks, one a line.
inline std::string changedBetween(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after) {
    std::string changed;
    for (const auto& [path, entry] : before) {
        const auto now = after.find(path);
        if (now == after.end()) changed += "removed " + path + "\n";
        else if (now->second != entry) changed += "changed " + path + "\n";
    }
    for (const auto& [path, entry] : after) {
        if (!before.contains(path)) changed += "made " + path + "\n";
    }
    return changed;
}

}  // namespace vantry::test
