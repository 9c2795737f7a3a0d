#include "KeptHomeFixture.h"

#include "disk/DiskRule.h"
#include "leftovers/LeftoverSurvey.h"
#include "platform/CommandRunner.h"
#include "platform/PlaceFitness.h"
#include "platform/WorkTrees.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace vantry {
namespace neverACacheTest {
namespace {

namespace fs = std::filesystem;
using test::exists;
using test::KeptHome;

// Where each offer path would name the folder: the Clean look's findings,
// the leftover survey's candidates and the app-cache rule's entries.
struct Offers {
    std::vector<std::string> clean;
    std::vector<std::string> leftovers;
    std::vector<std::string> rule;

    bool name(const std::string& path) const {
        for (const auto* list : {&clean, &leftovers, &rule}) {
            if (std::find(list->begin(), list->end(), path) != list->end()) return true;
        }
        return false;
    }
};

Offers offersOf(const KeptHome& fixture, const std::shared_ptr<const Places>& places, CleanScanSnapshot& snapshot) {
    Offers offers;
    snapshot = test::scanStandardFleet(fixture.home, places);
    for (const auto& finding : snapshot.findings) offers.clean.push_back(finding.path);
    const auto survey = LeftoverSurvey::surveyAll(*places, true, {}, nullptr);
    for (const auto& candidate : survey.candidates) offers.leftovers.push_back(candidate.path);
    offers.rule = folderContents({"~/Library/Caches"}, *places).entries;
    return offers;
}

// A folder holding a work tree, of any kind and at any depth, is no cache,
// no log and no leftover inside the default cache and state folders, which
// stay fit: the caches beside it are offered and go, it stays byte for byte.
TEST(NeverACacheTest, AWorkTreeInsideTheDefaultCacheFolderIsNeverOfferedAndStays) {
    struct Case {
        const char* kind;
        const char* marker;   // below the home
        const char* offered;  // the folder no path may name, below the home
    };
    const std::vector<Case> cases{
        {"a git work tree as an app's cache", ".cache/app/.git/HEAD", ".cache/app"},
        {"a git work tree deep in a tool's cache", ".cache/tool/checkouts/a/b/.git/HEAD", ".cache/tool"},
        {"a linked work tree's .git file", ".cache/wt/.git", ".cache/wt"},
        {"a Mercurial work tree", ".cache/hg/.hg/requires", ".cache/hg"},
        {"a Subversion working copy", ".cache/svn/.svn/wc.db", ".cache/svn"},
        {"a work tree as an app's logs folder", ".local/state/tool/logs/.git/HEAD", ".local/state/tool/logs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        KeptHome fixture;
        const std::string kept = fixture.home + "/" + c.offered;
        fixture.folder.write(std::string("homes/ada/") + c.marker, "gitdir: elsewhere\n");
        fixture.folder.write(std::string("homes/ada/") + c.offered + "/work.txt", "the user's work");
        fixture.folder.write("homes/ada/.cache/other/blob", "a cache");
        fixture.folder.write("homes/ada/.local/state/tool/logs/old.log", "an old log");
        fixture.folder.write("homes/ada/.local/state/other/logs/old.log", "an old log");
        fixture.ageEverything();
        const auto before = test::filesBelow(kept);

        auto places = std::make_shared<const Places>(fixture.sources());
        ASSERT_EQ(removableBase(*places, BaseFolder::cache), fixture.home + "/.cache");
        ASSERT_EQ(removableBase(*places, BaseFolder::state), fixture.home + "/.local/state");
        EXPECT_EQ(neverACache(*places, kept), NeverACache::workTree);
        CleanScanSnapshot snapshot;
        const Offers offers = offersOf(fixture, places, snapshot);
        EXPECT_FALSE(offers.name(kept));
        EXPECT_TRUE(offers.name(fixture.home + "/.cache/other")) << "the look is real";
        test::cleanEverything(snapshot, *places);
        EXPECT_FALSE(exists(fixture.home + "/.cache/other"));
        EXPECT_EQ(test::filesBelow(kept), before);
        EXPECT_EQ(fixture.keptChanges(), "");
    }
}

TEST(NeverACacheTest, AFolderInOrHoldingAWorkTreeOrAUserFolderIsNeverACache) {
    KeptHome fixture;
    const std::string home = fixture.home;
    fixture.folder.write("homes/ada/.cache/plain/blob", "x");
    fixture.folder.write("homes/ada/.cache/deep/a/b/c/d/e/.git/HEAD", "x");
    fixture.folder.write("homes/ada/.var/app/org.x/cache/repo/.hg/requires", "x");
    fixture.folder.write("homes/ada/.var/app/org.x/cache/repo/sub/blob", "x");
    fixture.folder.symlink("homes/ada/.cache/linked", home + "/code/site");
    fixture.folder.symlink("homes/ada/.cache/to-papers", home + "/Papers");
    Places places(fixture.sources());
    struct Case {
        std::string path;
        std::optional<NeverACache> never;
    };
    const std::vector<Case> cases{
        {home + "/.cache/plain", std::nullopt},
        {home + "/.cache/plain/blob", std::nullopt},
        {home + "/.cache/deep", NeverACache::workTree},
        {home + "/.var/app/org.x/cache/repo/sub", NeverACache::workTree},  // it lies in one
        {home + "/.var/app/org.x/cache/repo/sub/blob", NeverACache::workTree},
        {home + "/.var/app/org.x/cache", NeverACache::workTree},
        {home + "/code/site/index.html", NeverACache::workTree},
        {home + "/.cache/linked", NeverACache::workTree},  // judged where it leads
        {home + "/Papers", NeverACache::userFolder},
        {home + "/Papers/notes.txt", std::nullopt},  // a file of it is the user's to choose
        {home + "/.cache/to-papers", NeverACache::userFolder},
        {home + "/Documents", NeverACache::userFolder},
        {home, NeverACache::userFolder},  // it holds them
        {home + "/.cache/missing", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(neverACache(places, c.path), c.never);
    }
    // The home itself kept in git makes nothing below it a work tree's.
    fixture.folder.write("homes/ada/.git/HEAD", "x");
    EXPECT_EQ(neverACache(places, home + "/.cache/plain"), std::nullopt);
    // A bounded look stops at its depth.
    EXPECT_FALSE(holdsWorkTree(home + "/.cache/deep", 3));
    EXPECT_TRUE(holdsWorkTree(home + "/.cache/deep", 5));
}

// A bare repository (a mirror, a git folder moved out of its work tree) is
// known by its shape: HEAD beside the folders objects/ and refs/.
TEST(NeverACacheTest, ABareRepositoryIsKnownByItsShapeAndAFileNamedHeadAloneIsNot) {
    test::TempFolder folder;
    struct Case {
        const char* name;
        std::vector<std::string> files;    // below the case's folder
        std::vector<std::string> folders;  // below the case's folder
        std::vector<std::pair<std::string, std::string>> links;
        bool repository;
    };
    const std::vector<Case> cases{
        {"HEAD, objects/ and refs/", {"a/b/HEAD"}, {"a/b/objects/pack", "a/b/refs/heads"}, {}, true},
        {"objects/ and refs/ reached through links", {"a/b/HEAD"}, {"store/objects", "store/refs"},
         {{"a/b/objects", "../../store/objects"}, {"a/b/refs", "../../store/refs"}}, true},
        {"only a file named HEAD", {"a/b/HEAD"}, {}, {}, false},
        {"a file named HEAD beside other folders", {"a/b/HEAD"}, {"a/b/src", "a/b/docs"}, {}, false},
        {"HEAD and objects/, no refs/", {"a/b/HEAD"}, {"a/b/objects"}, {}, false},
        {"refs a file", {"a/b/HEAD", "a/b/refs"}, {"a/b/objects"}, {}, false},
        {"HEAD a folder", {}, {"a/b/HEAD", "a/b/objects", "a/b/refs"}, {}, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string top = folder.mkdir("case" + std::to_string(index++));
        for (const auto& file : c.files) folder.write(top.substr(folder.path().size() + 1) + "/" + file, "ref: refs/heads/main\n");
        for (const auto& made : c.folders) fs::create_directories(top + "/" + made);
        for (const auto& [link, target] : c.links) fs::create_directory_symlink(target, top + "/" + link);
        EXPECT_EQ(holdsWorkTree(top), c.repository);
        EXPECT_EQ(holdsWorkTree(top + "/a/b"), c.repository) << "the folder itself";
        EXPECT_EQ(liesInWorkTree(top + "/a/b/objects/pack", top), c.repository);
        // Two levels below the top: a look one level deep does not reach it.
        EXPECT_FALSE(holdsWorkTree(top, 1));
        EXPECT_EQ(holdsWorkTree(top, 2), c.repository);
    }

    // The shape git itself makes.
    if (::access("/usr/bin/git", X_OK) != 0) GTEST_SKIP() << "git is not installed: its own shape is not looked at";
    const std::string mirrors = folder.mkdir("mirrors/github/tool.git");
    SystemCommandRunner runner;
    ASSERT_EQ(runner.run("/usr/bin/git", {"init", "--bare", "-q", mirrors}, 60).exit, 0);
    EXPECT_TRUE(holdsWorkTree(folder / "mirrors"));
    EXPECT_FALSE(holdsWorkTree(folder / "mirrors", 1));
    EXPECT_TRUE(liesInWorkTree(mirrors + "/refs/heads", folder / "mirrors"));
}

// A user folder shown through a bind mount is known by its identity.
TEST(NeverACacheTest, ABindMountOfAUserFolderInsideTheCacheIsNeverOffered) {
    KeptHome fixture;
    fixture.folder.write("homes/ada/.cache/other/blob", "a cache");
    fixture.folder.mkdir("homes/ada/.cache/docs");
    fixture.ageEverything();
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        if (!test::bindMount(fixture.home + "/Papers", fixture.home + "/.cache/docs")) {
            throw test::SandboxSkip{"bind mounts are refused here"};
        }
        auto places = std::make_shared<const Places>(fixture.sources());
        check(neverACache(*places, fixture.home + "/.cache/docs") == NeverACache::userFolder, "not known by identity");
        CleanScanSnapshot snapshot;
        const Offers offers = offersOf(fixture, places, snapshot);
        check(!offers.name(fixture.home + "/.cache/docs"), "the user folder was offered");
        check(offers.name(fixture.home + "/.cache/other"), "the look is not real");
        test::cleanEverything(snapshot, *places);
        check(fixture.keptChanges().empty(), fixture.keptChanges());
        return check.failures();
    });
}

}  // namespace
}  // namespace neverACacheTest
}  // namespace vantry
