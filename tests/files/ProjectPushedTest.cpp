#include "files/ProjectPushed.h"
#include "files/GitProjects.h"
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

class ProjectPushedTest : public test::GitProjects {};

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

// Git's "-z" lists: each record ended by a NUL.
std::string records(std::initializer_list<std::string> each) {
    std::string joined;
    for (const auto& record : each) joined += record + '\0';
    return joined;
}

// Only a full answer showing nothing unpushed counts: any question that
// fails, times out or answers empty where an answer is due leaves the
// project not pushed, and so does an answer naming something of the
// repository inside the folder.
class ProjectPushedAnswersTest : public ::testing::Test {
public:
    // The questions asked before the repositories' settings are read, and
    // the ones asked after, with the filter drivers they name emptied.
    std::vector<std::string> arguments(std::vector<std::string> rest, std::vector<std::string> settings = {}) const {
        std::vector<std::string> full{"--no-optional-locks", "-c", "core.fsmonitor="};
        full.insert(full.end(), settings.begin(), settings.end());
        full.insert(full.end(), {"-C", project});
        full.insert(full.end(), rest.begin(), rest.end());
        return full;
    }

    const std::string git = "/usr/bin/git";
    test::TempFolder folder;
    const std::string project = folder.mkdir("app");
    const std::string removed = project + "/node_modules";
    const std::vector<std::string> upstream{"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{u}"};
    const std::vector<std::string> gitFolders{"rev-parse", "--path-format=absolute", "--absolute-git-dir",
                                              "--git-common-dir"};
    const std::vector<std::string> objects{"count-objects", "-v"};
    const std::vector<std::string> index{"ls-files", "--stage", "-v", "-z"};
    const std::vector<std::string> linked{"worktree", "list", "--porcelain", "-z"};
    const std::vector<std::string> drivers{"config", "-z", "--name-only", "--get-regexp", "^filter\\."};
    const std::vector<std::string> status{"status", "--porcelain=v2", "--ignore-submodules=none",
                                          "--untracked-files=normal"};
    const std::vector<std::string> unpushed{"rev-list", "HEAD", "--branches", "--not", "--remotes"};
    const std::string oneTree = records({"worktree " + project, "HEAD 1f2e", "branch refs/heads/main", ""});
    // Every question and a pushed project's answer to it.
    const std::vector<std::pair<std::vector<std::string>, ShellResult>> gathering{
        {{"rev-parse", "--show-toplevel"}, {project + "\n", "", 0}},
        {upstream, {"origin/main\n", "", 0}},
        {gitFolders, {project + "/.git\n" + project + "/.git\n", "", 0}},
        {objects, {"count: 0\nsize: 0\nin-pack: 6\npacks: 1\n", "", 0}},
        {index, {records({"H 100644 5a1e 0\tsrc/main.js", "H 100644 9c3d 0\tnode_modules/.keep"}), "", 0}},
        {linked, {oneTree, "", 0}},
        {drivers, {"", "", 1}},
    };
    const std::vector<std::pair<std::vector<std::string>, ShellResult>> work{
        {{"remote"}, {"origin\n", "", 0}},
        {unpushed, {"", "", 0}},
        {{"stash", "list"}, {"", "", 0}},
        {status, {"", "", 0}},
    };

    void answerPushed(test::FakeCommandRunner& runner, const std::vector<std::string>& settings = {}) const {
        for (const auto& [question, answer] : gathering) runner.answer(git, arguments(question), answer);
        for (const auto& [question, answer] : work) runner.answer(git, arguments(question, settings), answer);
    }
};

TEST_F(ProjectPushedAnswersTest, AnAnswerThatFailsTimesOutOrNamesTheFolderIsNeverPushed) {
    struct Case {
        const char* name;
        std::vector<std::string> question;
        ShellResult answer;
        bool pushed;
    };
    const std::string hidden = "\tnode_modules/left-pad/index.js";
    const std::vector<Case> cases{
        {"every answer a pushed project's", {"remote"}, {"origin\n", "", 0}, true},
        {"the top unknown", {"rev-parse", "--show-toplevel"}, {"", "fatal: not a git repository", 128}, false},
        {"no upstream", upstream, {"", "fatal: no upstream configured for branch 'main'", 128}, false},
        {"an empty upstream", upstream, {"", "", 0}, false},
        {"no remote", {"remote"}, {"", "", 0}, false},
        {"the commit list timed out", unpushed, {"", "", -2}, false},
        {"the commit list failed", unpushed, {"", "fatal: bad revision", 128}, false},
        {"the status timed out with nothing printed", status, {"", "", -2}, false},
        {"the status ended by a signal", status, {"", "", 9}, false},
        {"the index unreadable", index, {"", "fatal: index file corrupt", 128}, false},
        {"the git folders unknown", gitFolders, {"", "fatal: not a git repository", 128}, false},
        {"one git folder named of two", gitFolders, {project + "/.git\n", "", 0}, false},
        {"the git folder inside the folder", gitFolders, {removed + "/repo.git\n" + removed + "/repo.git\n", "", 0}, false},
        {"the shared git folder inside the folder", gitFolders, {project + "/.git\n" + removed + "/main.git\n", "", 0},
         false},
        {"the git folder holding the folder", gitFolders, {project + "\n" + project + "\n", "", 0}, false},
        {"the object count failed", objects, {"", "fatal: bad object", 128}, false},
        {"objects borrowed from a store in the folder", objects, {"count: 0\nalternate: " + removed + "/objects\n", "", 0},
         false},
        {"objects borrowed from a store elsewhere", objects, {"count: 0\nalternate: /srv/mirror.git/objects\n", "", 0},
         true},
        {"objects borrowed from a store named in quotes", objects, {"alternate: \"/srv/odd\\tname\"\n", "", 0}, false},
        {"a skip-worktree file in the folder", index, {records({"S 100644 5a1e 0" + hidden}), "", 0}, false},
        {"an assume-unchanged file in the folder", index, {records({"h 100644 5a1e 0" + hidden}), "", 0}, false},
        {"both marks on a file in the folder", index, {records({"s 100644 5a1e 0" + hidden}), "", 0}, false},
        {"a skip-worktree file beside the folder", index, {records({"S 100644 5a1e 0\tsrc/main.js"}), "", 0},
         true},
        {"an index line not read", index, {records({"100644 5a1e 0\tsrc/main.js"}), "", 0}, false},
        {"the work tree list failed", linked, {"", "fatal: bad worktree", 128}, false},
        {"the work tree list empty", linked, {"", "", 0}, false},
        {"the settings unreadable", drivers, {"", "fatal: bad config line 3", 128}, false},
        {"a driver name no setting can carry back", drivers, {records({"filter.a=b.clean"}), "", 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeCommandRunner runner;
        answerPushed(runner);
        runner.answer(git, arguments(c.question), c.answer);
        EXPECT_EQ(isProjectPushed(runner, git, project, removed), c.pushed);
    }
}

// The repositories' filter drivers are emptied for every question about
// their work; a question asked without that is not answered here, so the
// project is not pushed.
TEST_F(ProjectPushedAnswersTest, TheWorkIsAskedAboutWithEveryFilterDriverEmptied) {
    const ShellResult named{records({"filter.lfs.clean", "filter.lfs.smudge", "filter.my.tool.process"}), "", 0};
    const std::vector<std::string> emptied{"-c", "filter.lfs.clean=",     "-c", "filter.lfs.smudge=",
                                           "-c", "filter.lfs.process=",   "-c", "filter.my.tool.clean=",
                                           "-c", "filter.my.tool.smudge=", "-c", "filter.my.tool.process="};
    test::FakeCommandRunner runner;
    answerPushed(runner, emptied);
    runner.answer(git, arguments(drivers), named);
    EXPECT_TRUE(isProjectPushed(runner, git, project, removed));

    test::FakeCommandRunner unemptied;
    answerPushed(unemptied);
    unemptied.answer(git, arguments(drivers), named);
    EXPECT_FALSE(isProjectPushed(unemptied, git, project, removed));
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
