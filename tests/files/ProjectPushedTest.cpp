#include "files/ProjectPushed.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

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
        run(project, {"push", "-q", "origin", "main"});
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
        {"an untracked file beside the folder", [](auto& t, const auto& p) { t.folder.write(p.substr(t.folder.path().size() + 1) + "/notes.txt", "n"); },
         "node_modules", true},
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

}  // namespace
}  // namespace projectPushedTest
}  // namespace vantry
