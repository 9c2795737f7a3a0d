/*
 * Puts isProjectPushed through many arrangements of real git repositories, comparing its answer
 * with the one each table row expects and checking that asking alters nothing on disk. Every case
 * starts from a project already pushed, then an arrangement hides work, moves the repository's own
 * data or leaves all well. A second test plants programs in the repositories' configuration and
 * uses a marker file to tell whether any ran. The fixture supplies the folder, the git runner and
 * the helpers that commit, push and add submodules.
 */
#include "files/GitProjects.h"
#include "files/ProjectPushed.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace vantry {
namespace projectPushedShapesTest {
namespace {

namespace fs = std::filesystem;

// Shapes of repository where git keeps work out of sight of a plain status:
// each case in a folder of its own, holding a project pushed to a bare
// remote beside it, its build/ ignored and full of build output.
class ProjectShapesTest : public test::GitProjects {};

TEST_F(ProjectShapesTest, WorkGitKeepsOutOfSightLeavesTheProjectNotPushed) {
    using Arrange = std::function<void(ProjectShapesTest&, const std::string& root)>;
    struct Case {
        const char* name;
        Arrange arrange;
        const char* asked;    // the project, in the case's folder
        const char* removed;  // the folder to go, in the case's folder
        // The expected answer. The rows with true matter as much as the others: without them, a
        // function that always answered false would pass.
        bool pushed;
    };
    const std::vector<Case> cases{
        {"clean, pushed, its ordinary build output ignored", [](auto&, const auto&) {}, "project", "project/build", true},
        {"the .git a file naming build/repo.git",
         [](auto& t, const auto& root) {
             // A relative gitdir is resolved from the folder holding the .git file, so git goes on
             // working as before. Removing build/ would now take the whole repository with it.
             fs::rename(root + "/project/.git", root + "/project/build/repo.git");
             t.put(root + "/project/.git", "gitdir: build/repo.git\n");
             // An empty status shows that the arrangement really is hidden; if git reported it,
             // the case would no longer test what its name says.
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         "project", "project/build", false},
        {"a tracked build/keep.conf marked skip-worktree, then edited",
         [](auto& t, const auto& root) {
             t.trackInBuild(root + "/project", "build/keep.conf");
             // The mark has to come before the edit: git then takes the index's word for this file
             // and leaves the new content out of its status.
             t.run(root + "/project", {"update-index", "--skip-worktree", "build/keep.conf"});
             t.put(root + "/project/build/keep.conf", "jobs = 4\ntoken = only here\n");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         "project", "project/build", false},
        {"a tracked build/keep.conf marked assume-unchanged, then edited",
         [](auto& t, const auto& root) {
             t.trackInBuild(root + "/project", "build/keep.conf");
             // A different index flag from skip-worktree with the same effect on status, so a
             // check that looks for one flag alone fails one of these two cases.
             t.run(root + "/project", {"update-index", "--assume-unchanged", "build/keep.conf"});
             t.put(root + "/project/build/keep.conf", "jobs = 4\ntoken = only here\n");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         "project", "project/build", false},
        {"a tracked build/keep.conf, unmarked and unchanged",
         [](auto& t, const auto& root) { t.trackInBuild(root + "/project", "build/keep.conf"); }, "project",
         "project/build", true},
        {"a bare build/mirror.git holding the only copy of a commit",
         [](auto& t, const auto& root) {
             const std::string mirror = root + "/project/build/mirror.git";
             t.run(root + "/project/build", {"clone", "-q", "--bare", root + "/remote.git", "mirror.git"});
             // Writes a commit with main's tree and main as its parent, and prints its id without
             // moving any branch. The update-ref below gives it a name, so it is reachable in the
             // mirror and exists nowhere else.
             const std::string only = t.output(mirror, {"commit-tree", "-p", "main", "-m", "only here", "main^{tree}"});
             t.run(mirror, {"update-ref", "refs/heads/only", only});
         },
         "project", "project/build", false},
        {"a repository borrowing its objects from a store in build/",
         [](auto& t, const auto& root) {
             const std::string store = root + "/project/build/objects-store";
             fs::copy(root + "/project/.git/objects", store, fs::copy_options::recursive);
             // Git also looks for objects in the folders listed here. The store is a copy and the
             // project keeps its own objects, so the entry pointing into build/ is by itself
             // enough for the answer to be false.
             t.put(root + "/project/.git/objects/info/alternates", store + "\n");
         },
         "project", "project/build", false},
        {"an unpushed branch",
         [](auto& t, const auto& root) {
             t.run(root + "/project", {"checkout", "-q", "-b", "idea"});
             t.commitIn(root + "/project", "src/idea.c");
             // Back on main, HEAD is at a pushed commit again and the new commit is reachable from
             // idea alone. Looking only at the current branch would miss it.
             t.run(root + "/project", {"checkout", "-q", "main"});
         },
         "project", "project/build", false},
        {"a stash",
         [](auto& t, const auto& root) {
             t.put(root + "/project/src/main.c", "int main(void) { return 1; }\n");
             // Stashing puts the file back as committed, so the work tree is clean and the edit
             // lives only in the stash.
             t.run(root + "/project", {"stash", "-q"});
         },
         "project", "project/build", false},
        {"an untracked file",
         [](auto& t, const auto& root) { t.put(root + "/project/src/draft.c", "int draft;\n"); }, "project",
         "project/build", false},
        {"commits on a detached HEAD",
         [](auto& t, const auto& root) {
             t.run(root + "/project", {"checkout", "-q", "--detach"});
             // No branch points at this commit; only HEAD reaches it, so going through the
             // branches does not find it.
             t.commitIn(root + "/project", "src/detached.c");
         },
         "project", "project/build", false},
        {"git failing on a corrupt .git/HEAD",
         [](auto& t, const auto& root) { t.put(root + "/project/.git/HEAD", "not a reference\n"); }, "project",
         "project/build", false},
        {"a submodule's unpushed commit, recorded and pushed in the superproject",
         [](auto& t, const auto& root) {
             const std::string lib = t.withSubmodule(root);
             t.commitIn(lib, "more.c");
             // The superproject now names the submodule's new commit, and the push below sends
             // that name but not the commit itself. The superproject is fully pushed while the
             // submodule's remote lacks the commit.
             t.recordIn(root + "/project", "lib");
             t.run(root + "/project", {"push", "-q", "origin", "main"});
         },
         "project", "project/build", false},
        {"a submodule set to ignore = all with an unpushed commit",
         [](auto& t, const auto& root) {
             const std::string lib = t.withSubmodule(root);
             t.run(root + "/project", {"config", "-f", ".gitmodules", "submodule.lib.ignore", "all"});
             t.recordIn(root + "/project", ".gitmodules");
             // The ignore setting is committed and pushed before the submodule gets its commit, so
             // that commit is the only thing left unpushed.
             t.run(root + "/project", {"push", "-q", "origin", "main"});
             t.commitIn(lib, "more.c");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         "project", "project/build", false},
        {"every submodule pushed and clean",
         [](auto& t, const auto& root) { t.withSubmodule(root); }, "project", "project/build", true},
        {"a clean linked work tree at a pushed commit",
         [](auto& t, const auto& root) { t.run(root + "/project", {"worktree", "add", "-q", "--detach", "../linked"}); },
         "project", "project/build", true},
        {"a linked work tree's unpushed commit, asked about that tree",
         [](auto& t, const auto& root) {
             // The path is relative to the project, so the tree lands beside it as the case's
             // "linked" folder, which is the one asked about.
             t.run(root + "/project", {"worktree", "add", "-q", "-b", "feature", "../linked", "origin/main"});
             t.run(root + "/linked", {"branch", "-q", "-u", "origin/main"});
             t.commitIn(root + "/linked", "src/feature.c");
             // A new work tree holds only tracked files, so its ignored build/ has to be filled
             // separately.
             t.fillBuild(root + "/linked");
         },
         "linked", "linked/build", false},
        {"a linked work tree's detached unpushed commit, asked about its main repository",
         [](auto& t, const auto& root) {
             t.run(root + "/project", {"worktree", "add", "-q", "--detach", "../linked"});
             // The commit is reachable only through the linked tree's own HEAD, so neither the
             // main repository's branches nor its HEAD lead to it.
             t.commitIn(root + "/linked", "src/feature.c");
         },
         "project", "project/build", false},
        {"a linked work tree's edit never committed, asked about its main repository",
         [](auto& t, const auto& root) {
             t.run(root + "/project", {"worktree", "add", "-q", "--detach", "../linked"});
             // The main work tree's status does not cover its linked trees, so this edit shows
             // only when the linked tree itself is looked at.
             t.put(root + "/linked/src/main.c", "int main(void) { return 2; }\n");
         },
         "project", "project/build", false},
        {"the ignored build/ holding a linked work tree with an unpushed commit",
         [](auto& t, const auto& root) {
             // Here the removed folder holds the linked tree itself, and build/ being ignored
             // keeps it out of the project's status.
             t.run(root + "/project", {"worktree", "add", "-q", "--detach", "build/wt"});
             t.commitIn(root + "/project/build/wt", "src/feature.c");
         },
         "project", "project/build", false},
        {"a pushed linked work tree of a bare repository",
         [](auto& t, const auto& root) {
             t.run(root, {"clone", "-q", "--bare", root + "/remote.git", "hub.git"});
             // A bare clone sets up no remote-tracking branches. This refspec and the fetch below
             // create origin/main, which the upstream setting further down needs.
             t.run(root + "/hub.git", {"config", "remote.origin.fetch", "+refs/heads/*:refs/remotes/origin/*"});
             t.run(root + "/hub.git", {"fetch", "-q", "origin"});
             t.run(root + "/hub.git", {"worktree", "add", "-q", "../linked", "main"});
             t.run(root + "/linked", {"branch", "-q", "-u", "origin/main"});
             t.fillBuild(root + "/linked");
         },
         "linked", "linked/build", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case keeps siblings such as remote.git and linked from colliding
        // between cases.
        const std::string root = folder.mkdir("c" + std::to_string(index++));
        pushedWithBuild(root);
        c.arrange(*this, root);
        // Taken after the arrangement, so any difference found later comes from the question and
        // not from the setup.
        const auto before = test::everythingBelow(root);
        EXPECT_EQ(isProjectPushed(runner, git, root + "/" + c.asked, root + "/" + c.removed), c.pushed);
        EXPECT_EQ(test::changedBetween(before, test::everythingBelow(root)), "") << "the read changed a repository";
    }
}

// A filter driver or an fsmonitor a repository names is a program of the
// repository's; reading it for the finding starts none, in the project or in
// its submodule, and still sees the project pushed.
TEST_F(ProjectShapesTest, NoProgramTheRepositoriesNameRuns) {
    const std::string root = folder.mkdir("programs");
    const std::string marker = root + "/ran";
    const std::string tool = root + "/tool.sh";
    // Notes its name and arguments in the marker, then copies its input to its output, so as a
    // clean or smudge filter it leaves the content unchanged.
    put(tool, "#!/bin/sh\necho \"$0 $*\" >> '" + marker + "'\ncat\n");
    // Without the execute bit git could not start the tool, and the marker would be missing for
    // the wrong reason.
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    const std::string project = pushedWithBuild(root);
    const std::string lib = withSubmodule(root);
    // Files under a driver, committed before the driver is set; their times
    // moved afterwards, so a status compares their contents through it.
    for (const auto& [tree, driver] : {std::pair{lib, std::string("sub")}, std::pair{project, std::string("mark")}}) {
        put(tree + "/.gitattributes", "*.txt filter=" + driver + "\n");
        put(tree + "/notes.txt", "plain words\n");
        run(tree, {"add", ".gitattributes", "notes.txt"});
        run(tree, {"commit", "-q", "-m", "notes"});
        // Naming HEAD as the source works whether or not the submodule is on a branch. The
        // submodule goes first in the loop so that its commit is pushed and recorded before the
        // project's single push below.
        if (tree == lib) run(lib, {"push", "-q", "origin", "HEAD:main"});
        if (tree == lib) recordIn(project, "lib");
    }
    run(project, {"push", "-q", "origin", "main"});
    // Set only after the commits above: adding the files with a driver in place would run it and
    // leave a marker before the question is asked.
    run(project, {"config", "filter.mark.clean", tool + " clean"});
    run(project, {"config", "filter.mark.smudge", tool + " smudge"});
    run(project, {"config", "core.fsmonitor", tool});
    // A process driver is started once and then spoken to over a protocol, unlike the project's
    // clean and smudge commands. The tool does not speak it, but the marker is written as soon as
    // it starts.
    run(lib, {"config", "filter.sub.process", tool + " process"});
    run(lib, {"config", "core.fsmonitor", tool});
    for (const auto& tree : {project, lib}) {
        fs::last_write_time(tree + "/notes.txt", fs::last_write_time(tree + "/notes.txt") - std::chrono::hours(48));
    }

    // The question has to come before the plain statuses below. Those create the marker, and a
    // status may also refresh the index, after which the files' contents need no comparing.
    const auto before = test::everythingBelow(root);
    EXPECT_TRUE(isProjectPushed(runner, git, project, project + "/build"));
    EXPECT_FALSE(fs::exists(marker)) << test::contentsOf(marker);
    EXPECT_EQ(test::changedBetween(before, test::everythingBelow(root)), "") << "the read changed a repository";

    // The same programs do run for a plain status, in each repository.
    ask(lib, {"status", "--porcelain"});
    EXPECT_TRUE(fs::exists(marker)) << "the submodule's programs never run";
    // Cleared so that the next check cannot pass on what the submodule's status left behind.
    fs::remove(marker);
    // Leaving submodules out keeps git from looking into lib, whose programs write to the same
    // marker and could stand in for the project's.
    ask(project, {"status", "--porcelain", "--ignore-submodules=all"});
    EXPECT_TRUE(fs::exists(marker)) << "the project's programs never run";
}

}  // namespace
}  // namespace projectPushedShapesTest
}  // namespace vantry
