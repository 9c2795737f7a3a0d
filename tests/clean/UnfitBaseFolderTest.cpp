#include "KeptHomeFixture.h"

#include "clean/CleanWording.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace vantry {
namespace unfitBaseFolderTest {
namespace {

namespace fs = std::filesystem;
using test::exists;
using test::KeptHome;

constexpr std::string_view kValidTag = "Signature: 8a477f597d28d172789f06886806bc55\n# a cache\n";

enum class Way { variable, link, bindMount };

const char* wayName(Way way) {
    switch (way) {
        case Way::variable: return " by variable";
        case Way::link: return " by link";
        case Way::bindMount: return " by bind mount";
    }
    return "";
}

// Where the cache base leads (made by the row), and whether removals may
// look below it.
struct Row {
    const char* kind;
    std::function<std::string(KeptHome&)> target;
    bool fit;
};

std::string homeFolder(KeptHome& f, const std::string& relative) { return f.folder.mkdir("homes/ada/" + relative); }

const std::vector<Row>& unfitRowsOfOld() {
    static const std::vector<Row> table{
        {"the home", [](KeptHome& f) { return f.home; }, false},
        {"the folder above it", [](KeptHome& f) { return f.folder / "homes"; }, false},
        {"another base", [](KeptHome& f) { return f.home + "/.config"; }, false},
        {"~/.local", [](KeptHome& f) { return f.home + "/.local"; }, false},
        {"a user-dirs folder", [](KeptHome& f) { return f.home + "/Papers"; }, false},
        {"a protected folder", [](KeptHome& f) { return f.home + "/.mozilla"; }, false},
    };
    return table;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = [] {
        std::vector<Row> made = unfitRowsOfOld();
        const std::vector<Row> more{
            {"a visible folder of the home (~/Projects)", [](KeptHome& f) { return f.home + "/Projects"; }, false},
            {"a visible folder holding a work tree (~/code)", [](KeptHome& f) { return f.home + "/code"; }, false},
            {"a hidden folder holding a work tree",
             [](KeptHome& f) {
                 f.folder.write("homes/ada/.stash/repo/.git/HEAD", "ref: refs/heads/main\n");
                 return f.home + "/.stash";
             },
             false},
            {"a hidden folder inside a work tree",
             [](KeptHome& f) {
                 f.folder.write("homes/ada/.dotfiles/.git/HEAD", "ref: refs/heads/main\n");
                 return homeFolder(f, ".dotfiles/cache");
             },
             false},
            {"a visible folder with a CACHEDIR.TAG",
             [](KeptHome& f) {
                 f.folder.write("homes/ada/BuildCache/CACHEDIR.TAG", kValidTag);
                 return f.home + "/BuildCache";
             },
             true},
            {"a visible folder with a CACHEDIR.TAG of the wrong signature",
             [](KeptHome& f) {
                 f.folder.write("homes/ada/OddCache/CACHEDIR.TAG", "Signature: 0000\n");
                 return f.home + "/OddCache";
             },
             false},
            {"a hidden folder", [](KeptHome& f) { return homeFolder(f, ".mycache"); }, true},
            {"a visible folder inside a hidden one", [](KeptHome& f) { return homeFolder(f, ".apps/cache"); }, true},
            {"/tmp/<user>-cache of the user", [](KeptHome& f) { return f.folder.mkdir("root/tmp/ada-cache"); }, true},
            {"/tmp itself", [](KeptHome& f) { return f.root + "/tmp"; }, false},
            {"a folder outside the home without a CACHEDIR.TAG", [](KeptHome& f) { return f.folder.mkdir("elsewhere"); },
             false},
        };
        made.insert(made.end(), more.begin(), more.end());
        return made;
    }();
    return table;
}

// Builds the table with the cache base led to `target` (which holds a long
// untouched cache, app/blob), runs every detector and a full clean of what
// they offer; answers what went wrong ("" when everything held).
std::string lookAndClean(KeptHome& fixture, Way way, const std::string& target, bool fit) {
    test::SandboxChecks check;
    fixture.folder.write(target.substr(fixture.folder.path().size() + 1) + "/app/blob", "a cache");
    fixture.ageEverything();
    const std::string cache = target + "/app/blob";
    // The Trash item goes whatever the base: it is no part of the target's own.
    auto treeOf = [&] {
        auto files = test::filesBelow(target);
        std::erase_if(files, [](const auto& file) { return file.first.find("/.local/share/Trash/") != std::string::npos; });
        return files;
    };
    auto before = treeOf();
    if (fit) before.erase(cache);

    Log::clearRecent();
    auto places = std::make_shared<const Places>(fixture.sources(way == Way::variable ? target : ""));
    std::size_t said = 0;
    for (const auto& line : Log::recent()) {
        if (line.category == "places") ++said;
    }
    check(said == (fit ? 0u : 1u), "lines about the cache base: " + std::to_string(said));
    const std::string real = fs::canonical(target);
    const auto removable = removableBase(*places, BaseFolder::cache);
    if (fit) {
        check(removable == real, "the fit base stands for the caches: " + removable.value_or("none"));
        check(places->setAsideBases().empty(), "a fit base was set aside");
    } else {
        // An unfit variable counts as unset: the default, not made yet, applies.
        check(removable == (way == Way::variable ? std::optional(fixture.home + "/.cache") : std::nullopt),
              "the removable cache base is " + removable.value_or("none"));
        check(places->setAsideBases().size() == 1 && places->setAsideBases()[0].which == BaseFolder::cache,
              "the cache base was not the one set aside");
        for (const auto& caches : places->counterparts(Place::userCaches)) {
            check(fs::weakly_canonical(caches) != real, "the caches place leads to the target");
        }
    }

    auto snapshot = test::scanStandardFleet(fixture.home, places);
    check(snapshot.setAsideBases == places->setAsideBases(), "the look does not carry what was set aside");
    bool trashOffered = false;
    bool cacheOffered = false;
    for (const auto& finding : snapshot.findings) {
        trashOffered = trashOffered || finding.path == fixture.trashItem;
        cacheOffered = cacheOffered || fs::weakly_canonical(finding.path) == fs::path(real) / "app";
    }
    check(trashOffered, "the Trash item was offered (the look is real)");
    check(cacheOffered == fit, fit ? "the fit base's cache was not offered" : "the unfit base's cache was offered");
    test::cleanEverything(snapshot, *places);
    check(!exists(fixture.trashItem), "the Trash item went");
    check(!fit || !exists(cache), "the fit base's cache stayed");
    check(fixture.keptChanges().empty(), fixture.keptChanges());
    check(treeOf() == before, "what the target holds changed");
    return check.failures();
}

TEST(UnfitBaseFolderTest, OnlyABaseTheAllowListNamesIsCleanedByVariableOrLinkAndEverythingElseIsKept) {
    for (const auto& row : rows()) {
        for (Way way : {Way::variable, Way::link}) {
            SCOPED_TRACE(std::string(row.kind) + wayName(way));
            KeptHome fixture;
            const std::string target = row.target(fixture);
            if (way == Way::link) fixture.folder.symlink("homes/ada/.cache", target);
            EXPECT_EQ(lookAndClean(fixture, way, target, row.fit), "");
        }
    }
}

// A folder below /tmp that another user owns is shared, not the user's own.
TEST(UnfitBaseFolderTest, ATemporaryFolderOfAnotherUserIsUnfitByVariableOrLink) {
    for (Way way : {Way::variable, Way::link}) {
        SCOPED_TRACE(wayName(way));
        KeptHome fixture;
        const std::string target = fixture.folder.mkdir("root/tmp/bob-cache");
        fixture.folder.write("root/tmp/bob-cache/app/blob", "bob's");
        if (::chown(target.c_str(), ::getuid() + 1000, static_cast<gid_t>(-1)) != 0) {
            GTEST_SKIP() << "chown to another user is not permitted here";
        }
        if (way == Way::link) fixture.folder.symlink("homes/ada/.cache", target);
        EXPECT_EQ(lookAndClean(fixture, way, target, false), "");
        EXPECT_EQ(fixture.sources().uid, ::getuid());
    }
}

TEST(UnfitBaseFolderTest, AnUnfitCacheBaseByBindMountOffersNothingAndKeepsEverything) {
    for (const auto& row : unfitRowsOfOld()) {
        SCOPED_TRACE(std::string(row.kind) + wayName(Way::bindMount));
        KeptHome fixture;
        const std::string target = row.target(fixture);
        fixture.folder.mkdir("homes/ada/.cache");
        VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
            if (!test::bindMount(target, fixture.home + "/.cache")) throw test::SandboxSkip{"bind mounts are refused here"};
            return lookAndClean(fixture, Way::bindMount, target, false);
        });
    }
}

// A variable that is unfit or unusable counts as unset: the default applies
// and is judged the same way, so a fit default still offers its own caches.
TEST(UnfitBaseFolderTest, AnUnfitOrUnusableVariableCountsAsUnsetAndTheDefaultIsJudgedAlike) {
    KeptHome fixture;
    fixture.folder.write("homes/ada/.cache/app/blob", "cache");
    fixture.folder.mkdir("homes/ada/.mycache");
    fixture.folder.mkdir("homes/ada/.local/state");
    fixture.folder.symlink("homes/ada/.loop", fixture.home + "/.loop2");
    fixture.folder.symlink("homes/ada/.loop2", fixture.home + "/.loop");
    fixture.folder.symlink("homes/ada/.dangling", fixture.home + "/.gone");
    const std::string home = fixture.home;
    struct Case {
        std::string value;
        std::optional<BaseUnfitness> why;  // none: the variable counts
        std::string removable;
    };
    const std::vector<Case> cases{
        {"", std::nullopt, home + "/.cache"},
        {"cache", BaseUnfitness::notAbsolute, home + "/.cache"},
        {"~/.mycache", BaseUnfitness::notAbsolute, home + "/.cache"},
        {home + "/.loop", BaseUnfitness::unreachable, home + "/.cache"},
        {home + "/.not-made-yet", std::nullopt, home + "/.not-made-yet"},  // judged by its path
        {home + "/Not made yet", BaseUnfitness::ownFolder, home + "/.cache"},
        {home + "/.dangling", BaseUnfitness::unreachable, home + "/.cache"},
        {home + "/.config/org.example.Tool/state.json", BaseUnfitness::unreachable, home + "/.cache"},
        {home + "/.mycache/", std::nullopt, home + "/.mycache"},
        {home + "//.mycache/.", std::nullopt, home + "/.mycache"},
        {home + "/.cache/", std::nullopt, home + "/.cache"},
        {home + "/.config/", BaseUnfitness::guarded, home + "/.cache"},  // it holds the browsers' profiles
        {home + "/.local/share/", BaseUnfitness::guarded, home + "/.cache"},
        {home + "/.local/state", BaseUnfitness::anotherBase, home + "/.cache"},
        {home + "/.config/google-chrome", BaseUnfitness::guarded, home + "/.cache"},
        {home + "/.password-store", BaseUnfitness::guarded, home + "/.cache"},
        {home + "/.local/bin", BaseUnfitness::guarded, home + "/.cache"},
        {home + "/.local", BaseUnfitness::localFolder, home + "/.cache"},
        {home + "/Projects/", BaseUnfitness::ownFolder, home + "/.cache"},
        {home + "/.cache/../Projects", BaseUnfitness::ownFolder, home + "/.cache"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Log::clearRecent();
        Places places(fixture.sources(c.value));
        std::size_t said = 0;
        for (const auto& line : Log::recent()) said += line.category == "places";
        EXPECT_EQ(said, c.why ? 1u : 0u);
        EXPECT_EQ(removableBase(places, BaseFolder::cache), c.removable);
        EXPECT_EQ(places.counterparts(Place::userCaches), std::vector<std::string>{c.removable});
        if (!c.why) {
            EXPECT_TRUE(places.setAsideBases().empty());
            continue;
        }
        ASSERT_EQ(places.setAsideBases().size(), 1u);
        EXPECT_EQ(places.setAsideBases()[0].givenUnfit, c.why);
        EXPECT_FALSE(places.setAsideBases()[0].fallbackUnfit);
    }
    // The default linked into another base is unfit too; the other base stays fit.
    fs::remove_all(home + "/.cache");
    fixture.folder.symlink("homes/ada/.cache", home + "/.config");
    Places places(fixture.sources(home + "/.config"));
    EXPECT_FALSE(removableBase(places, BaseFolder::cache));
    EXPECT_EQ(removableBase(places, BaseFolder::config), home + "/.config");
    EXPECT_EQ(places.readingBase(BaseFolder::cache), home + "/.config");  // reading still uses the base
    EXPECT_TRUE(places.counterparts(Place::userCaches).empty());
    ASSERT_EQ(places.setAsideBases().size(), 1u);
    EXPECT_TRUE(places.setAsideBases()[0].givenUnfit && places.setAsideBases()[0].fallbackUnfit);
    EXPECT_EQ(CleanPhrases::setAsideSentence(places.setAsideBases()[0]),
              "XDG_CACHE_HOME points at ~/.config, a folder that is, holds or lies in a folder Vantry always protects, "
              "and ~/.cache leads to ~/.config, a folder that is, holds or lies in a folder Vantry always protects, "
              "so Vantry cleans neither.");
}

// What a look found under a fit base goes only while the base is what it
// was: a base that vanished, or was swapped for a link to a folder of the
// user's own, between the look and the clean takes nothing with it.
TEST(UnfitBaseFolderTest, ABaseThatVanishesBetweenTheLookAndTheCleanTakesNothingElse) {
    for (bool replacedByLink : {false, true}) {
        SCOPED_TRACE(replacedByLink ? "swapped for a link to ~/Projects" : "gone");
        KeptHome fixture;
        fixture.folder.write("homes/ada/.mycache/thesis/blob", "a cache");
        fixture.folder.write("homes/ada/Projects/thesis/draft.tex", "mine");
        fixture.ageEverything();
        auto places = std::make_shared<const Places>(fixture.sources(fixture.home + "/.mycache"));
        const auto snapshot = test::scanStandardFleet(fixture.home, places);
        const bool offered = std::any_of(snapshot.findings.begin(), snapshot.findings.end(), [&](const auto& finding) {
            return finding.path == fixture.home + "/.mycache/thesis";
        });
        ASSERT_TRUE(offered);
        fs::remove_all(fixture.home + "/.mycache");
        if (replacedByLink) fixture.folder.symlink("homes/ada/.mycache", fixture.home + "/Projects");
        test::cleanEverything(snapshot, *places);
        EXPECT_EQ(test::contentsOf(fixture.home + "/Projects/thesis/draft.tex"), "mine");
        EXPECT_EQ(fixture.keptChanges(), "");
    }
}

}  // namespace
}  // namespace unfitBaseFolderTest
}  // namespace vantry
