#include "support/SentinelGit.h"

#include "platform/CommandRunner.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace vantry::test {

namespace sentinelGitParts {

void write(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// Runs git in `where`; "" when it exited 0, else its words.
std::string git(const std::string& where, std::vector<std::string> arguments) {
    std::vector<std::string> full{"-c", "user.name=Ada",         "-c", "user.email=ada@example.org",
                                  "-c", "init.defaultBranch=main", "-c", "commit.gpgsign=false",
                                  "-c", "core.hooksPath=/dev/null", "-C", where};
    full.insert(full.end(), arguments.begin(), arguments.end());
    const auto result = runCommand(gitProgram(), full, 60);
    if (result.exit == 0) return {};
    return "git " + arguments.front() + " failed: " + result.err;
}

}  // namespace sentinelGitParts

const std::string& gitProgram() {
    static const std::string program = [] {
        for (const char* candidate : {"/usr/bin/git", "/usr/local/bin/git", "/bin/git"}) {
            if (::access(candidate, X_OK) == 0) return std::string(candidate);
        }
        return std::string();
    }();
    return program;
}

const char* name(GitShape shape) {
    switch (shape) {
        case GitShape::none: return "no repository";
        case GitShape::pushed: return "pushed";
        case GitShape::gitFileIntoBuild: return ".git a file naming build/repo.git";
        case GitShape::skipWorktree: return "build/keep.conf skip-worktree and edited";
        case GitShape::assumeUnchanged: return "build/keep.conf assume-unchanged and edited";
        case GitShape::bareMirror: return "bare build/mirror.git holding the only copy of a commit";
    }
    return "?";
}

std::string makeGitShape(GitShape shape, const std::string& project, const std::string& remote) {
    sentinelGitParts::write(project + "/src/main.c", "int main(void) { return 0; }\n");
    sentinelGitParts::write(project + "/README", "the app\n");
    if (shape == GitShape::none) {
        sentinelGitParts::write(project + "/build/out.o", "object\n");
        return {};
    }
    if (gitProgram().empty()) return "git is not installed";
    std::filesystem::create_directories(remote);
    std::string failed;
    auto step = [&](const std::string& where, std::vector<std::string> arguments) {
        if (failed.empty()) failed = sentinelGitParts::git(where, std::move(arguments));
    };
    step(remote, {"init", "--bare", "-q"});
    const bool buildTracked = shape == GitShape::skipWorktree || shape == GitShape::assumeUnchanged;
    sentinelGitParts::write(project + "/.gitignore", buildTracked ? "node_modules/\n" : "build/\n");
    if (shape == GitShape::gitFileIntoBuild) {
        std::filesystem::create_directories(project + "/build");
        step(project, {"init", "-q", "--separate-git-dir=" + project + "/build/repo.git"});
    } else {
        step(project, {"init", "-q"});
    }
    if (buildTracked) sentinelGitParts::write(project + "/build/keep.conf", "threads=4\n");
    step(project, {"add", "-A"});
    step(project, {"commit", "-q", "-m", "first"});
    step(project, {"remote", "add", "origin", remote});
    step(project, {"push", "-q", "-u", "origin", "main"});
    if (!buildTracked) sentinelGitParts::write(project + "/build/out.o", "object\n");
    if (buildTracked) {
        step(project, {"update-index",
                       shape == GitShape::skipWorktree ? "--skip-worktree" : "--assume-unchanged", "build/keep.conf"});
        sentinelGitParts::write(project + "/build/keep.conf", "threads=64 # tuned by hand, nowhere else\n");
    }
    if (shape == GitShape::bareMirror) {
        step(project + "/build", {"init", "--bare", "-q", "mirror.git"});
        step(project, {"checkout", "-q", "-b", "only"});
        sentinelGitParts::write(project + "/src/extra.c", "int extra(void) { return 1; }\n");
        step(project, {"add", "src/extra.c"});
        step(project, {"commit", "-q", "-m", "only here"});
        step(project, {"push", "-q", project + "/build/mirror.git", "only"});
        step(project, {"checkout", "-q", "main"});
        step(project, {"branch", "-q", "-D", "only"});
    }
    return failed;
}

}  // namespace vantry::test
