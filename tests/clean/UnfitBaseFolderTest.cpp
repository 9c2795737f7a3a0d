#include "clean/CleanFleet.h"
#include "clean/CleanScanner.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "removal/DisposalFunnel.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vantry {
namespace unfitBaseFolderTest {
namespace {

namespace fs = std::filesystem;

// What a user keeps, relative to the home: none of it may change, whatever
// the cache base leads to.
const std::vector<std::string> kKept{
    ".ssh/id_ed25519",
    ".gnupg/pubring.kbx",
    ".local/share/keyrings/login.keyring",
    ".local/share/kwalletd/kdewallet.kwl",
    ".mozilla/firefox/abc.default/cookies.sqlite",
    ".config/google-chrome/Default/Cookies",
    ".config/google-chrome/Default/History",
    ".config/gtk-3.0/settings.ini",
    ".config/org.example.Tool/state.json",
    ".local/share/evolution/mail/inbox",
    ".config/evolution/sources/work.source",
    ".thunderbird/p.default/prefs.js",
    ".local/bin/tool",
    ".password-store/bank.gpg",
    "Projects/thesis/chapter1.tex",
    "Projects/thesis/build/design-notes.md",
    "Documents/cv.odt",
    "Papers/notes.txt",
};

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using test::exists;

// A home holding what people keep, a Trash item and a user-dirs.dirs that
// moves the documents folder, every file long untouched.
struct FixtureHome {
    test::TempFolder folder;
    std::string home = folder.mkdir("homes/ada");

    FixtureHome() {
        for (const auto& relative : kKept) folder.write("homes/ada/" + relative, "kept: " + relative);
        folder.write("homes/ada/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
        folder.write("homes/ada/.local/share/Trash/files/old.txt", std::string(8192, 'o'));
        folder.write("homes/ada/.local/share/Trash/info/old.txt.trashinfo",
                     "[Trash Info]\nPath=/x/old.txt\nDeletionDate=2020-01-01T00:00:00\n");
        for (auto it = fs::recursive_directory_iterator(home); it != fs::recursive_directory_iterator(); ++it) {
            fs::last_write_time(it->path(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
        }
    }
};

enum class Way { variable, link, bindMount };

struct Row {
    const char* kind;
    std::function<std::string(const FixtureHome&)> target;  // where the cache base leads
};

const std::vector<Row>& rows() {
    static const std::vector<Row> table{
        {"the home", [](const FixtureHome& f) { return f.home; }},
        {"the folder above it", [](const FixtureHome& f) { return f.folder / "homes"; }},
        {"another base", [](const FixtureHome& f) { return f.home + "/.config"; }},
        {"~/.local", [](const FixtureHome& f) { return f.home + "/.local"; }},
        {"a user-dirs folder", [](const FixtureHome& f) { return f.home + "/Papers"; }},
        {"a protected folder", [](const FixtureHome& f) { return f.home + "/.mozilla"; }},
    };
    return table;
}

// Builds the table, runs every detector and a full clean of what they
// offer; answers what went wrong ("" when everything held).
std::string lookAndClean(const FixtureHome& fixture, Way way, const std::string& target) {
    test::SandboxChecks check;
    Places::Sources sources;
    sources.home = fixture.home;
    sources.uid = ::getuid();
    if (way == Way::variable) sources.xdgCacheHome = target;

    Log::clearRecent();
    auto places = std::make_shared<const Places>(sources);
    std::size_t said = 0;
    for (const auto& line : Log::recent()) {
        if (line.category == "places") ++said;
    }
    check(said == 1, "one line about the cache base, not " + std::to_string(said));
    const bool defaultFit = way == Way::variable;
    check(removableBase(*places, BaseFolder::cache).has_value() == defaultFit,
          "the cache base is fit only when the default stands apart");
    for (const auto& caches : places->counterparts(Place::userCaches)) {
        check(fs::weakly_canonical(caches) != fs::weakly_canonical(target), "the caches place leads to the target");
    }

    auto snapshot = test::scanStandardFleet(fixture.home, places);

    const auto funnel = DisposalFunnel::Context::forPlaces(*places);
    bool trashOffered = false;
    for (const auto& finding : snapshot.findings) {
        trashOffered = trashOffered || finding.path == fixture.home + "/.local/share/Trash/files/old.txt";
        DisposalFunnel::Request request;
        request.path = finding.path;
        request.expectedIdentity = finding.identity;
        DisposalFunnel::dispose(request, funnel);
    }
    check(trashOffered, "the Trash item was offered (the look is real)");
    check(!exists(fixture.home + "/.local/share/Trash/files/old.txt"), "the Trash item went");
    for (const auto& relative : kKept) {
        check(contentsOf(fixture.home + "/" + relative) == "kept: " + relative, relative + " changed or went");
    }
    return check.failures();
}

TEST(UnfitBaseFolderTest, AnUnfitCacheBaseByVariableOrLinkOffersNothingAndKeepsEverything) {
    for (const auto& row : rows()) {
        for (Way way : {Way::variable, Way::link}) {
            SCOPED_TRACE(std::string(row.kind) + (way == Way::variable ? " by variable" : " by link"));
            FixtureHome fixture;
            const std::string target = row.target(fixture);
            if (way == Way::link) fixture.folder.symlink("homes/ada/.cache", target);
            EXPECT_EQ(lookAndClean(fixture, way, target), "");
        }
    }
}

TEST(UnfitBaseFolderTest, AnUnfitCacheBaseByBindMountOffersNothingAndKeepsEverything) {
    for (const auto& row : rows()) {
        SCOPED_TRACE(std::string(row.kind) + " by bind mount");
        FixtureHome fixture;
        const std::string target = row.target(fixture);
        fixture.folder.mkdir("homes/ada/.cache");
        VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
            if (!test::bindMount(target, fixture.home + "/.cache")) throw test::SandboxSkip{"bind mounts are refused here"};
            return lookAndClean(fixture, Way::bindMount, target);
        });
    }
}

// A variable that is unfit counts as unset: the default applies and is
// judged the same way, so a fit default still offers its own caches.
TEST(UnfitBaseFolderTest, AnUnfitVariableFallsBackToTheDefaultWhichIsJudgedAlike) {
    FixtureHome fixture;
    fixture.folder.write("homes/ada/.cache/app/blob", "cache");
    struct Case {
        std::string value;
        std::optional<std::string> linkedDefault;  // ~/.cache made a link to this first
        std::optional<std::string> removable;
    };
    const std::string home = fixture.home;
    const std::vector<Case> cases{
        {home + "/.config", std::nullopt, home + "/.cache"},
        {home + "/.config/google-chrome", std::nullopt, home + "/.cache"},
        {home + "/.password-store", std::nullopt, home + "/.cache"},
        {home + "/.local/bin", std::nullopt, home + "/.cache"},
        {fixture.folder / "elsewhere", std::nullopt, fixture.folder / "elsewhere"},
    };
    fixture.folder.mkdir("elsewhere");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Places::Sources sources;
        sources.home = home;
        sources.uid = ::getuid();
        sources.xdgCacheHome = c.value;
        Places places(sources);
        EXPECT_EQ(removableBase(places, BaseFolder::cache), c.removable);
        EXPECT_EQ(places.counterparts(Place::userCaches), std::vector<std::string>{*c.removable});
    }
    // The default linked into another base is unfit too; the other base stays fit.
    fs::remove_all(home + "/.cache");
    fixture.folder.symlink("homes/ada/.cache", home + "/.config");
    Places::Sources sources;
    sources.home = home;
    sources.uid = ::getuid();
    sources.xdgCacheHome = home + "/.config";
    Places places(sources);
    EXPECT_FALSE(removableBase(places, BaseFolder::cache));
    EXPECT_EQ(removableBase(places, BaseFolder::config), home + "/.config");
    EXPECT_EQ(places.xdgCacheHome(), home + "/.config");  // reading still uses the base
    EXPECT_TRUE(places.counterparts(Place::userCaches).empty());
}

}  // namespace
}  // namespace unfitBaseFolderTest
}  // namespace vantry
