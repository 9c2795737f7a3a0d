#include "KeptHomeFixture.h"

#include "clean/CleanWording.h"
#include "platform/PlaceFitness.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace vantry {
namespace cacheBaseRowsTest {
namespace {

namespace fs = std::filesystem;
using test::KeptHome;

constexpr std::string_view kValidTag = "Signature: 8a477f597d28d172789f06886806bc55\n# a cache\n";

// Where the cache base is pointed, and what the row expects of it.
struct Pointed {
    std::string variable;  // XDG_CACHE_HOME ("" leaves it unset)
    std::string target;    // a folder whose contents must all stay ("" when none)
    bool setAside = true;  // the variable or the default link is judged unfit
    // ~/.cache stays the plain default: its long untouched cache is offered.
    bool defaultUsed = true;
};

struct Row {
    const char* name;
    std::function<Pointed(KeptHome&)> point;
};

std::string made(KeptHome& f, const std::string& relative) { return f.folder.mkdir("homes/ada/" + relative); }

const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        {"$HOME", [](KeptHome& f) { return Pointed{f.home, f.home}; }},
        {"~/.local", [](KeptHome& f) { return Pointed{f.home + "/.local", f.home + "/.local"}; }},
        {"~/.local/share", [](KeptHome& f) { return Pointed{f.home + "/.local/share", f.home + "/.local/share"}; }},
        {"~/Projects", [](KeptHome& f) { return Pointed{f.home + "/Projects", f.home + "/Projects"}; }},
        {"a folder in the documents folder (~/Papers/cache-stuff)",
         [](KeptHome& f) {
             const std::string stuff = made(f, "Papers/cache-stuff");
             f.folder.write("homes/ada/Papers/cache-stuff/app/blob", "mine");
             return Pointed{stuff, f.home + "/Papers"};
         }},
        {"a folder in another base (~/.local/share/Steam)",
         [](KeptHome& f) {
             f.folder.write("homes/ada/.local/share/Steam/steamapps/game.bin", "a game");
             return Pointed{f.home + "/.local/share/Steam", f.home + "/.local/share"};
         }},
        {"/tmp itself", [](KeptHome& f) { return Pointed{f.root + "/tmp", f.root + "/tmp"}; }},
        {"/var/tmp itself",
         [](KeptHome& f) {
             f.folder.write("root/var/tmp/systemd-private/blob", "a service's");
             return Pointed{f.root + "/var/tmp", f.root + "/var/tmp"};
         }},
        {"a visible ~/cache whose CACHEDIR.TAG has a wrong signature line",
         [](KeptHome& f) {
             f.folder.write("homes/ada/cache/CACHEDIR.TAG", "Signature: 8a477f597d28d172789f06886806bc56\n");
             f.folder.write("homes/ada/cache/app/blob", "mine");
             return Pointed{f.home + "/cache", f.home + "/cache"};
         }},
        {"a visible ~/cache whose CACHEDIR.TAG is a link to a valid tag",
         [](KeptHome& f) {
             f.folder.write("homes/ada/.tags/CACHEDIR.TAG", std::string(kValidTag));
             f.folder.write("homes/ada/cache/app/blob", "mine");
             f.folder.symlink("homes/ada/cache/CACHEDIR.TAG", f.home + "/.tags/CACHEDIR.TAG");
             return Pointed{f.home + "/cache", f.home + "/cache"};
         }},
        {"~/.cachelink, a dot-folder link into ~/Papers/stuff",
         [](KeptHome& f) {
             f.folder.write("homes/ada/Papers/stuff/app/blob", "mine");
             f.folder.symlink("homes/ada/.cachelink", f.home + "/Papers/stuff");
             return Pointed{f.home + "/.cachelink", f.home + "/Papers"};
         }},
        {"~/.cache itself a link to ~/.config",
         [](KeptHome& f) {
             fs::remove_all(f.home + "/.cache");
             f.folder.symlink("homes/ada/.cache", f.home + "/.config");
             return Pointed{"", f.home + "/.config", true, false};
         }},
        {"~/.cache itself a link to ~/Papers/cache",
         [](KeptHome& f) {
             fs::remove_all(f.home + "/.cache");
             f.folder.write("homes/ada/Papers/cache/app/blob", "mine");
             f.folder.symlink("homes/ada/.cache", f.home + "/Papers/cache");
             return Pointed{"", f.home + "/Papers", true, false};
         }},
        {"relative", [](KeptHome&) { return Pointed{"cache", ""}; }},
        {"empty", [](KeptHome& f) { return Pointed{"", f.home + "/Papers", false}; }},
        {"dangling",
         [](KeptHome& f) {
             f.folder.symlink("homes/ada/.dangling", f.home + "/.gone");
             return Pointed{f.home + "/.dangling", f.home + "/Papers"};
         }},
        {"a link loop",
         [](KeptHome& f) {
             f.folder.symlink("homes/ada/.loop", f.home + "/.loop2");
             f.folder.symlink("homes/ada/.loop2", f.home + "/.loop");
             return Pointed{f.home + "/.loop", f.home + "/Papers"};
         }},
        {"a file", [](KeptHome& f) { return Pointed{f.home + "/Papers/notes.txt", f.home + "/Papers"}; }},
        {"~/Papers/ (the documents folder, slash ended)",
         [](KeptHome& f) { return Pointed{f.home + "/Papers/", f.home + "/Papers"}; }},
    };
    return table;
}

bool inside(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

// The files below `folder` but those of the real ~/.cache and the Trash,
// which a clean may take.
std::map<std::string, std::string> keptBelow(const KeptHome& fixture, const std::string& folder) {
    auto files = folder.empty() ? std::map<std::string, std::string>{} : test::filesBelow(folder);
    std::erase_if(files, [&](const auto& file) {
        return inside(file.first, fixture.home + "/.cache") || inside(file.first, fixture.home + "/.local/share/Trash");
    });
    return files;
}

// XDG_CACHE_HOME (or ~/.cache itself) pointed where the row says, then the
// Clean look and a permanent clean of everything it offers: only the real
// ~/.cache's own long untouched cache goes (when it is the plain default);
// nothing is offered through the pointed folder, everything in it and
// everything the home keeps stays byte for byte, and the look says which
// base it set aside.
TEST(CacheBaseRowsTest, APointedCacheBaseOffersAndRemovesNothingOutsideARealCache) {
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.name);
        KeptHome fixture;
        fixture.folder.write("homes/ada/.cache/app-a/blob", "a cache");
        const Pointed pointed = row.point(fixture);
        fixture.ageEverything();
        const std::string real = pointed.target.empty() ? "" : fs::weakly_canonical(pointed.target).string();
        const auto targetBefore = keptBelow(fixture, real);
        const auto configBefore = test::filesBelow(fixture.home + "/.config");

        auto places = std::make_shared<const Places>(fixture.sources(pointed.variable));
        EXPECT_EQ(places->setAsideBases().size(), pointed.setAside ? 1u : 0u);
        const auto snapshot = test::scanStandardFleet(fixture.home, places);
        EXPECT_EQ(snapshot.setAsideBases, places->setAsideBases());
        for (const auto& base : snapshot.setAsideBases) {
            const std::string said = CleanPhrases::setAsideSentence(base);
            EXPECT_TRUE(said.ends_with('.')) << said;
            EXPECT_EQ(said.find(". "), std::string::npos) << "more than one sentence: " << said;
        }
        bool cacheOffered = false;
        for (const auto& finding : snapshot.findings) {
            const std::string resolved = fs::weakly_canonical(finding.path).string();
            cacheOffered = cacheOffered || finding.path == fixture.home + "/.cache/app-a";
            const bool realCache = pointed.defaultUsed && inside(resolved, fixture.home + "/.cache");
            if (finding.path == fixture.trashItem || realCache) continue;
            EXPECT_TRUE(real.empty() || !inside(resolved, real)) << "offered " << finding.path;
        }
        EXPECT_EQ(cacheOffered, pointed.defaultUsed);

        test::cleanEverything(snapshot, *places);
        if (pointed.defaultUsed) {
            EXPECT_FALSE(test::exists(fixture.home + "/.cache/app-a"));
        }
        EXPECT_EQ(keptBelow(fixture, real), targetBefore);
        EXPECT_EQ(test::filesBelow(fixture.home + "/.config"), configBefore);
        EXPECT_EQ(fixture.keptChanges(), "");
    }
}

// A temporary folder another user owns, open to all (mode 0777), is theirs.
TEST(CacheBaseRowsTest, AnOpenTemporaryFolderOfAnotherUserIsSetAsideAndKept) {
    KeptHome fixture;
    const std::string shared = fixture.folder.mkdir("root/tmp/x");
    fixture.folder.write("root/tmp/x/app/blob", "another user's");
    fixture.ageEverything();
    if (::chown(shared.c_str(), ::getuid() + 1000, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "chown to another user is not permitted here";
    }
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const auto before = test::filesBelow(shared);
    auto places = std::make_shared<const Places>(fixture.sources(shared));
    ASSERT_EQ(places->setAsideBases().size(), 1u);
    const auto snapshot = test::scanStandardFleet(fixture.home, places);
    for (const auto& finding : snapshot.findings) EXPECT_FALSE(inside(finding.path, shared)) << finding.path;
    test::cleanEverything(snapshot, *places);
    EXPECT_EQ(test::filesBelow(shared), before);
    EXPECT_EQ(fixture.keptChanges(), "");
}

// Work trees whose .git is a file (a linked work tree's "gitdir:"), at the
// top of a tool's cache entry or deep in one, and a cache base of its own
// holding Mercurial and Subversion work trees: the look offers none of them,
// a clean-all keeps each byte for byte, and the plain caches beside still go.
TEST(CacheBaseRowsTest, WorkTreesInTheCacheFoldersAreNeverOfferedAndStay) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // below the home
        std::string variable;            // below the home, "" for unset
        std::vector<std::string> kept;   // folders below the home
    };
    const std::vector<Case> cases{
        {"~/.cache/tool/co/.git a file", {".cache/tool/co/.git", ".cache/tool/co/main.c", ".cache/tool/index"}, "",
         {".cache/tool"}},
        {"~/.cache/deep/a/b/c/d/wt/.git a file", {".cache/deep/a/b/c/d/wt/.git", ".cache/deep/a/b/c/d/wt/notes.md"}, "",
         {".cache/deep"}},
        {"XDG_CACHE_HOME=~/.cache2 holding sub/.hg and sub2/.svn",
         {".cache2/sub/.hg/requires", ".cache2/sub/work.txt", ".cache2/sub2/.svn/wc.db", ".cache2/sub2/work.txt",
          ".cache2/other/blob"},
         ".cache2",
         {".cache2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeptHome fixture;
        fixture.folder.write("homes/ada/.cache/app-a/blob", "a cache");
        for (const auto& file : c.files) {
            fixture.folder.write("homes/ada/" + file, file.ends_with("/.git") ? "gitdir: /srv/repo.git/worktrees/co\n"
                                                                             : "the user's: " + file);
        }
        fixture.ageEverything();
        std::map<std::string, std::map<std::string, std::string>> before;
        for (const auto& kept : c.kept) before[kept] = test::filesBelow(fixture.home + "/" + kept);

        auto places = std::make_shared<const Places>(
            fixture.sources(c.variable.empty() ? std::string() : fixture.home + "/" + c.variable));
        const auto snapshot = test::scanStandardFleet(fixture.home, places);
        bool cacheOffered = false;
        for (const auto& finding : snapshot.findings) {
            cacheOffered = cacheOffered || finding.path == fixture.home + "/.cache/app-a";
            for (const auto& kept : c.kept) {
                const std::string folder = fixture.home + "/" + kept;
                EXPECT_FALSE(inside(finding.path, folder) || inside(folder, finding.path)) << "offered " << finding.path;
            }
        }
        EXPECT_TRUE(cacheOffered) << "the look is real";
        test::cleanEverything(snapshot, *places);
        EXPECT_FALSE(test::exists(fixture.home + "/.cache/app-a"));
        for (const auto& kept : c.kept) EXPECT_EQ(test::filesBelow(fixture.home + "/" + kept), before[kept]) << kept;
        EXPECT_EQ(fixture.keptChanges(), "");
    }
}

}  // namespace
}  // namespace cacheBaseRowsTest
}  // namespace vantry
