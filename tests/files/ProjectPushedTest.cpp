#include "files/ProjectPushed.h"
#include "support/FakeCommandRunner.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace vantry {
namespace projectPushedTest {
namespace {

// Real repositories: a bare one stands for the remote, a clone for the
// project whose build output or node_modules would be removed.
class ProjectPushedTest : public ::testing::Test {
public:
    void SetUp() override {
        for (const char* candidate : {"/usr/bin/git", "/usr/local/bin/git", "/bin/git"}) {
            if (git.empty() && ::access(candidate, X_OK) == 0) git = candidate;
        }
        if (git.empty()) GTEST_SKIP() << "git is not installed";
    }

    void run(const std::string& where, std::vector<std::string> arguments) {
        std::vector<std::string> full{"-c", "user.name=Ada", "-c", "user.email=ada@example.org",
                                      "-c", "init.defaultBranch=main", "-c", "commit.gpgsign=false", "-C", where};
        full.insert(full.end(), arguments.begin(), arguments.end());
        auto result = runner.run(git, full, 60);
        ASSERT_EQ(result.exit, 0) << arguments.front() << ": " << result.err;
    }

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

    // The project's path below the temporary folder.
    std::string relative(const std::string& path) const { return path.substr(folder.path().size() + 1); }

    // build/ ignored as well, that change committed and pushed: out.js stays
    // tracked inside an ignored folder.
    void ignoreBuildAndPush(const std::string& project) {
        folder.write(relative(project) + "/.gitignore", "node_modules/\nbuild/\n");
        run(project, {"add", ".gitignore"});
        run(project, {"commit", "-q", "-m", "ignore build"});
        run(project, {"push", "-q", "origin", "main"});
    }

    test::TempFolder folder;
    SystemCommandRunner runner;
    std::string git;
};

TEST_F(ProjectPushedTest, OnlyAProjectWhoseEveryCommitAndFileIsElsewhereCountsAsPushed) {
    struct Case {
        const char* name;
        std::function<void(ProjectPushedTest&, const std::string& project)> arrange;
        std::string removed;  // below the project
        bool pushed;
    };
    const std::vector<Case> cases{
        {"clean, its node_modules ignored", [](auto&, const auto&) {}, "node_modules", true},
        {"clean, a tracked build folder", [](auto&, const auto&) {}, "build", true},
        // What is pushed is the whole work tree's: notes never committed are
        // work that is nowhere else.
        {"an untracked file beside the folder", [](auto& t, const auto& p) { t.folder.write(p.substr(t.folder.path().size() + 1) + "/notes.txt", "n"); },
         "node_modules", false},
        {"a stash",
         [](auto& t, const auto& p) {
             t.folder.write(p.substr(t.folder.path().size() + 1) + "/src/main.js", "changed\n");
             t.run(p, {"stash", "-q"});
         },
         "node_modules", false},
        {"untracked, unignored notes in the folder",
         [](auto& t, const auto& p) { t.folder.write(p.substr(t.folder.path().size() + 1) + "/build/design-notes.md", "mine"); },
         "build", false},
        {"an unpushed branch",
         [](auto& t, const auto& p) {
             t.run(p, {"checkout", "-q", "-b", "idea"});
             t.folder.write(p.substr(t.folder.path().size() + 1) + "/src/idea.js", "1\n");
             t.run(p, {"add", "src/idea.js"});
             t.run(p, {"commit", "-q", "-m", "idea"});
             t.run(p, {"checkout", "-q", "main"});
         },
         "node_modules", false},
        {"an unpushed commit on main",
         [](auto& t, const auto& p) {
             t.folder.write(p.substr(t.folder.path().size() + 1) + "/src/more.js", "1\n");
             t.run(p, {"add", "src/more.js"});
             t.run(p, {"commit", "-q", "-m", "more"});
         },
         "node_modules", false},
        {"no remote", [](auto& t, const auto& p) { t.run(p, {"remote", "remove", "origin"}); }, "node_modules", false},
        {"a tracked file changed inside an ignored folder",
         [](auto& t, const auto& p) {
             t.ignoreBuildAndPush(p);
             t.folder.write(t.relative(p) + "/build/out.js", "changed by hand\n");
         },
         "build", false},
        {"the ignored folder unchanged", [](auto& t, const auto& p) { t.ignoreBuildAndPush(p); }, "build", true},
        {"a file staged, never committed",
         [](auto& t, const auto& p) {
             t.ignoreBuildAndPush(p);
             t.folder.write(t.relative(p) + "/build/config.h", "#define LOCAL 1\n");
             t.run(p, {"add", "-f", "build/config.h"});
         },
         "build", false},
        {"a repository of its own in the folder",
         [](auto& t, const auto& p) {
             const std::string inner = p + "/node_modules/mine";
             t.run(inner.substr(0, inner.rfind('/')), {"init", "-q", "mine"});
             t.folder.write(t.relative(inner) + "/index.js", "1\n");
             t.run(inner, {"add", "index.js"});
             t.run(inner, {"commit", "-q", "-m", "mine"});
         },
         "node_modules", false},
        {"unpushed commits of a repository inside the ignored node_modules",
         [](auto& t, const auto& p) {
             const std::string remote = t.folder.mkdir(t.relative(p) + "-mine.git");
             t.run(remote, {"init", "--bare", "-q"});
             const std::string inner = p + "/node_modules/mine";
             t.run(p + "/node_modules", {"clone", "-q", remote, "mine"});
             t.folder.write(t.relative(inner) + "/index.js", "1\n");
             t.run(inner, {"add", "index.js"});
             t.run(inner, {"commit", "-q", "-m", "not pushed"});
         },
         "node_modules", false},
        {"the folder inside a repository nested in the project",
         [](auto& t, const auto& p) {
             t.run(p + "/src", {"init", "-q"});
             t.folder.write(t.relative(p) + "/src/build/x.o", "o");
         },
         "src/build", false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = pushedProject("p" + std::to_string(index++));
        c.arrange(*this, project);
        EXPECT_EQ(isProjectPushed(runner, git, project, project + "/" + c.removed), c.pushed);
    }
}

TEST_F(ProjectPushedTest, AFolderInsideAnotherRepositoryOrNoneIsNeverPushed) {
    // A home kept in git: the project is a folder of that repository, not its top.
    const std::string outer = pushedProject("home");
    folder.write("home/Projects/app/node_modules/x.js", "1");
    EXPECT_FALSE(isProjectPushed(runner, git, outer + "/Projects/app", outer + "/Projects/app/node_modules"));
    // No repository at all: git fails.
    folder.write("loose/node_modules/x.js", "1");
    EXPECT_FALSE(isProjectPushed(runner, git, folder / "loose", folder / "loose/node_modules"));
    // A git that cannot run answers nothing, which is never pushed.
    const std::string project = pushedProject("fine");
    EXPECT_TRUE(isProjectPushed(runner, git, project, project + "/node_modules"));
    EXPECT_FALSE(isProjectPushed(runner, folder / "no-such-git", project, project + "/node_modules"));
    // The project spelled through a link is still its repository's top.
    const std::string alias = folder.symlink("alias", project);
    EXPECT_TRUE(isProjectPushed(runner, git, alias, alias + "/node_modules"));
}

// Only a full answer showing nothing unpushed counts: any question that
// fails, times out or answers empty where an answer is due leaves the
// project not pushed.
TEST(ProjectPushedAnswersTest, AnAnswerThatFailsTimesOutOrIsMissingIsNeverPushed) {
    const std::string git = "/usr/bin/git";
    test::TempFolder folder;
    const std::string project = folder.mkdir("app");
    auto arguments = [&](std::vector<std::string> rest) {
        std::vector<std::string> full{"--no-optional-locks", "-c", "core.fsmonitor=", "-C", project};
        full.insert(full.end(), rest.begin(), rest.end());
        return full;
    };
    const std::vector<std::string> upstream{"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{u}"};
    const std::vector<std::string> status{"status", "--porcelain=v2", "--ignore-submodules=none",
                                          "--untracked-files=normal"};
    const std::vector<std::string> unpushed{"rev-list", "HEAD", "--branches", "--not", "--remotes"};
    // Every question and a pushed project's answer to it.
    const std::vector<std::pair<std::vector<std::string>, ShellResult>> pushed{
        {{"rev-parse", "--show-toplevel"}, {project + "\n", "", 0}},
        {upstream, {"origin/main\n", "", 0}},
        {{"remote"}, {"origin\n", "", 0}},
        {unpushed, {"", "", 0}},
        {{"stash", "list"}, {"", "", 0}},
        {status, {"", "", 0}},
        {{"ls-files", "--stage", "-z"}, {"", "", 0}},
    };
    struct Case {
        const char* name;
        std::vector<std::string> question;
        ShellResult answer;
    };
    const std::vector<Case> cases{
        {"the top unknown", {"rev-parse", "--show-toplevel"}, {"", "fatal: not a git repository", 128}},
        {"no upstream", upstream, {"", "fatal: no upstream configured for branch 'main'", 128}},
        {"an empty upstream", upstream, {"", "", 0}},
        {"no remote", {"remote"}, {"", "", 0}},
        {"the commit list timed out", unpushed, {"", "", -2}},
        {"the commit list failed", unpushed, {"", "fatal: bad revision", 128}},
        {"the status timed out with nothing printed", status, {"", "", -2}},
        {"the status ended by a signal", status, {"", "", 9}},
        {"the index unreadable", {"ls-files", "--stage", "-z"}, {"", "fatal: index file corrupt", 128}},
    };
    test::FakeCommandRunner all;
    for (const auto& [question, answer] : pushed) all.answer(git, arguments(question), answer);
    EXPECT_TRUE(isProjectPushed(all, git, project, project + "/node_modules")) << "the fixture is not pushed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeCommandRunner runner;
        for (const auto& [question, answer] : pushed) runner.answer(git, arguments(question), answer);
        runner.answer(git, arguments(c.question), c.answer);
        EXPECT_FALSE(isProjectPushed(runner, git, project, project + "/node_modules"));
    }
}

// Every file below a repository's .git (modules of its submodules included)
// with its bytes and modification time, to show a read left no trace.
std::map<std::string, std::string> gitFolderOf(const std::string& project) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(project + "/.git"); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || it->is_symlink()) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto when = fs::last_write_time(it->path()).time_since_epoch().count();
        files[it->path().string()] = std::to_string(when) + ":" + bytes;
    }
    return files;
}

// A superproject whose submodules are clones of bare remotes: "pushed" is
// the whole work tree's, every submodule at every depth included.
class SuperprojectPushedTest : public ProjectPushedTest {
public:
    // A bare remote with one commit on main, and its name.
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
        run(project, {"-c", "protocol.file.allow=always", "submodule", "add", "-q", remote, path});
        run(project, {"commit", "-q", "-m", "add " + path});
    }

    // A commit of a new file in a work tree; the commit of a submodule's new
    // state in the work tree that holds it.
    void commitIn(const std::string& tree, const std::string& file) {
        folder.write(relative(tree) + "/" + file, file + "\n");
        run(tree, {"add", file});
        run(tree, {"commit", "-q", "-m", file});
    }
    void recordIn(const std::string& holder, const std::string& path) {
        run(holder, {"add", path});
        run(holder, {"commit", "-q", "-m", "record " + path});
    }

    // A superproject, pushed with its upstream set, holding the submodule
    // "sub", which holds "deep"; everything pushed.
    std::string pushedSuperproject(const std::string& tag) {
        const std::string project = pushedProject(tag + "-super");
        const std::string sub = remoteWithCommit(tag + "-sub");
        const std::string deep = remoteWithCommit(tag + "-deep");
        // The submodule gets a submodule of its own in its remote.
        const std::string subWork = folder / (tag + "-sub-work");
        run(folder.path(), {"clone", "-q", sub, tag + "-sub-work"});
        addSubmodule(subWork, deep, "deep");
        run(subWork, {"push", "-q", "origin", "main"});
        addSubmodule(project, sub, "sub");
        run(project, {"-c", "protocol.file.allow=always", "submodule", "update", "-q", "--init", "--recursive"});
        run(project, {"push", "-q", "-u", "origin", "main"});
        return project;
    }
};

TEST_F(SuperprojectPushedTest, NothingOfAnySubmoduleMayBeLostForTheProjectToCountAsPushed) {
    struct Case {
        const char* name;
        std::function<void(SuperprojectPushedTest&, const std::string& project)> arrange;
        bool pushed;
    };
    const std::vector<Case> cases{
        {"every submodule clean and pushed", [](auto&, const auto&) {}, true},
        {"a submodule with a changed file",
         [](auto& t, const auto& p) { t.folder.write(t.relative(p) + "/sub/lib.c", "int changed;\n"); }, false},
        {"a submodule's detached commit, recorded and pushed in the superproject",
         [](auto& t, const auto& p) {
             t.run(p + "/sub", {"checkout", "-q", "--detach"});
             t.commitIn(p + "/sub", "local.c");
             t.recordIn(p, "sub");
             t.run(p, {"push", "-q", "origin", "main"});
         },
         false},
        {"an unpushed commit two submodules down, recorded and pushed above it",
         [](auto& t, const auto& p) {
             t.commitIn(p + "/sub/deep", "deeper.c");
             t.recordIn(p + "/sub", "deep");
             t.run(p + "/sub", {"push", "-q", "origin", "HEAD:main"});
             t.recordIn(p, "sub");
             t.run(p, {"push", "-q", "origin", "main"});
         },
         false},
        {"a submodule without a remote", [](auto& t, const auto& p) { t.run(p + "/sub", {"remote", "remove", "origin"}); },
         false},
        {"the superproject's branch without an upstream",
         [](auto& t, const auto& p) { t.run(p, {"branch", "-q", "--unset-upstream"}); }, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = pushedSuperproject("s" + std::to_string(index++));
        c.arrange(*this, project);
        const auto before = gitFolderOf(project);
        EXPECT_EQ(isProjectPushed(runner, git, project, project + "/node_modules"), c.pushed);
        EXPECT_EQ(gitFolderOf(project), before) << "the read changed the repository";
    }
}

}  // namespace
}  // namespace projectPushedTest
}  // namespace vantry
