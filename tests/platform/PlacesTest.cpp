#include "platform/Places.h"
#include "platform/Log.h"
#include "platform/PlaceFitness.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace vantry {
namespace placesTest {
namespace {

using test::TempFolder;

std::string mountLine(int id, const std::string& point, const std::string& type = "ext4") {
    std::string escaped;
    for (char c : point) escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
    return std::to_string(id) + " 1 8:1 / " + escaped + " rw - " + type + " /dev/sdb1 rw\n";
}

// A Linux-shaped home reached through a link, with its own system root and
// a recorded mount table whose disks lie below that root: a USB disk with a
// space in its name and a second disk at <root>/mnt/x. Nothing on the real
// /media or /mnt is looked at.
class PlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        real = folder.mkdir("var/home/ada");
        folder.symlink("home", "var/home");
        root = folder.mkdir("root");
        passport = root + "/media/ada/My Passport";
        second = root + "/mnt/x";
        folder.write("mounts/proc/self/mountinfo",
                     mountLine(22, "/") + mountLine(30, passport, "exfat") + mountLine(31, second));
    }

    Places::Sources sources() const {
        Places::Sources given;
        given.home = folder / "home/ada";
        given.systemRoot = root;
        given.mountTableRoot = folder / "mounts";
        given.uid = ::getuid();
        return given;
    }

    TempFolder folder;
    std::string real;
    std::string root;
    std::string passport;
    std::string second;
};

TEST_F(PlacesTest, TheHomeIsResolvedOnceAndEveryAnswerLiesWhereItReallyIs) {
    Places places(sources());
    EXPECT_EQ(places.home(), real);
    EXPECT_EQ(places.homeParent(), folder / "var/home");
    EXPECT_EQ(places.literal(Place::home), real);
    EXPECT_EQ(places.literal(Place::userCaches), real + "/Library/Caches");
    EXPECT_EQ(places.readingBase(BaseFolder::cache), real + "/.cache");
    EXPECT_EQ(places.readingBase(BaseFolder::state), real + "/.local/state");

    struct Case {
        Place place;
        std::vector<std::string> expected;
    } cases[] = {
        {Place::home, {real}},
        {Place::userCaches, {real + "/Library/Caches", real + "/.cache"}},
        {Place::userApplicationSupport, {real + "/Library/Application Support", real + "/.local/share", real + "/.config"}},
        {Place::userPreferences, {real + "/Library/Preferences", real + "/.config"}},
        {Place::userLogs, {real + "/Library/Logs", real + "/.local/state"}},
        {Place::userContainers, {real + "/Library/Containers", real + "/.var/app", real + "/snap"}},
        {Place::userGroupContainers, {real + "/Library/Group Containers", real + "/.var/app", real + "/snap"}},
        {Place::userLaunchAgents,
         {real + "/Library/LaunchAgents", real + "/.config/autostart", real + "/.config/systemd/user"}},
        {Place::userTrash, {real + "/.Trash", real + "/.local/share/Trash"}},
        {Place::downloads, {real + "/Downloads"}},  // no user-dirs.dirs
        {Place::systemCaches, {root + "/Library/Caches", root + "/var/cache"}},
        {Place::systemLogs, {root + "/Library/Logs", root + "/var/log"}},
        {Place::systemLogFiles, {root + "/private/var/log", root + "/var/log"}},
        {Place::systemLaunchAgents, {root + "/Library/LaunchAgents", root + "/etc/xdg/autostart"}},
        {Place::systemLaunchDaemons, {root + "/Library/LaunchDaemons", root + "/etc/systemd/system"}},
        {Place::userHomes, {root + "/Users", folder / "var/home"}},
        {Place::volumes, {root + "/Volumes", passport, second}},
    };
    for (const auto& c : cases) EXPECT_EQ(places.paths(c.place), c.expected) << static_cast<int>(c.place);
    EXPECT_EQ(allPlaces().size(), 24u);
}

TEST_F(PlacesTest, TheXdgFoldersComeFromTheEnvironmentAndUserDirs) {
    // Hidden folders of the home: fit to stand for their places.
    auto given = sources();
    given.xdgConfigHome = real + "/.xdg/config";
    given.xdgDataHome = "relative/data";  // ignored, as the XDG rules say
    given.xdgCacheHome = real + "/.xdg/caches";
    given.xdgStateHome = real + "/.xdg/state";
    folder.mkdir("pictures");
    folder.write("var/home/ada/.xdg/config/user-dirs.dirs", "# xdg-user-dirs\n"
                                          "XDG_DESKTOP_DIR=\"$HOME\"\n"
                                          "XDG_DOWNLOAD_DIR=\"$HOME/T\u00e9l\u00e9chargements\"\n"
                                          "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                                          "XDG_MUSIC_DIR=\"/\"\n"
                                          "XDG_PICTURES_DIR=\"" + folder.path() + "/pictures\"\n"
                                          "XDG_DOCUMENTS_DIR=relative\n"
                                          "  XDG_PUBLICSHARE_DIR=\"$HOME/Shared\\\"Public\"  \n");
    Places places(given);
    EXPECT_EQ(places.readingBase(BaseFolder::data), real + "/.local/share");
    EXPECT_EQ(places.paths(Place::userCaches),
              (std::vector<std::string>{real + "/Library/Caches", real + "/.xdg/caches"}));
    EXPECT_EQ(places.counterparts(Place::userLogs), std::vector<std::string>{real + "/.xdg/state"});
    EXPECT_EQ(places.counterparts(Place::userLaunchAgents),
              (std::vector<std::string>{real + "/.xdg/config/autostart", real + "/.xdg/config/systemd/user"}));
    // Turned off (the home itself) or above the home: no user folder.
    EXPECT_TRUE(places.counterparts(Place::desktop).empty());
    EXPECT_TRUE(places.counterparts(Place::music).empty());
    EXPECT_TRUE(places.counterparts(Place::documents).empty());
    EXPECT_EQ(places.counterparts(Place::downloads), std::vector<std::string>{real + "/T\u00e9l\u00e9chargements"});
    EXPECT_EQ(places.paths(Place::movies), (std::vector<std::string>{real + "/Movies", real + "/Videos"}));
    EXPECT_EQ(places.counterparts(Place::pictures), std::vector<std::string>{folder / "pictures"});
    EXPECT_EQ(places.counterparts(Place::publicFolder), std::vector<std::string>{real + "/Shared\"Public"});
}

// A base folder that would make the home, a folder above it, a folder of
// the system or a protected folder of the home its place is treated as unset
// for removal: the default below the home applies, and the table says so
// once. Reading still follows a full path.
TEST_F(PlacesTest, AnXdgBaseFolderThatCannotStandForItsPlaceFallsBackToTheDefault) {
    folder.mkdir("var/home/ada/.ssh");
    folder.mkdir("var/home/ada/Papers");
    folder.symlink("elsewhere", "var/home/ada");
    folder.write("var/home/ada/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    const std::vector<std::string> odd{
        real,                          // the home (a misconfiguration, but a real one)
        real + "/",                    // spelled with a final "/"
        folder / "home/ada",           // the home through the linked /home
        folder / "elsewhere",          // a link to the home
        real + "/.cache/..",           // a way back to the home
        folder / "var/home",           // the folder of homes
        "/",                           // the whole disk
        "/etc",                        // a tree the system keeps
        "/usr/share",                  // inside one
        "/var/tmp",                    // a folder of the system
        real + "/.ssh",                // a protected folder of the home
        real + "/.local/share/keyrings/cache",
        real + "/Documents",           // a personal folder
        real + "/Papers",              // the documents folder user-dirs.dirs names
        "relative/cache",              // not absolute
    };
    for (const auto& value : odd) {
        auto given = sources();
        given.xdgCacheHome = value;
        given.xdgDataHome = value;
        given.xdgStateHome = value;
        if (value != real + "/Papers") given.xdgConfigHome = value;  // user-dirs.dirs lives in the default one
        Log::clearRecent();
        Places places(given);
        std::string read = value.starts_with('/') ? std::filesystem::weakly_canonical(value).string() : "";
        if (read.size() > 1 && read.ends_with('/')) read.pop_back();
        for (const auto& [which, fallback] : std::vector<std::pair<BaseFolder, std::string>>{
                 {BaseFolder::cache, "/.cache"}, {BaseFolder::data, "/.local/share"},
                 {BaseFolder::state, "/.local/state"}, {BaseFolder::config, "/.config"}}) {
            EXPECT_EQ(removableBase(places, which), real + fallback) << value;
            const bool variableSet = which != BaseFolder::config || value != real + "/Papers";
            EXPECT_EQ(places.readingBase(which), variableSet && !read.empty() ? read : real + fallback) << value;
        }
        EXPECT_EQ(places.counterparts(Place::userCaches), std::vector<std::string>{real + "/.cache"}) << value;
        std::size_t said = 0;
        for (const auto& line : Log::recent()) said += line.category == "places" ? 1 : 0;
        EXPECT_EQ(said, value == real + "/Papers" ? 3u : 4u) << value;
    }

    // A folder of the user's own choosing still counts where the allow-list
    // names it: hidden in the home (not made yet), or the user's own below /tmp.
    const std::string temporary = folder.mkdir("root/tmp/ada-state");
    auto given = sources();
    given.xdgCacheHome = real + "/.local/cache";
    given.xdgStateHome = temporary;
    Places places(given);
    EXPECT_EQ(removableBase(places, BaseFolder::cache), real + "/.local/cache");
    EXPECT_EQ(removableBase(places, BaseFolder::state), temporary);
    // Out of the home, a folder neither shared nor marked as a cache does not.
    given.xdgStateHome = folder.mkdir("state");
    EXPECT_EQ(removableBase(Places(given), BaseFolder::state), real + "/.local/state");
    EXPECT_EQ(Places(given).readingBase(BaseFolder::state), folder / "state");
}

// The base a path lies in, and whether removals may look below it: a fit
// variable's folder, the default a set-aside variable falls back to, and
// the set-aside folder itself, read but never removed from.
TEST_F(PlacesTest, ThePathKnowsTheBaseItLiesInAndItsFitness) {
    const std::string state = folder.mkdir("state");  // out of the home, unmarked: set aside
    auto given = sources();
    given.xdgCacheHome = real + "/.local/cache";
    given.xdgStateHome = state;
    Places places(given);
    struct Case {
        std::string path;
        std::optional<BaseHolding> base;
    };
    const Case cases[] = {
        {real + "/.local/cache", BaseHolding{BaseFolder::cache, real + "/.local/cache", true}},
        {real + "/.local/cache/app/x", BaseHolding{BaseFolder::cache, real + "/.local/cache", true}},
        {real + "/.local/cachet/x", std::nullopt},
        {real + "/.local/state/x", BaseHolding{BaseFolder::state, real + "/.local/state", true}},
        {state + "/x", BaseHolding{BaseFolder::state, state, false}},
        {real + "/.local/share/app", BaseHolding{BaseFolder::data, real + "/.local/share", true}},
        {real + "/.config/app", BaseHolding{BaseFolder::config, real + "/.config", true}},
        {real + "/.cache/x", std::nullopt},  // the default of a base set elsewhere is no base
        {real + "/Projects/x", std::nullopt},
    };
    for (const auto& item : cases) EXPECT_EQ(baseHolding(places, item.path), item.base) << item.path;
}

// A path spelled through the home as $HOME gave it is the same place as the
// table's resolved home.
TEST_F(PlacesTest, APathThroughTheLinkedHomeIsSpelledFromTheHome) {
    folder.mkdir("var/home/ada/Library/Caches");
    folder.mkdir("var/home/bob");
    folder.symlink("ada", "var/home/ada");  // a folder named like the home that leads to it
    Places places(sources());
    struct Case {
        std::string given;
        std::string spelled;
    } cases[] = {
        {folder / "home/ada/Library/Caches/app", real + "/Library/Caches/app"},
        {folder / "home/ada", real},
        {folder / "ada/x", real + "/x"},
        {real + "/Library/Caches/app", real + "/Library/Caches/app"},
        {folder / "home/bob/x", folder / "home/bob/x"},     // another home stays as it is
        {folder / "home/adam/x", folder / "home/adam/x"},
        {"relative/ada/x", "relative/ada/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(places.spelledFromHome(c.given), c.spelled) << c.given;
}

TEST_F(PlacesTest, TheTrashFoldersTheTableAnswersHoldTrashItems) {
    Places places(sources());
    const std::string uid = std::to_string(::getuid());
    for (const std::string& folder : std::vector<std::string>{real + "/.local/share/Trash/files", second + "/.Trash-" + uid + "/files",
                                      passport + "/.Trash/" + uid + "/files"}) {
        EXPECT_TRUE(places.isTrashItemsFolder(folder)) << folder;
    }
    for (const std::string& folder : std::vector<std::string>{
             real + "/Projects/Trash/files", real + "/.local/share/Trash", real + "/.local/share/Trash/info",
          real + "/.Trash", second + "/.Trash-4242/files", second + "/.Trash/4242/files", second + "/.Trash/files",
          root + "/elsewhere/.Trash-" + uid + "/files"}) {
        EXPECT_FALSE(places.isTrashItemsFolder(folder)) << folder;
    }
}

TEST_F(PlacesTest, TemporaryItemsAreTheUsersOwnEntriesOfTmpAndVarTmp) {
    std::string mine = folder.write("root/tmp/mine.sock");
    std::string mineToo = folder.mkdir("root/var/tmp/build-cache");
    std::string theirs = folder.write("root/tmp/theirs");
    ASSERT_EQ(::lchown(theirs.c_str(), ::getuid() + 1, static_cast<gid_t>(-1)), 0);
    Places places(sources());
    EXPECT_EQ(places.temporaryFolders(), (std::vector<std::string>{root + "/tmp", root + "/var/tmp"}));
    EXPECT_EQ(places.paths(Place::temporaryItems),
              (std::vector<std::string>{root + "/private/var/folders", mine, mineToo}));
}

TEST_F(PlacesTest, DisksTheirTrashAndBrowsers) {
    Places places(sources());
    EXPECT_EQ(places.mountPoints(), (std::vector<std::string>{passport, second}));
    const std::string uid = std::to_string(::getuid());
    EXPECT_EQ(places.volumeTrashFolders(),
              (std::vector<std::string>{passport + "/.Trash/" + uid, passport + "/.Trash-" + uid,
                                        second + "/.Trash/" + uid, second + "/.Trash-" + uid}));

    auto chrome = places.browser("com.google.Chrome");
    ASSERT_TRUE(chrome);
    EXPECT_EQ(chrome->profileRoots, (std::vector<std::string>{real + "/.config/google-chrome",
                                                               real + "/.var/app/com.google.Chrome/config/google-chrome"}));
    EXPECT_EQ(chrome->cacheRoots, std::vector<std::string>{real + "/.cache/google-chrome"});
    auto firefox = places.browser("org.mozilla.firefox");
    ASSERT_TRUE(firefox);
    EXPECT_EQ(firefox->profileRoots, (std::vector<std::string>{real + "/.mozilla/firefox",
                                                                real + "/.config/mozilla/firefox",
                                                                real + "/snap/firefox/common/.mozilla/firefox",
                                                                real + "/.var/app/org.mozilla.firefox/.mozilla/firefox"}));
    EXPECT_EQ(firefox->cacheRoots, (std::vector<std::string>{real + "/.cache/mozilla/firefox",
                                                              real + "/snap/firefox/common/.cache/mozilla/firefox",
                                                              real + "/.var/app/org.mozilla.firefox/cache"}));
    EXPECT_EQ(places.browser("com.brave.Browser")->profileRoots,
              (std::vector<std::string>{real + "/.config/BraveSoftware/Brave-Browser",
                                        real + "/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser"}));
    EXPECT_EQ(places.browser("org.chromium.Chromium")->profileRoots,
              (std::vector<std::string>{real + "/.config/chromium",
                                        real + "/.var/app/org.chromium.Chromium/config/chromium",
                                        real + "/snap/chromium/common/chromium"}));
    EXPECT_FALSE(places.browser("com.apple.Safari"));
    EXPECT_EQ(places.browsers().size(), 7u);
}

TEST_F(PlacesTest, AHomeDirectlyInTheRootHasNoFolderOfHomes) {
    // A name no machine has (root's own /root is this machine's to keep unread).
    const std::string home = "/vantry-home-in-the-root";
    ASSERT_FALSE(std::filesystem::exists(home));
    auto given = sources();
    given.home = home;
    Places places(given);
    EXPECT_EQ(places.home(), home);
    EXPECT_EQ(places.homeParent(), "");
    EXPECT_EQ(places.paths(Place::userHomes), std::vector<std::string>{root + "/Users"});
}

TEST(PlacesProcessTest, TheProcessTableIsTheSandboxHome) {
    const Places& places = Places::current();
    EXPECT_EQ(&places, &Places::current());
    EXPECT_EQ(places.home(), test::TestEnvironment::sandbox() + "/home");
    EXPECT_EQ(places.readingBase(BaseFolder::cache), test::TestEnvironment::sandbox() + "/home/.cache");
    EXPECT_EQ(places.uid(), ::getuid());
}

TEST(PlacesMountTest, ADiskMountedLaterIsSeenOnTheNextRead) {
    TempFolder folder;
    const std::string point = folder.mkdir("later");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        Places places(Places::Sources::current());
        auto before = places.mountPoints();
        if (std::find(before.begin(), before.end(), point) != before.end()) return "mounted before the mount";
        if (!test::mountTmpfs(point)) return "could not mount";
        auto after = places.mountPoints();
        if (std::find(after.begin(), after.end(), point) == after.end()) return "the new mount was not seen";
        if (::umount2(point.c_str(), MNT_DETACH) != 0) return "could not unmount";
        auto gone = places.mountPoints();
        if (std::find(gone.begin(), gone.end(), point) != gone.end()) return "the unmount was not seen";
        return "";
    });
}

}  // namespace
}  // namespace placesTest
}  // namespace vantry
