/*
 * Builds real git repositories in many shapes and checks that a build/ or node_modules folder
 * counts as pushed only where losing it would lose no work. One table of shapes serves two tests:
 * each loop makes a fresh pushed project, lets the shape change it, ages the folders, takes a
 * snapshot, runs the code under test and compares the answer with the shape's expected set. The
 * snapshot is compared again at the end, so a look that writes into a repository fails too. A
 * third test covers fsmonitor and the untracked cache, which a look could set off unseen.
 */
#include "developer/DeveloperStorage.h"
#include "disk/DiskRule.h"
#include "disk/StaleProjectCaches.h"
#include "files/GitProjects.h"
#include "files/ProjectPushed.h"
#include "platform/Places.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>

namespace vantry {
namespace staleProjectGitRowsTest {
namespace {

namespace fs = std::filesystem;

// The shapes of repository a user's project can take, made with the real git,
// each in a folder of its own, and the two places that judge them with the
// real find and git: the stale project caches finding (for build/) and the
// developer storage list (for node_modules). Which folders are pushed comes
// from the shape alone.
class StaleProjectGitRowsTest : public test::GitProjects {
public:
    // The base SetUp runs first because the folder, git and runner used here come from it. The
    // mount table is a written one with a single ext4 disk at /, so the mounts of the machine
    // running the tests play no part.
    void SetUp() override {
        GitProjects::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses what was not set up.
        if (IsSkipped()) return;
        if (::access("/usr/bin/find", X_OK) != 0) GTEST_SKIP() << "find is not installed";
        folder.write("table/proc/self/mountinfo", "22 1 259:2 / / rw - ext4 /dev/vda rw\n");
        Places::Sources sources;
        sources.home = folder.mkdir("home");
        sources.mountTableRoot = folder / "table";
        sources.uid = ::getuid();
        places.emplace(sources);
        system.runner = &runner;
        system.places = &*places;
        // Only git and find are located; any other tool name gives an empty string. The lambda
        // holds `this`, and `system` points at `runner` and `places`, so all of them must stay in
        // the fixture for as long as `system` is used.
        system.locate = [this](std::string_view name) -> std::string {
            return name == "git" ? git : name == "find" ? std::string("/usr/bin/find") : std::string();
        };
    }

    // `.gitignore` of the submodule "lib" ignoring `kind`, pushed and recorded
    // in the project, which is pushed too.
    void ignoreInSubmodule(const std::string& root, const std::string& kind) {
        // The order matters: the ignore rule is committed in lib before the project records lib,
        // so that the project's commit names lib's new commit. Recorded the other way round, the
        // project would show lib as modified and no longer count as pushed.
        const std::string lib = root + "/project/lib";
        put(lib + "/.gitignore", kind + "/\n");
        recordIn(lib, ".gitignore");
        // HEAD:main pushes the current commit to the remote's main whether lib is on a branch or
        // on a detached HEAD.
        run(lib, {"push", "-q", "origin", "HEAD:main"});
        recordIn(root + "/project", "lib");
        run(root + "/project", {"push", "-q", "origin", "main"});
    }

    // Every folder named `kind` below `root` last changed 100 days ago.
    static void age(const std::string& root, const std::string& kind) {
        // Only the folder's own time is set, not that of the files in it. Creating or removing an
        // entry renews a folder's time, so this must come after the last change a case makes
        // directly in the folder.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 100);
        std::vector<fs::path> folders;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
            // is_directory() follows links, so links are ruled out first; otherwise a link named
            // like the kind would have its target's time changed.
            if (!it->is_symlink() && it->is_directory() && it->path().filename() == kind) folders.push_back(it->path());
        }
        for (const auto& each : folders) fs::last_write_time(each, old);
    }

    // A pushed project whose stale build/ is large enough to make a finding
    // whatever a case adds: the finding is there, so a case's folder missing
    // from it was judged, not too small.
    std::string controlProject() {
        // EXPECT is used here rather than ASSERT because gtest's fatal assertions can only stand
        // in functions that return void.
        const std::string root = folder.mkdir("control");
        const std::string project = pushedWithBuild(root);
        const std::string blob = project + "/build/blob";
        const int fd = ::open(blob.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        // posix_fallocate reserves real disk blocks, so the blob has its size on disk as well as
        // in its length, which a sparse file would not. It returns the error number itself, so 0
        // means success.
        EXPECT_EQ(::posix_fallocate(fd, 0, 120'000'000), 0);
        ::close(fd);
        // Creating the blob has just renewed the time of build/, so the ageing comes last.
        age(root, "build");
        return project + "/build";
    }

    // Optional because the sources name folders that exist only once SetUp has run. Declared
    // before `system`, which keeps a pointer to it, so it is destroyed after it.
    std::optional<Places> places;
    RuleSystem system;
};

using Arrange = std::function<void(StaleProjectGitRowsTest&, const std::string& root, const std::string& kind)>;
// One row of the table. `arrange` gets the case's folder and the kind of folder under test, so the
// same row works for "build" and for "node_modules".
struct Shape {
    const char* name;
    Arrange arrange;
    // The projects (below the case's folder) whose folder of the kind is
    // pushed; every other folder of the kind there is not.
    std::set<std::string> pushed;
};

// The case's folder holds <root>/project pushed to <root>/remote.git, its
// build/ and node_modules/ ignored and filled.
const std::vector<Shape>& shapes() {
    using T = StaleProjectGitRowsTest;
    // Built once and shared by both tests. The lambdas capture nothing and reach the fixture only
    // through their first argument, so no state passes from one test to the other.
    static const std::vector<Shape> all{
        {"everything pushed, the folder ignored", [](T&, const auto&, const auto&) {}, {"project"}},
        {"no repository at all", [](T&, const auto& root, const auto&) { fs::remove_all(root + "/project/.git"); }, {}},
        {"an untracked project inside a home that is itself a pushed dotfiles repository",
         [](T& t, const std::string& root, const auto&) {
             // With its own .git gone, git run in the project finds the repository of the folder
             // above. That one is fully pushed, yet it does not track the project, so its state
             // says nothing about the project's files.
             fs::remove_all(root + "/project/.git");
             const std::string dots = t.folder.mkdir(t.relative(root) + "-dots.git");
             t.run(dots, {"init", "--bare", "-q"});
             t.put(root + "/.bashrc", "alias ll='ls -l'\n");
             t.run(root, {"init", "-q"});
             t.recordIn(root, ".bashrc");
             t.run(root, {"remote", "add", "origin", dots});
             t.run(root, {"push", "-q", "-u", "origin", "main"});
         },
         {}},
        {"an unpushed branch",
         [](T& t, const std::string& root, const auto&) {
             // Going back to main leaves HEAD pushed and the work tree clean; only the branch
             // "idea" still holds the new commit, so a look at the current branch alone would miss
             // it.
             t.run(root + "/project", {"checkout", "-q", "-b", "idea"});
             t.commitIn(root + "/project", "src/idea.c");
             t.run(root + "/project", {"checkout", "-q", "main"});
         },
         {}},
        {"a stash",
         [](T& t, const std::string& root, const auto&) {
             t.put(root + "/project/src/main.c", "int main(void) { return 1; }\n");
             // The stash puts the file back as committed, so status is empty and the change lives
             // only in the stash.
             t.run(root + "/project", {"stash", "-q"});
         },
         {}},
        {"untracked files", [](T& t, const std::string& root, const auto&) { t.put(root + "/project/src/draft.c", "int d;\n"); },
         {}},
        {"commits on a detached HEAD",
         [](T& t, const std::string& root, const auto&) {
             // No branch names a commit made on a detached HEAD, so comparing branches with their
             // remotes would not show it.
             t.run(root + "/project", {"checkout", "-q", "--detach"});
             t.commitIn(root + "/project", "src/detached.c");
         },
         {}},
        {"git failing on a corrupt .git/HEAD",
         [](T& t, const std::string& root, const auto&) { t.put(root + "/project/.git/HEAD", "not a reference\n"); }, {}},
        {"a submodule holding an unpushed commit (status ' M lib')",
         [](T& t, const std::string& root, const auto&) {
             t.commitIn(t.withSubmodule(root), "more.c");
             EXPECT_EQ(t.statusOf(root + "/project"), " M lib");
         },
         {}},
        {"a submodule's own folder, an unpushed commit on the submodule's detached HEAD",
         [](T& t, const std::string& root, const std::string& kind) {
             // lib's ignore rule is pushed before HEAD is detached, so local.c is the one unpushed
             // commit. It rules out both folders: lib's own, and that of the project around it.
             const std::string lib = t.withSubmodule(root);
             t.ignoreInSubmodule(root, kind);
             t.run(lib, {"checkout", "-q", "--detach"});
             t.commitIn(lib, "local.c");
             t.fillBuild(lib, kind);
         },
         {}},
        {"a submodule's own folder, everything pushed",
         [](T& t, const std::string& root, const std::string& kind) {
             t.withSubmodule(root);
             t.ignoreInSubmodule(root, kind);
             t.fillBuild(root + "/project/lib", kind);
         },
         {"project", "project/lib"}},
        {"a submodule with ignore = all and an unpushed commit on its branch",
         [](T& t, const std::string& root, const auto&) {
             const std::string lib = t.withSubmodule(root);
             // With ignore = all the project's status leaves the submodule out. The empty status
             // expected below proves that the commit in lib can be found only by asking lib
             // itself.
             t.run(root + "/project", {"config", "-f", ".gitmodules", "submodule.lib.ignore", "all"});
             t.recordIn(root + "/project", ".gitmodules");
             t.run(root + "/project", {"push", "-q", "origin", "main"});
             t.commitIn(lib, "more.c");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         {}},
        {"a submodule with ignore = all and an unpushed commit on its detached HEAD",
         [](T& t, const std::string& root, const auto&) {
             const std::string lib = t.withSubmodule(root);
             t.run(root + "/project", {"config", "-f", ".gitmodules", "submodule.lib.ignore", "all"});
             t.recordIn(root + "/project", ".gitmodules");
             t.run(root + "/project", {"push", "-q", "origin", "main"});
             // Here lib's branches are all pushed as well, so the commit shows neither in the
             // project's status nor in a list of lib's branches.
             t.run(lib, {"checkout", "-q", "--detach"});
             t.commitIn(lib, "more.c");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         {}},
        {"a submodule with ignore = dirty and a changed tracked file",
         [](T& t, const std::string& root, const auto&) {
             const std::string lib = t.withSubmodule(root);
             // ignore = dirty hides uncommitted changes inside the submodule, though a different
             // commit checked out there would still show. The edit to lib.c therefore leaves the
             // project's status empty.
             t.run(root + "/project", {"config", "-f", ".gitmodules", "submodule.lib.ignore", "dirty"});
             t.recordIn(root + "/project", ".gitmodules");
             t.run(root + "/project", {"push", "-q", "origin", "main"});
             t.put(lib + "/lib.c", "int changed;\n");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         {}},
        {"a linked work tree with an unpushed commit on a branch, and its main repository",
         [](T& t, const std::string& root, const std::string& kind) {
             // The path is relative to the project, so the work tree lands at <root>/linked. Both
             // trees share one repository, so the commit on "feature" rules out the main project's
             // folder too, although its own branch is pushed.
             t.run(root + "/project", {"worktree", "add", "-q", "-b", "feature", "../linked", "origin/main"});
             t.run(root + "/linked", {"branch", "-q", "-u", "origin/main"});
             t.commitIn(root + "/linked", "src/feature.c");
             t.fillBuild(root + "/linked", kind);
         },
         {}},
        {"a linked work tree with an unpushed commit on a detached HEAD, and its main repository",
         [](T& t, const std::string& root, const std::string& kind) {
             t.run(root + "/project", {"worktree", "add", "-q", "--detach", "../linked"});
             t.commitIn(root + "/linked", "src/feature.c");
             t.fillBuild(root + "/linked", kind);
         },
         {}},
        {"the ignored folder holding a linked work tree with an unpushed commit",
         [](T& t, const std::string& root, const std::string& kind) {
             // The work tree lies inside the folder that would be removed, for example
             // project/build/wt, and its commit is held only by that work tree's detached HEAD.
             // Being ignored, it leaves no trace in the project's status.
             t.run(root + "/project", {"worktree", "add", "-q", "--detach", kind + "/wt"});
             t.commitIn(root + "/project/" + kind + "/wt", "src/feature.c");
         },
         {}},
        {"a linked work tree in submodule lib's folder, on a branch with a commit of its own",
         [](T& t, const std::string& root, const std::string& kind) {
             const std::string lib = t.withSubmodule(root);
             t.ignoreInSubmodule(root, kind);
             // The work tree belongs to lib's repository, not the project's, and its branch "own"
             // has a commit that was not pushed. Finding it takes a look at the submodule's work
             // trees as well as the project's.
             t.run(lib, {"worktree", "add", "-q", "-b", "own", kind + "/wt"});
             t.commitIn(lib + "/" + kind + "/wt", "own.c");
         },
         {}},
        {"a linked work tree in submodule lib's folder, detached, with a commit of its own",
         [](T& t, const std::string& root, const std::string& kind) {
             const std::string lib = t.withSubmodule(root);
             t.ignoreInSubmodule(root, kind);
             t.run(lib, {"worktree", "add", "-q", "--detach", kind + "/wt"});
             t.commitIn(lib + "/" + kind + "/wt", "own.c");
         },
         {}},
        {"the .git a file naming the folder's repo.git, everything pushed",
         [](T& t, const std::string& root, const std::string& kind) {
             // A relative gitdir is read from the folder that holds the .git file, so git keeps
             // working, as the empty status shows. All commits are pushed, but removing the folder
             // would remove the repository itself, so it must not be offered.
             fs::rename(root + "/project/.git", root + "/project/" + kind + "/repo.git");
             t.put(root + "/project/.git", "gitdir: " + kind + "/repo.git\n");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         {}},
        {"a tracked keep.conf in the folder marked --skip-worktree, then edited",
         [](T& t, const std::string& root, const std::string& kind) {
             t.trackInBuild(root + "/project", kind + "/keep.conf");
             // The flag makes git stop comparing the file with the index, so the edit is missing
             // from status while its text exists only on this disk. The next case gets the same
             // effect from --assume-unchanged.
             t.run(root + "/project", {"update-index", "--skip-worktree", kind + "/keep.conf"});
             t.put(root + "/project/" + kind + "/keep.conf", "jobs = 4\ntoken = only here\n");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         {}},
        {"a tracked keep.conf in the folder marked --assume-unchanged, then edited",
         [](T& t, const std::string& root, const std::string& kind) {
             t.trackInBuild(root + "/project", kind + "/keep.conf");
             t.run(root + "/project", {"update-index", "--assume-unchanged", kind + "/keep.conf"});
             t.put(root + "/project/" + kind + "/keep.conf", "jobs = 4\ntoken = only here\n");
             EXPECT_EQ(t.statusOf(root + "/project"), "");
         },
         {}},
        {"a bare mirror.git in the folder holding the only copy of a commit",
         [](T& t, const std::string& root, const std::string& kind) {
             const std::string mirror = root + "/project/" + kind + "/mirror.git";
             t.run(root + "/project/" + kind, {"clone", "-q", "--bare", root + "/remote.git", "mirror.git"});
             // commit-tree makes a commit with main's files and main as its parent but moves no
             // branch; update-ref then gives it the name "only" in the mirror. The project's own
             // repository knows nothing of it and stays clean and pushed.
             const std::string only = t.output(mirror, {"commit-tree", "-p", "main", "-m", "only here", "main^{tree}"});
             t.run(mirror, {"update-ref", "refs/heads/only", only});
         },
         {}},
    };
    return all;
}

TEST_F(StaleProjectGitRowsTest, StaleProjectCachesOfferABuildFolderOnlyWhenItsProjectIsPushed) {
    const std::string control = controlProject();
    int index = 0;
    for (const auto& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const std::string root = folder.mkdir("b" + std::to_string(index++));
        pushedWithBuild(root);
        shape.arrange(*this, root, "build");
        // The ageing follows the arranging, which may have renewed the time of build/, and the
        // snapshot follows both, so that a difference found later comes from the look and not from
        // the test's own writes.
        age(root, "build");
        const auto before = test::everythingBelow(root);

        const auto finding = staleProjectCaches({root, folder / "control"}, true, system);
        // Fatal, because the finding is dereferenced next. A failure here ends the whole test,
        // including the shapes still to come.
        ASSERT_TRUE(finding.has_value());
        EXPECT_NE(std::find(finding->paths.begin(), finding->paths.end(), control), finding->paths.end());
        std::set<std::string> offered;
        for (const auto& path : finding->paths) {
            // Keeps this case's folders and drops the control's. The rest is relative to the case:
            // <root>/project/lib/build becomes project/lib/build, the form built from `pushed`
            // below. Comparing whole sets catches a folder wrongly offered as well as one missing.
            if (path.starts_with(root + "/")) offered.insert(path.substr(root.size() + 1));
        }
        std::set<std::string> expected;
        for (const auto& project : shape.pushed) expected.insert(project + "/build");
        EXPECT_EQ(offered, expected);
        EXPECT_EQ(test::changedBetween(before, test::everythingBelow(root)), "") << "the look changed a repository";
    }
}

TEST_F(StaleProjectGitRowsTest, DeveloperStorageMarksNodeModulesPushedOnlyWhenItsProjectIs) {
    // Long after the look, so only "pushed" decides whether it may go.
    const Date later = std::chrono::system_clock::now() + std::chrono::hours(24 * 400);
    int index = 0;
    for (const auto& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const std::string root = folder.mkdir("n" + std::to_string(index++));
        // The project gets a node_modules beside its build/ before the shape changes it, because
        // some shapes move or add things inside the folder of the kind.
        fillBuild(pushedWithBuild(root), "node_modules");
        shape.arrange(*this, root, "node_modules");
        age(root, "node_modules");
        const auto before = test::everythingBelow(root);

        const auto found = findNodeModules(runner, {root}, 50, [](const std::string&) { return 1.0; });
        std::set<std::string> listed;
        for (const auto& entry : found) {
            // Takes off the root with its slash and the ending "/node_modules": 1 + 13 = 14
            // characters. With a root of 5 characters, a path of 26 ending in
            // /project/node_modules leaves 26 - 5 - 14 = 7, which is "project".
            const std::string project = entry.path.substr(root.size() + 1, entry.path.size() - root.size() - 14);
            listed.insert(project);
            // Unlike the finding, this list also holds folders that are not pushed, so each
            // entry's mark is compared instead of its presence.
            const bool pushed = shape.pushed.contains(project);
            EXPECT_EQ(entry.pushed, pushed) << entry.path;
            EXPECT_EQ(entry.isReclaimable(later), pushed) << entry.path;
        }
        // Without this an empty list would pass, since the loop above would have checked nothing.
        EXPECT_TRUE(listed.contains("project"));
        for (const auto& project : shape.pushed) EXPECT_TRUE(listed.contains(project)) << project;
        EXPECT_EQ(test::changedBetween(before, test::everythingBelow(root)), "") << "the look changed a repository";
    }
}

// An fsmonitor program set in the project and in its submodule, with the
// untracked cache on in both: deciding "pushed" starts neither program and
// writes nothing (the submodule's git folder below the project's included),
// while a plain status does both.
TEST_F(StaleProjectGitRowsTest, DecidingPushedStartsNoFsmonitorAndWritesNoUntrackedCache) {
    const std::string control = controlProject();
    const std::string root = folder.mkdir("monitored");
    const std::string project = pushedWithBuild(root);
    const std::string lib = withSubmodule(root);
    // The marker and the program lie beside the project, not in it, where they would be untracked
    // files and make the project count as not pushed.
    const std::string marker = root + "/ran";
    const std::string tool = root + "/monitor.sh";
    put(tool, "#!/bin/sh\necho \"$0 $*\" >> '" + marker + "'\nexit 1\n");
    // The program must be executable, or git could not start it and the missing marker would prove
    // nothing.
    ASSERT_EQ(::chmod(tool.c_str(), 0755), 0);
    for (const auto& tree : {project, lib}) {
        // Set after the commits and pushes that prepare the project, so that none of those git
        // commands can start the program and leave a marker behind. The settings go into each
        // repository's own config, which is not a tracked file.
        run(tree, {"config", "core.fsmonitor", tool});
        run(tree, {"config", "core.untrackedCache", "true"});
    }
    age(root, "build");
    const auto before = test::everythingBelow(root);

    // Asked once directly and once through the finding, so both ways in are held to leaving the
    // marker absent and the files unchanged.
    EXPECT_TRUE(isProjectPushed(runner, git, project, project + "/build"));
    const auto finding = staleProjectCaches({root, folder / "control"}, true, system);
    ASSERT_TRUE(finding.has_value());
    EXPECT_NE(std::find(finding->paths.begin(), finding->paths.end(), project + "/build"), finding->paths.end());
    EXPECT_FALSE(fs::exists(marker)) << test::contentsOf(marker);
    EXPECT_EQ(test::changedBetween(before, test::everythingBelow(root)), "") << "the read changed a repository";

    // A plain status in each repository runs its program and writes into
    // its git folder.
    for (const auto& tree : {lib, project}) {
        SCOPED_TRACE(tree);
        // A submodule's .git is usually a file pointing elsewhere, so git is asked for the real
        // folder.
        const std::string gitFolder = output(tree, {"rev-parse", "--absolute-git-dir"});
        const auto plain = test::everythingBelow(gitFolder);
        ask(tree, {"status", "--porcelain"});
        EXPECT_TRUE(fs::exists(marker)) << "the program never runs";
        // Removed so that the second round cannot pass on the marker left by the first.
        fs::remove(marker);
        EXPECT_NE(test::changedBetween(plain, test::everythingBelow(gitFolder)), "") << "nothing was written";
    }
}

}  // namespace
}  // namespace staleProjectGitRowsTest
}  // namespace vantry
