#include "KeptHomeFixture.h"

#include "disk/DiskRule.h"
#include "leftovers/LeftoverSurvey.h"
#include "platform/PlaceFitness.h"
#include "platform/WorkTrees.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"

#include <gtest/gtest.h>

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
