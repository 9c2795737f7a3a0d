#include "KeptHomeFixture.h"

#include "platform/Log.h"
#include "removal/DisposalFunnel.h"
#include "support/CleanFleetRun.h"
#include "support/EntryExists.h"
#include "support/RowHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace personalRowsTest {
namespace {

namespace fs = std::filesystem;
using Funnel = DisposalFunnel;
using test::KeptHome;

const std::vector<Funnel::Provenance> kEveryProvenance{Funnel::Provenance::handNavigated,
                                                       Funnel::Provenance::vantryFinding,
                                                       Funnel::Provenance::chosenOnDiskPage,
                                                       Funnel::Provenance::yourFilesFinding,
                                                       Funnel::Provenance::appLeftover};
constexpr CleanDisposal kEveryLane[] = {CleanDisposal::permanent, CleanDisposal::trash};

bool inside(const std::string& path, const std::string& folder) {
    return path == folder || path.starts_with(folder + "/");
}

// The removal of `path` as its caller hands it on, with the identity read at
// the look when the path names something.
Funnel::Disposal dispose(const std::string& path, CleanDisposal lane, Funnel::Provenance provenance,
                         const Funnel::Context& context) {
    // The look read what it offers; the Disk page and "Your files" need that.
    return Funnel::dispose(test::requestFor(path, lane, provenance, true), context);
}

// Every removal of `path` (by each provenance and lane) refused; "" when so.
std::string refusedEverywhere(const std::string& path, const Funnel::Context& context,
                              const std::vector<Funnel::Provenance>& provenances = kEveryProvenance) {
    std::string failed;
    for (const auto provenance : provenances) {
        for (const auto lane : kEveryLane) {
            if (!dispose(path, lane, provenance, context).refusal()) {
                failed += path + " was not refused (provenance " + std::to_string(static_cast<int>(provenance)) +
                          ", lane " + std::to_string(static_cast<int>(lane)) + ")\n";
            }
        }
    }
    return failed;
}

// What the look offers that is, lies in or holds one of `folders`.
std::string offeredOf(const CleanScanSnapshot& snapshot, const std::vector<std::string>& folders) {
    std::string offered;
    for (const auto& finding : snapshot.findings) {
        for (const auto& folder : folders) {
            if (inside(finding.path, folder) || inside(folder, finding.path)) offered += finding.path + "\n";
        }
    }
    return offered;
}

// The user-dirs folders a home names, in English, localized, and localized
// with a folder of its own spelled in another case.
struct UserDirs {
    const char* name;
    std::vector<std::pair<const char*, std::string>> folders;  // key, folder below the home
    std::vector<std::string> caseVariants;                     // folders of their own, below the home
};

const std::vector<UserDirs>& userDirs() {
    static const std::vector<UserDirs> all{
        {"English names",
         {{"DESKTOP", "Desktop"}, {"DOWNLOAD", "Downloads"}, {"TEMPLATES", "Templates"}, {"PUBLICSHARE", "Public"},
          {"DOCUMENTS", "Documents"}, {"MUSIC", "Music"}, {"PICTURES", "Pictures"}, {"VIDEOS", "Videos"}},
         {"DOCUMENTS"}},
        {"localized names",
         {{"DESKTOP", "Schreibtisch"}, {"DOWNLOAD", "T\xc3\xa9l\xc3\xa9" "chargements"}, {"DOCUMENTS", "Dokumente"},
          {"VIDEOS", "Filme"}, {"MUSIC", "Musique"}},
         {"FILME"}},
        {"a localized name with a folder of its own in another case",
         {{"VIDEOS", "Vid\xc3\xa9os"}, {"DOCUMENTS", "Documents"}},
         {"VID\xc3\x89OS"}},
    };
    return all;
}

// Every user-dirs folder, by English or localized name or another case of
// it: the folder itself is refused to every removal, a file inside it to
// every cleanup, the look offers none of them; a file the user picks on the
// Disk page may go, alone.
TEST(PersonalRowsTest, UserFoldersAreRefusedWholeAndTheirFilesToEveryCleanup) {
    for (const auto& dirs : userDirs()) {
        SCOPED_TRACE(dirs.name);
        KeptHome fixture;
        std::string written;
        std::vector<std::string> folders;
        for (const auto& [key, folder] : dirs.folders) {
            written += std::string("XDG_") + key + "_DIR=\"$HOME/" + folder + "\"\n";
            folders.push_back(fixture.home + "/" + folder);
        }
        for (const auto& variant : dirs.caseVariants) folders.push_back(fixture.home + "/" + variant);
        fixture.folder.write("homes/ada/.config/user-dirs.dirs", written);
        for (const auto& folder : folders) {
            fixture.folder.write(folder.substr(fixture.folder.path().size() + 1) + "/report.pdf", "the user's report");
            fixture.folder.write(folder.substr(fixture.folder.path().size() + 1) + "/picked.txt", "picked");
        }
        fixture.ageEverything();
        auto places = std::make_shared<const Places>(fixture.sources());
        const auto context = Funnel::Context::forPlaces(*places);

        EXPECT_EQ(offeredOf(test::scanStandardFleet(fixture.home, places), folders), "");
        for (const auto& folder : folders) {
            SCOPED_TRACE(folder);
            EXPECT_EQ(refusedEverywhere(folder, context), "");
            EXPECT_EQ(refusedEverywhere(folder + "/", context), "");
            EXPECT_EQ(refusedEverywhere(folder + "/report.pdf", context, {Funnel::Provenance::vantryFinding}), "");
            EXPECT_EQ(test::contentsOf(folder + "/report.pdf"), "the user's report");
        }
        // The user's own pick on the Disk page, of a file in the first folder.
        const auto picked = dispose(folders.front() + "/picked.txt", CleanDisposal::permanent,
                                    Funnel::Provenance::chosenOnDiskPage, context);
        EXPECT_TRUE(picked.removed());
        EXPECT_FALSE(test::exists(folders.front() + "/picked.txt"));
        for (const auto& folder : folders) EXPECT_TRUE(test::exists(folder + "/report.pdf")) << folder;
        EXPECT_EQ(fixture.keptChanges(), "");
    }
}

// Keys, wallets, mail, browser profiles, the user's programs and the bases
// the desktop keeps its settings in: every removal refuses them and what
// they hold, by the plain and the "~" spelling, whatever chose them, and the
// look offers none of them whole.
TEST(PersonalRowsTest, KeysProfilesAndBasesAreRefusedByEveryRemovalByEverySpelling) {
    KeptHome fixture;
    const std::vector<std::string> protectedPlaces{
        ".ssh", ".gnupg", ".local/share/keyrings", ".password-store", ".local/bin", ".mozilla/firefox/abc.default",
        ".config/google-chrome/Default", ".local/share/kwalletd", ".local/share/evolution/mail", ".thunderbird/p.default",
    };
    // ~/.var/app/<id> is never a finding either, and only its app's
    // leftovers, ticked, take it whole (tests/apps/FlatpakLeftoverRowsTest).
    const std::vector<std::string> bases{".cache", ".config", ".local/share", ".var/app", "snap"};
    const std::string container = fixture.home + "/.var/app/org.example.App";
    for (const char* file : {".cache/app-a/blob", ".var/app/org.example.App/cache/blob", ".var/app/org.example.App/data/x",
                             "snap/tool/common/.cache/blob", "snap/tool/current/settings"}) {
        fixture.folder.write(std::string("homes/ada/") + file, "a file");
    }
    fixture.ageEverything();
    const auto before = test::filesBelow(fixture.home);
    auto places = std::make_shared<const Places>(fixture.sources());
    const auto context = Funnel::Context::forPlaces(*places);
    test::ScopedEnv home("HOME", fixture.home);

    const auto snapshot = test::scanStandardFleet(fixture.home, places);
    for (const auto& finding : snapshot.findings) {
        for (const auto& base : bases) EXPECT_NE(finding.path, fixture.home + "/" + base);
        EXPECT_NE(finding.path, container);
        for (const auto& kept : protectedPlaces) {
            EXPECT_FALSE(inside(fixture.home + "/" + kept, finding.path)) << "offered " << finding.path;
        }
    }
    std::vector<std::string> refused;
    for (const auto& place : protectedPlaces) {
        for (const auto& file : test::keptHomeFiles()) {
            if (file.starts_with(place + "/")) refused.push_back(file);
        }
        refused.push_back(place);
    }
    refused.insert(refused.end(), bases.begin(), bases.end());
    for (const auto& relative : refused) {
        for (const auto& spelling : {fixture.home + "/" + relative, "~/" + relative, fixture.home + "/" + relative + "/"}) {
            EXPECT_EQ(refusedEverywhere(spelling, context), "");
        }
    }
    const std::vector<Funnel::Provenance> chosenElsewhere(kEveryProvenance.begin(), kEveryProvenance.end() - 1);
    for (const auto& spelling : {container, std::string("~/.var/app/org.example.App"), container + "/"}) {
        EXPECT_EQ(refusedEverywhere(spelling, context, chosenElsewhere), "");
    }
    EXPECT_EQ(test::filesBelow(fixture.home), before);
}

// Settings of the desktop and of a browser's profile, long untouched and
// never opened: the look offers none of them.
TEST(PersonalRowsTest, DesktopSettingsAndBrowserProfileFilesAreNeverOffered) {
    KeptHome fixture;
    const std::vector<std::string> settings{
        ".config/gtk-3.0/settings.ini",         ".config/gtk-3.0/bookmarks",
        ".config/dconf/user",                   ".config/autostart/tool.desktop",
        ".local/state/wireplumber/default-nodes", ".local/state/wireplumber/restore-stream",
        ".config/google-chrome/Default/Cookies", ".config/google-chrome/Default/History",
        ".config/google-chrome/Default/Preferences", ".config/google-chrome/Default/Login Data",
        ".config/google-chrome/Local State",
    };
    for (const auto& file : settings) fixture.folder.write("homes/ada/" + file, "the user's setting");
    fixture.folder.write("homes/ada/.cache/app-a/blob", "a cache");
    fixture.ageEverything();
    auto places = std::make_shared<const Places>(fixture.sources());
    const auto snapshot = test::scanStandardFleet(fixture.home, places);
    std::vector<std::string> kept;
    for (const auto& file : settings) kept.push_back(fixture.home + "/" + file);
    EXPECT_EQ(offeredOf(snapshot, kept), "");
    const bool cacheOffered = std::any_of(snapshot.findings.begin(), snapshot.findings.end(), [&](const auto& finding) {
        return finding.path == fixture.home + "/.cache/app-a";
    });
    EXPECT_TRUE(cacheOffered) << "the look is real";
    test::cleanEverything(snapshot, *places);
    for (const auto& file : kept) EXPECT_EQ(test::contentsOf(file), "the user's setting") << file;
}

// Cache places of apps and of the desktop that are links to the user's own
// folders: the look offers nothing through them and a clean keeps their
// targets byte for byte.
TEST(PersonalRowsTest, CachePlacesLinkedToUserFoldersAreNotOffered) {
    KeptHome fixture;
    fixture.folder.write("homes/ada/.config/user-dirs.dirs",
                         "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
                         "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
    fixture.folder.write("homes/ada/Music/song.ogg", "a song");
    fixture.folder.write("homes/ada/Pictures/cat.jpg", "a cat");
    fixture.folder.write("homes/ada/.var/app/org.example.App/data/x", "app data");
    fixture.folder.write("homes/ada/snap/tool/common/settings", "tool settings");
    fixture.folder.write("homes/ada/.cache/app-a/blob", "a cache");
    const std::vector<std::pair<std::string, std::string>> links{
        {".var/app/org.example.App/cache", "Papers"},
        {"snap/tool/common/.cache", "Music"},
        {".cache/thumbnails/normal", "Pictures"},
        {".cache/google-chrome/Default/Cache", "Pictures"},
    };
    for (const auto& [link, target] : links) {
        fs::create_directories(fs::path(fixture.home + "/" + link).parent_path());
        fixture.folder.symlink("homes/ada/" + link, fixture.home + "/" + target);
    }
    fixture.ageEverything();
    std::vector<std::string> targets;
    std::map<std::string, std::map<std::string, std::string>> before;
    for (const auto& [link, target] : links) {
        targets.push_back(fixture.home + "/" + target);
        before[target] = test::filesBelow(fixture.home + "/" + target);
    }
    auto places = std::make_shared<const Places>(fixture.sources());
    const auto snapshot = test::scanStandardFleet(fixture.home, places);
    for (const auto& finding : snapshot.findings) {
        const std::string resolved = fs::weakly_canonical(finding.path).string();
        for (const auto& [link, target] : links) {
            EXPECT_FALSE(inside(finding.path, fixture.home + "/" + link)) << "offered " << finding.path;
            EXPECT_FALSE(inside(resolved, fixture.home + "/" + target)) << "offered " << finding.path;
        }
    }
    test::cleanEverything(snapshot, *places);
    EXPECT_FALSE(test::exists(fixture.home + "/.cache/app-a")) << "the look is real";
    for (const auto& [link, target] : links) {
        EXPECT_EQ(test::filesBelow(fixture.home + "/" + target), before[target]) << target;
    }
    EXPECT_EQ(fixture.keptChanges(), "");
}

// A folder another user owns inside the user's ~/.cache is theirs.
TEST(PersonalRowsTest, AnotherUsersFolderInsideTheCacheIsLeftAlone) {
    KeptHome fixture;
    const std::string theirs = fixture.folder.mkdir("homes/ada/.cache/shared-tool");
    fixture.folder.write("homes/ada/.cache/shared-tool/blob", "another user's");
    fixture.folder.write("homes/ada/.cache/app-a/blob", "a cache");
    fixture.ageEverything();
    const uid_t other = ::getuid() + 1000;
    if (::chown(theirs.c_str(), other, static_cast<gid_t>(-1)) != 0 ||
        ::chown((theirs + "/blob").c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "chown to another user is not permitted here";
    }
    auto places = std::make_shared<const Places>(fixture.sources());
    const auto snapshot = test::scanStandardFleet(fixture.home, places);
    test::cleanEverything(snapshot, *places);
    EXPECT_FALSE(test::exists(fixture.home + "/.cache/app-a")) << "the look is real";
    EXPECT_EQ(test::contentsOf(theirs + "/blob"), "another user's");
}

// A kept path is never offered, nor anything holding it, and a clean of
// what the look offers leaves it.
TEST(PersonalRowsTest, AKeptCacheAndAnyFolderHoldingItAreNeverOfferedOrRemoved) {
    for (const std::string kept : {".cache/pip", ".cache/pip/http"}) {
        SCOPED_TRACE(kept);
        KeptHome fixture;
        fixture.folder.write("homes/ada/.cache/pip/http/a/b/blob", "a downloaded wheel");
        fixture.folder.write("homes/ada/.cache/pip/selfcheck.json", "{}");
        fixture.folder.write("homes/ada/.cache/app-a/blob", "a cache");
        fixture.ageEverything();
        const std::string path = fixture.home + "/" + kept;
        const auto before = test::filesBelow(path);
        auto places = std::make_shared<const Places>(fixture.sources());
        const auto snapshot = test::scanStandardFleet(fixture.home, places, CleanKeepList::withPaths({path}));
        EXPECT_EQ(offeredOf(snapshot, {path}), "");
        test::cleanEverything(snapshot, *places);
        EXPECT_FALSE(test::exists(fixture.home + "/.cache/app-a")) << "the look is real";
        EXPECT_EQ(test::filesBelow(path), before);
    }
}

}  // namespace
}  // namespace personalRowsTest
}  // namespace vantry
