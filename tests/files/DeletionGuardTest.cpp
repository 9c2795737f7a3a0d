/*
 * Tests how DeletionGuard::screen splits targets into allowed and refused ones, and which kind
 * each refusal gets. The fixture lays out a home folder and a mount table inside a temporary
 * folder, lists() turns them into the guard's lists, and verdict() screens one path and returns
 * its refusal kind, or nothing when it is allowed. Tests that need a system root or a
 * user-dirs.dirs file set it up before building the lists, while the mount table is read again on
 * each screen.
 */
#include "files/FootprintSurface.h"
#include "files/DeletionGuard.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {
namespace deletionGuardTest {
namespace {

using test::ScopedSystemRoot;
using test::TempFolder;
using Kind = DeletionGuard::Refusal::Kind;

// The guard screens targets made at the caller's door, as every caller does.
DeletionGuard::Screening screened(const std::vector<std::string>& paths, const std::vector<std::string>& scope,
                                  const DeletionGuard::Lists& lists) {
    return DeletionGuard::screen(RemovalTarget::resolveAll(paths, nullptr), scope, lists);
}
// Uses the process-wide lists, which belong to the real home folder and not to the fixture's.
DeletionGuard::Screening screened(const std::vector<std::string>& paths, const std::vector<std::string>& scope) {
    return screened(paths, scope, DeletionGuard::lists());
}

// A home folder, a data folder and a recorded mount table of its own.
class DeletionGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home lies one level down, so that places/homes can play the folder that holds the
        // user homes.
        home = places.mkdir("homes/ada");
        places.mkdir("homes/ada/Library/Caches/com.example.app");
        places.mkdir("homes/ada/Library/Keychains");
        places.mkdir("homes/ada/Documents");
        places.mkdir("homes/ada/Videos");
        places.mkdir("homes/ada/.local/share/keyrings");
        places.mkdir("homes/ada/.cache");
        places.mkdir("usb");
        // Takes the place of / when the mount table is looked up, so the table is the file
        // mounts/proc/self/mountinfo.
        mountRoot = places.mkdir("mounts");
        writeMounts({});
    }

    // Replaces the whole table: the root disk, then one further disk per point with ids from 30
    // up. Points of an earlier call are gone unless they are passed again.
    void writeMounts(const std::vector<std::string>& points) {
        std::string text = "22 1 259:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n";
        int id = 30;
        for (const auto& point : points) {
            std::string escaped;
            // The kernel writes a space in a mount point as \040, so "USB Disk" goes in as
            // "USB\040Disk" and the reader has to turn it back.
            for (char c : point) escaped += c == ' ' ? std::string("\\040") : std::string(1, c);
            text += std::to_string(id++) + " 22 8:17 / " + escaped + " rw,nosuid - exfat /dev/sdb1 rw\n";
        }
        places.write("mounts/proc/self/mountinfo", text);
    }

    Places::Sources placeSources() const {
        Places::Sources sources;
        sources.home = home;
        // A test's own root when it set one, else an empty one of the
        // fixture's: the system folders the guard resolves are never this
        // machine's, while the real names stay protected as well.
        sources.systemRoot = SystemRoot::root().empty() ? places / "root" : SystemRoot::root();
        sources.mountTableRoot = mountRoot;
        // The test of the Trash folders builds its expected names from the same user id.
        sources.uid = ::getuid();
        return sources;
    }

    // Takes the system root as it is at the moment of the call, so a ScopedSystemRoot counts only
    // when it is set up first.
    DeletionGuard::Lists lists() const { return DeletionGuard::Lists::build(Places(placeSources())); }

    // An empty result means allowed. The one path must land in exactly one of the two lists, so a
    // path that is dropped or reported twice fails here.
    std::optional<Kind> verdict(const std::string& path, const std::vector<std::string>& scope,
                                const DeletionGuard::Lists& built) const {
        auto result = screened({path}, scope, built);
        EXPECT_EQ(result.allowed.size() + result.refused.size(), 1u);
        if (!result.refused.empty()) return result.refused.front().kind;
        return std::nullopt;
    }
    // Builds new lists for each question, so it sees the fixture as it is now.
    std::optional<Kind> verdict(const std::string& path, const std::vector<std::string>& scope) const {
        return verdict(path, scope, lists());
    }

    TempFolder places;
    std::string home;
    std::string mountRoot;
};

TEST_F(DeletionGuardTest, EveryRefusalKindWithItsIdAndReason) {
    auto built = lists();
    const std::vector<std::string> homeScope{home};
    // The rows also show which test decides. /etc is topLevelOfDisk while /etc/hosts, one level
    // down, is insideProtected(etc). Library/Caches is refused as a folder to keep whole, yet
    // com.example.app inside it passes with the home in scope and is outsideCleanupScope with an
    // empty scope. /volumes/backup/ gets the verdict of /Volumes/Backup, so neither letter case
    // nor a closing slash changes it.
    struct Case {
        std::string path;
        std::vector<std::string> scope;
        // Empty for a path that must be allowed.
        std::optional<Kind> expected;
    } cases[] = {
        {"/", homeScope, Kind::topLevelOfDisk()},
        {"/Users", homeScope, Kind::topLevelOfDisk()},
        {"/home", homeScope, Kind::topLevelOfDisk()},
        {"/Volumes/Backup", {"/Volumes"}, Kind::topOfMountedDisk()},
        {"/volumes/backup/", {"/Volumes"}, Kind::topOfMountedDisk()},
        // Below the top of a disk, the other tests decide.
        {"/Volumes/Backup/old", {"/Volumes/Backup"}, std::nullopt},
        {"/Volumes/Backup/old", {}, Kind::outsideCleanupScope()},
        {home + "/Library", homeScope, Kind::folderMacOSExpects()},
        {home + "/Library/Caches/", homeScope, Kind::folderMacOSExpects()},
        {home + "/.config", homeScope, Kind::folderMacOSExpects()},
        {places / "homes", {places.path()}, Kind::folderMacOSExpects()},  // holds the user homes
        {home + "/Library/Keychains/login.keychain-db", homeScope, Kind::insideProtected("Keychains")},
        {home + "/Desktop", homeScope, Kind::insideProtected("Desktop")},
        {home + "/Documents/report.pdf", homeScope, Kind::insideProtected("Documents")},
        {home + "/.ssh/id_ed25519", homeScope, Kind::insideProtected(".ssh")},
        {"/usr/local/bin/tool", {"/usr/local"}, Kind::insideProtected("usr")},
        {"/etc", {"/"}, Kind::topLevelOfDisk()},
        {"/etc/hosts", {"/"}, Kind::insideProtected("etc")},
        {"/opt/homebrew/bin/x", DeletionGuard::homeScope(home), Kind::outsideCleanupScope()},
        {home + "/Library/Caches/com.example.app", {}, Kind::outsideCleanupScope()},
        {home + "/Library/Caches/com.example.app", homeScope, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verdict(c.path, c.scope, built), c.expected)
            << c.path << " gave " << (verdict(c.path, c.scope, built) ? verdict(c.path, c.scope, built)->id() : "allowed");
    }

    // verdict() gives only the kind, so the path, id and reason of a refusal are checked on a
    // screening of their own.
    auto result = screened({home + "/Library/Keychains/login.keychain-db"}, homeScope, built);
    ASSERT_EQ(result.refused.size(), 1u);
    const auto& refusal = result.refused.front();
    EXPECT_EQ(refusal.path, home + "/Library/Keychains/login.keychain-db");
    EXPECT_EQ(refusal.kind.id(), "inside-protected(Keychains)");
    // The id joins path and kind with the byte 0x01, so the same path refused for different kinds
    // gets different ids.
    EXPECT_EQ(refusal.id(), refusal.path + "\x01" + "inside-protected(Keychains)");
    EXPECT_EQ(refusal.reason(), "It's inside Keychains");
    EXPECT_EQ((DeletionGuard::Refusal{"/", Kind::topLevelOfDisk()}.reason()), "It sits at the top level of a disk");
    EXPECT_EQ(Kind::topOfMountedDisk().id(), "top-of-mounted-disk");
    EXPECT_EQ(Kind::folderMacOSExpects().id(), "folder-macos-expects");
    EXPECT_EQ(Kind::outsideCleanupScope().id(), "outside-cleanup-scope");
    EXPECT_EQ((DeletionGuard::Refusal{"/x", Kind::outsideCleanupScope()}.reason()),
              "It's outside everywhere this cleanup may touch");
}

TEST_F(DeletionGuardTest, LetterCaseRefusesAlikeButOnlyTheExactCaseIsInScope) {
    auto scope = DeletionGuard::defaultScope(home);
    // The refusal tests ignore letter case...
    EXPECT_EQ(verdict(home + "/LIBRARY/keychains/x", scope), Kind::insideProtected("Keychains"));
    // By exact case this path is outside the scope as well, yet the kind is folderMacOSExpects:
    // the protected and expected folders are decided before the scope.
    EXPECT_EQ(verdict(home + "/library/caches/", scope), Kind::folderMacOSExpects());
    EXPECT_EQ(verdict(home + "/DESKTOP/notes.txt", scope), Kind::insideProtected("Desktop"));
    // ...but on a case-sensitive disk ~/library/CACHES is another place than
    // ~/Library/Caches, so it lies outside the scope.
    EXPECT_EQ(verdict(home + "/library/CACHES/com.example.app", scope), Kind::outsideCleanupScope());
    auto result = screened({home + "/Library/Caches/com.example.app"}, scope, lists());
    ASSERT_EQ(result.allowed.size(), 1u);
    // An allowed path comes back in the spelling it was passed in.
    EXPECT_EQ(result.allowed.front(), home + "/Library/Caches/com.example.app");
}

TEST_F(DeletionGuardTest, LinksAreJudgedWhereTheyStandAndWhereTheyLead) {
    // In place before the lists are built, so that root/usr counts as the system's usr folder.
    ScopedSystemRoot root(places.mkdir("root"));
    places.mkdir("root/usr/lib");
    // Each link pairs the place where it stands with the place it leads to: protected to allowed,
    // allowed to protected, outside to allowed, and some that lead nowhere. The lists are built
    // once all of them exist.
    std::string usrLink = places.symlink("root/usr/lib/cache-link", home + "/Library/Caches/com.example.app");
    std::string keychainLink = places.symlink("homes/ada/Library/Caches/keys", home + "/Library/Keychains");
    std::string inward = places.symlink("outside-link", home + "/Library/Caches/com.example.app");
    std::string dangling = places.symlink("homes/ada/Library/Caches/dangling", "/nowhere/at/all");
    places.symlink("dangling-outside", "/nowhere/at/all");
    std::string sibling = places.symlink("homes/ada/Library/Caches/sibling", home + "/Library/Caches/com.example.app");
    places.mkdir("real-library/Caches/com.other");
    std::string viaLinkedParent = places.symlink("homes/ada/Library/Caches/linked-folder", places / "real-library");
    auto built = lists();
    auto scope = DeletionGuard::defaultScope(home);

    // A link inside a protected folder that points into a cache folder: the
    // remover would act inside the protected folder.
    EXPECT_EQ(verdict(usrLink, scope, built), Kind::insideProtected("usr"));
    // A link in the scope that leads into Keychains.
    EXPECT_EQ(verdict(keychainLink, scope, built), Kind::insideProtected("Keychains"));
    // The file itself does not exist. The verdict comes from the linked folder on the way, which
    // leads into Keychains.
    auto shown = screened({keychainLink + "/login.keychain-db"}, scope, built);
    ASSERT_EQ(shown.refused.size(), 1u);
    EXPECT_EQ(shown.refused[0].path, keychainLink + "/login.keychain-db");  // as passed, not resolved
    EXPECT_EQ(shown.refused[0].kind, Kind::insideProtected("Keychains"));
    // A link outside the scope that points into it is itself outside.
    EXPECT_EQ(verdict(inward, scope, built), Kind::outsideCleanupScope());
    // Removing a link never touches its target: one that leads nowhere is
    // judged where it stands.
    EXPECT_EQ(verdict(dangling, scope, built), std::nullopt);
    // The same dead target as before, but this link stands outside the scope, and its own place
    // decides.
    EXPECT_EQ(verdict(places / "dangling-outside", scope, built), Kind::outsideCleanupScope());
    // Both ends lie inside Library/Caches, so neither the link nor its target gives a reason to
    // refuse.
    EXPECT_EQ(verdict(sibling, scope, built), std::nullopt);
    // Through a linked folder the target decides as well.
    EXPECT_EQ(verdict(viaLinkedParent + "/Caches/com.other", scope, built), Kind::outsideCleanupScope());
    // Once the real folder is in the scope too, both the path as written and the place it leads to
    // are covered, and the same item passes.
    EXPECT_EQ(verdict(viaLinkedParent + "/Caches/com.other", {home, places / "real-library"}, built), std::nullopt);
}

TEST_F(DeletionGuardTest, ALinkChainLongerThanOnePathIsStillFollowed) {
    // Two short links lead into a folder chain longer than one path may be;
    // the kernel follows them, so the guard must see where "evil" leads.
    places.mkdir("homes/ada/.ssh");
    // near is 10 × 200 letters plus 9 slashes, 2,009 bytes; far is 11 × 200 plus 10, 2,210 bytes.
    // Each fits into one link, but joined they exceed the 4,096 bytes one path may have.
    const std::string name(200, 'd');
    std::string near, far;
    for (int level = 0; level < 10; ++level) near += (level ? "/" : "") + name;
    for (int level = 0; level < 11; ++level) far += (level ? "/" : "") + name;
    // The chain is made through handles one folder at a time, since its full path could not be
    // passed in a single call.
    int folder = ::open((home + "/.cache").c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    int middle = -1;
    for (int level = 0; level < 21; ++level) {
        ASSERT_EQ(::mkdirat(folder, name.c_str(), 0700), 0);
        int next = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY);
        ASSERT_GE(next, 0);
        // Level 9 is the tenth folder, where near ends. The duplicate stays valid after the loop
        // closes its own handle to that folder.
        if (level == 9) middle = ::dup(next);
        ::close(folder);
        folder = next;
    }
    // After the loop, folder is the 21st folder. Link a leads to the tenth, b there leads 11
    // further, and 10 + 11 = 21, so a/b/evil ends at ~/.ssh.
    ASSERT_EQ(::symlinkat((home + "/.ssh").c_str(), folder, "evil"), 0);
    ASSERT_EQ(::symlinkat(far.c_str(), middle, "b"), 0);
    places.symlink("homes/ada/.cache/a", near);
    ::close(folder);

    EXPECT_EQ(verdict(home + "/.cache/a/b/evil/id_ed25519", {home}), Kind::insideProtected(".ssh"));
    // The link named on its own is refused as well, because it stands in the scope but leads to a
    // protected folder.
    EXPECT_EQ(verdict(home + "/.cache/a/b/evil", {home}), Kind::insideProtected(".ssh"));

    // Cut the chain in two so the temporary folder can be removed.
    ::renameat(middle, name.c_str(), AT_FDCWD, (places / "tail").c_str());
    ::close(middle);
}

TEST_F(DeletionGuardTest, MountedDisksAndTheSystemRoot) {
    std::string usb = places / "usb";
    // The second point is never created as a folder and has a space in its name: its line in the
    // table is enough to make it the top of a disk.
    writeMounts({usb, places / "media/ada/USB Disk"});
    auto built = lists();
    EXPECT_EQ(verdict(usb, {places.path()}, built), Kind::topOfMountedDisk());
    // Letter case is ignored for mount points too, although places/USB is another name on a
    // case-sensitive disk.
    EXPECT_EQ(verdict(places / "USB", {places.path()}, built), Kind::topOfMountedDisk());
    EXPECT_EQ(verdict(places / "media/ada/USB Disk/", {places.path()}, built), Kind::topOfMountedDisk());
    // Only the mount point itself is refused for being a disk; what lies below it passes when it
    // is in scope.
    EXPECT_EQ(verdict(usb + "/photos", {places.path()}, built), std::nullopt);
    // The table is read on every screen: a disk mounted later is covered.
    std::string later = places.mkdir("later");
    EXPECT_EQ(verdict(later, {places.path()}, built), std::nullopt);
    // The lists in `built` stay the same, so the change of verdict can only come from the table on
    // disk.
    writeMounts({later});
    EXPECT_EQ(verdict(later, {places.path()}, built), Kind::topOfMountedDisk());

    // Under a test system root, the system's own names decide the shape tests.
    ScopedSystemRoot root(places.mkdir("root"));
    places.mkdir("root/Volumes/Backup");
    places.mkdir("root/Applications/Foo.app");
    // `built` still belongs to the fixture's empty root, so new lists are needed for the root just
    // set.
    auto rooted = lists();
    const std::string r = places / "root";
    EXPECT_EQ(verdict(r, {r}, rooted), Kind::topLevelOfDisk());
    EXPECT_EQ(verdict(r + "/Users", {r}, rooted), Kind::topLevelOfDisk());
    // The mount table names only `later` at this point. A folder directly below Volumes is taken
    // for a disk by its path alone.
    EXPECT_EQ(verdict(r + "/Volumes/Backup", {r}, rooted), Kind::topOfMountedDisk());
    // Neither this folder nor Library/Caches exists under the test root; their names decide.
    EXPECT_EQ(verdict(r + "/Applications/Utilities", {r}, rooted), Kind::folderMacOSExpects());
    EXPECT_EQ(verdict(r + "/Library/Caches", {r}, rooted), Kind::folderMacOSExpects());
    EXPECT_EQ(verdict(r + "/System/Library/x", {r}, rooted), Kind::insideProtected("System"));
    // defaultScope is called while the test root is set, so its Applications folder has to be the
    // one below r for this app to pass.
    EXPECT_EQ(verdict(r + "/Applications/Foo.app", DeletionGuard::defaultScope(home), rooted), std::nullopt);
    // The real system folders stay protected under a test root.
    EXPECT_EQ(verdict("/usr/share/x", {"/usr"}, rooted), Kind::insideProtected("usr"));
    auto volumes = rooted.expectedFolders;
    // The folder found below Volumes is also entered among the folders that must stay whole.
    EXPECT_NE(std::find(volumes.begin(), volumes.end(), r + "/Volumes/Backup"), volumes.end());
}

TEST_F(DeletionGuardTest, LinuxCounterpartsOfTheProtectedFolders) {
    // Covers the forms a value can take: a folder below $HOME, $HOME itself, /, an absolute path
    // with a space and a relative path. The comment line at the top has to be skipped.
    places.write("homes/ada/.config/user-dirs.dirs",
                 "# written by xdg-user-dirs-update\n"
                 "XDG_DESKTOP_DIR=\"$HOME\"\n"
                 "XDG_DOWNLOAD_DIR=\"$HOME/Downloads2\"\n"
                 "XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n"
                 "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n"
                 "XDG_MUSIC_DIR=\"/\"\n"
                 "XDG_PICTURES_DIR=\"" + places.path() + "/shared pictures\"\n"
                 "XDG_DOCUMENTS_DIR=relative\n");
    auto built = lists();
    std::vector<std::string> scope{home, places.path()};
    EXPECT_EQ(verdict(home + "/.local/share/keyrings/login.keyring", scope, built), Kind::insideProtected("keyrings"));
    EXPECT_EQ(verdict(home + "/.local/share/Trash/files/old.txt", scope, built), Kind::insideProtected("Trash"));
    EXPECT_EQ(verdict(home + "/Videos/holiday.mp4", scope, built), Kind::insideProtected("Videos"));
    // Downloads2 does not exist on disk; being named in the file is enough to protect it, the
    // folder itself included.
    EXPECT_EQ(verdict(home + "/Downloads2", scope, built), Kind::insideProtected("Downloads2"));
    EXPECT_EQ(verdict(places / "shared pictures/a.png", scope, built), Kind::insideProtected("shared pictures"));
    // Every folder user-dirs.dirs names is the user's, Templates too; a user
    // folder turned off (set to the home folder) or set above it covers nothing.
    EXPECT_EQ(verdict(home + "/Templates/letter.odt", scope, built), Kind::insideProtected("Templates"));
    // Had the desktop entry ($HOME) or the music entry (/) been taken as it stands, the whole home
    // would be protected and this path refused.
    EXPECT_EQ(verdict(home + "/.cache/thumbnails", scope, built), std::nullopt);
    auto personal = built.personalFolders;
    // The file adds four: Downloads2, Templates, Videos and shared pictures. The entries for the
    // desktop, the music and the documents add none. The other seven are there without it.
    EXPECT_EQ(personal.size(), 7u + 4u);
}

TEST_F(DeletionGuardTest, TheFoldersHoldingTheLinuxCounterpartsCannotGoAsAWhole) {
    places.mkdir("homes/ada/Shared/Public");
    // Public lies two levels below the home, so Shared, the folder between them, must not be
    // removed with Public inside it.
    places.write("homes/ada/.config/user-dirs.dirs", "XDG_PUBLICSHARE_DIR=\"$HOME/Shared/Public\"\n");
    auto built = lists();
    // ~/.local is a hidden item of the home folder, so a root of the default scope.
    for (const auto& scope : {DeletionGuard::defaultScope(home), std::vector<std::string>{home}}) {
        // Removing .local or .local/share would take the keyrings below them along, so both must
        // stay whole.
        EXPECT_EQ(verdict(home + "/.local", scope, built), Kind::folderMacOSExpects());
        EXPECT_EQ(verdict(home + "/.local/share/", scope, built), Kind::folderMacOSExpects());
        // app-data holds nothing protected, so it may go although the folders above it may not.
        EXPECT_EQ(verdict(home + "/.local/share/app-data", scope, built), std::nullopt);
    }
    EXPECT_EQ(verdict(home + "/Shared", {home}, built), Kind::folderMacOSExpects());
    // Only Shared as a whole is kept; an item beside Public passes.
    EXPECT_EQ(verdict(home + "/Shared/notes.txt", {home}, built), std::nullopt);
}

TEST_F(DeletionGuardTest, OddInputsAreRefusedAndEveryInputLandsOnce) {
    auto built = lists();
    // The first five are not plain absolute paths: an empty one, two relative ones, another user's
    // tilde and one with a null byte inside. That one needs its length, 6 + 1 + 10 = 17, because
    // the literal would otherwise end at the null byte.
    std::vector<std::string> inputs{"",
                                    "Library/Caches/x",
                                    "./x",
                                    "~bob/Library/Caches/x",
                                    std::string("/tmp/x\0/../../etc", 17),
                                    home + "/Library/Caches/com.example.app",
                                    home + "/Library/Caches/com.example.app"};
    auto result = screened(inputs, {home}, built);
    // 5 refused and 2 allowed make up the 7 inputs, so none is lost, not even the empty one.
    ASSERT_EQ(result.refused.size(), 5u);
    for (const auto& refusal : result.refused) EXPECT_EQ(refusal.kind, Kind::outsideCleanupScope()) << refusal.path;
    // Refusals keep the input order and the spelling that was passed in, which is how the empty
    // path can be found at index 0.
    EXPECT_EQ(result.refused[0].path, "");
    EXPECT_EQ(result.refused[3].path, "~bob/Library/Caches/x");
    // Duplicates are screened independently, in input order.
    ASSERT_EQ(result.allowed.size(), 2u);
    EXPECT_EQ(result.allowed[0], result.allowed[1]);

    // The tilde is the process's home folder, replaced textually.
    auto tilde = screened({"~/Library/Caches/x"}, {}, built);
    // The empty scope forces a refusal, whose path then shows what the tilde became. That is the
    // process's home, not the fixture's.
    ASSERT_EQ(tilde.refused.size(), 1u);
    EXPECT_EQ(tilde.refused[0].path, homeFolder() + "/Library/Caches/x");
}

TEST_F(DeletionGuardTest, OneErrorLinePerScreenWithDistinctSortedKinds) {
    Log::clearRecent();
    auto built = lists();
    // Both places below the temporary folder are outside the scope for the same reason, so the
    // line counts two paths but names the kind once.
    screened({home + "/Library/Caches/com.example.app", places / "opt/x/y", places / "mnt/x/y"}, {home}, built);
    auto lines = Log::recent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].category, "deletion-safety");
    EXPECT_EQ(lines[0].level, LogLevel::error);
    EXPECT_EQ(lines[0].message, "refused 2 of 3 path(s) before disposal — outside-cleanup-scope");

    Log::clearRecent();
    // The refusals arise as top level, protected, outside; the line lists them sorted by id and
    // not in input order.
    screened({"/", home + "/Library/Keychains/k", "/x/y/z"}, {home}, built);
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_EQ(Log::recent()[0].message,
              "refused 3 of 3 path(s) before disposal — inside-protected(Keychains); outside-cleanup-scope; "
              "top-level-of-disk");

    Log::clearRecent();
    // With nothing refused, no line is written at all.
    screened({home + "/Library/Caches/com.example.app"}, {home}, built);
    EXPECT_TRUE(Log::recent().empty());
}

TEST_F(DeletionGuardTest, TheStandardScopes) {
    auto scope = DeletionGuard::defaultScope(home);
    // Stops the test before the fixed positions 0 to 2 are read. The other roots are searched for,
    // since their positions are not part of the rule.
    ASSERT_GE(scope.size(), 3u);
    EXPECT_EQ(scope[0], "/Applications");
    EXPECT_EQ(scope[1], "/Applications/Utilities");
    EXPECT_EQ(scope[2], home + "/Applications");
    EXPECT_NE(std::find(scope.begin(), scope.end(), home + "/Library/Caches"), scope.end());
    EXPECT_NE(std::find(scope.begin(), scope.end(), home + "/.cache"), scope.end());  // a hidden home item
    // Library itself is no root; only folders inside it, such as Caches, are.
    EXPECT_EQ(std::find(scope.begin(), scope.end(), home + "/Library"), scope.end());
    // No per-user cache or temporary folder is reported here.
    EXPECT_EQ(DeletionGuard::homeScope(home), std::vector<std::string>{home});

    auto built = lists();
    // Of the default scope's roots only doorway items can go as a whole, and
    // not those that stand for a place of the system's (~/.cache for the caches).
    places.mkdir("homes/ada/.example-tool");
    // defaultScope is called again because it takes in the home's hidden items as they are at the
    // time of the call; `scope` was made before this folder existed.
    EXPECT_EQ(verdict(home + "/.example-tool", DeletionGuard::defaultScope(home), built), std::nullopt);
    // A mail store is no doorway item: it is protected as a whole.
    places.mkdir("homes/ada/.thunderbird");
    // The lists were built before this folder was made, so its name is what protects it.
    EXPECT_EQ(verdict(home + "/.thunderbird", DeletionGuard::defaultScope(home), built),
              Kind::insideProtected(".thunderbird"));
    // This folder and the next two are roots of the scope, which opens what lies inside them but
    // not the folders themselves.
    EXPECT_EQ(verdict(home + "/.cache", scope, built), Kind::folderMacOSExpects());
    EXPECT_EQ(verdict(home + "/Library/Caches", scope, built), Kind::folderMacOSExpects());
    EXPECT_EQ(verdict(home + "/Applications", scope, built), Kind::folderMacOSExpects());
}

TEST_F(DeletionGuardTest, EveryLinuxCounterpartOfAnExpectedPlaceStaysWhole) {
    // These exist before the lists are built: some are items inside a place that must stay,
    // others, such as .config/autostart, are such a place themselves.
    for (const char* folder : {".var/app/org.gnome.Calculator/cache", "snap/firefox/common", ".cache/fontconfig",
                               ".local/state/wireplumber", ".config/autostart", ".config/systemd/user"}) {
        places.mkdir(std::string("homes/ada/") + folder);
    }
    auto built = lists();
    // One scope names single folders of the home, the other is the home as a whole; the refusals
    // must be the same under both.
    for (const auto& scope : {DeletionGuard::defaultScope(home), DeletionGuard::homeScope(home)}) {
        // Folders that merely lie above such a place are in the list too: removing .var or
        // .config/systemd would take the place below them along.
        for (const char* folder : {"/.var/app", "/.var", "/snap", "/.cache", "/.local/state", "/.local",
                                   "/.config/autostart", "/.config/systemd/user", "/.config/systemd", "/.local/share"}) {
            EXPECT_EQ(verdict(home + folder, scope, built), Kind::folderMacOSExpects()) << folder;
        }
    }
    // What lies inside them may go.
    for (const char* item : {"/.var/app/org.gnome.Calculator", "/snap/firefox/common", "/.cache/fontconfig",
                             "/.local/state/wireplumber", "/.config/autostart/tracker.desktop"}) {
        // tracker.desktop is never created; its path is enough for the verdict.
        EXPECT_EQ(verdict(home + item, DeletionGuard::homeScope(home), built), std::nullopt) << item;
    }
}

TEST_F(DeletionGuardTest, TheSystemsOwnTreesAreProtectedUnderTheWholeDisk) {
    // The system's own names at the real root, as the product judges them:
    // the guard resolves each path it is given, so these stat this
    // machine's trees (and nothing below them).
    auto sources = placeSources();
    sources.systemRoot = "";
    auto built = DeletionGuard::Lists::build(Places(sources));
    // With / as the scope no path here can be outside it, so each refusal must come from one of
    // the other tests.
    const std::vector<std::string> everything{"/"};
    // The kind names the protected folder by its last part, so /var/lib gives "lib". /run is
    // protected except for what lies on a disk mounted below /run/media: USB itself is refused,
    // the photo on it passes. /var/cache and /var/log must stay whole, but their contents may go.
    struct Case {
        std::string path;
        std::optional<Kind> expected;
    } cases[] = {
        {"/boot/vmlinuz", Kind::insideProtected("boot")},
        {"/var/lib/dpkg/status", Kind::insideProtected("lib")},
        {"/srv/www/index.html", Kind::insideProtected("srv")},
        {"/root/.bashrc", Kind::insideProtected("root")},
        {"/proc/self/status", Kind::insideProtected("proc")},
        {"/sys/kernel/x", Kind::insideProtected("sys")},
        {"/snap/core/1", Kind::insideProtected("snap")},
        {"/run/user/1000/bus", Kind::insideProtected("run")},
        {"/run/media/ada/USB", Kind::insideProtected("run")},
        {"/run/media/ada/USB/photo.jpg", std::nullopt},
        {"/var/cache", Kind::folderMacOSExpects()},  // as /Library/Caches is
        {"/var/log", Kind::folderMacOSExpects()},
        {"/var/cache/apt/archives/x.deb", std::nullopt},
        {"/var/log/old.log.1", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = verdict(c.path, everything, built);
        EXPECT_EQ(got, c.expected) << c.path << " gave " << (got ? got->id() : "allowed");
    }
}

TEST_F(DeletionGuardTest, TheTrashOfEveryMountedDiskIsProtected) {
    // Part of both folder names: .Trash-<uid> at the top of the disk, or <uid> inside a shared
    // .Trash.
    const std::string uid = std::to_string(::getuid());
    std::string usb = places.mkdir("media/ada/USB");
    // Neither Trash folder is created. The disk's line in the table and the names are enough to
    // protect them.
    writeMounts({usb});
    auto built = lists();
    // The disk is the whole scope, so this path is in scope and is refused only because it is in
    // the Trash.
    EXPECT_EQ(verdict(usb + "/.Trash-" + uid + "/files/x.txt", {usb}, built), Kind::insideProtected(".Trash-" + uid));
    EXPECT_EQ(verdict(usb + "/.Trash/" + uid + "/files/x.txt", {usb}, built), Kind::insideProtected(".Trash"));
    EXPECT_EQ(verdict(usb + "/photos/x.jpg", {usb}, built), std::nullopt);
}

TEST_F(DeletionGuardTest, ADecomposedSpellingIsJudgedLikeTheComposedOne) {
    places.mkdir("homes/ada/T\u00e9l\u00e9chargements");
    places.write("homes/ada/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/T\u00e9l\u00e9chargements\"\n");
    auto built = lists();
    const std::string decomposed = home + "/Te\u0301le\u0301chargements/setup.run";
    // The refusal names the folder as user-dirs.dirs spells it, not as the input does.
    EXPECT_EQ(verdict(decomposed, {home}, built), Kind::insideProtected("T\u00e9l\u00e9chargements"));
    // Here the accented letters are capitals, so ignoring case has to work beyond ASCII.
    EXPECT_EQ(verdict(home + "/T\u00c9L\u00c9CHARGEMENTS/setup.run", {home}, built),
              Kind::insideProtected("T\u00e9l\u00e9chargements"));
    // Bytes that are no UTF-8 stay as they are.
    EXPECT_EQ(verdict(home + "/.cache/\xff\xfe", {home}, built), std::nullopt);
}

// ~/.ssh bind-mounted inside the caches (possible without root in a user and
// mount namespace): the way in is refused like ~/.ssh itself.
TEST_F(DeletionGuardTest, AProtectedFolderReachedThroughAMountIsStillProtected) {
    places.write("homes/ada/.ssh/id_ed25519", "key");
    std::string view = places.mkdir("homes/ada/Library/Caches/sshview");
    // The body reports by its return value: a text is the failure message, an empty string means
    // success.
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (!test::bindMount(home + "/.ssh", view)) return "could not bind-mount";
        // Built after the bind mount is in place, so the lists see the same mounts as the
        // screening.
        auto built = lists();
        auto scope = DeletionGuard::defaultScope(home);
        // Both paths lie in the scope as written, and no symbolic link shows where they lead; only
        // recognising the mounted folder as ~/.ssh can refuse them.
        for (const auto& path : {view + "/id_ed25519", view}) {
            auto result = screened({path}, scope, built);
            if (result.refused.size() != 1) return path + " was allowed";
            if (result.refused[0].kind != Kind::insideProtected(".ssh")) return path + ": " + result.refused[0].kind.id();
        }
        return "";
    });
}

TEST(DeletionGuardProcessTest, TheProcessListsBelongToThisHome) {
    const auto& lists = DeletionGuard::lists();
    // The same address twice shows that the lists are built once and shared by the whole process.
    EXPECT_EQ(&lists, &DeletionGuard::lists());
    const std::string home = homeFolder();
    EXPECT_NE(std::find(lists.expectedFolders.begin(), lists.expectedFolders.end(), home),
              lists.expectedFolders.end());
    // The keyrings and the Trash of the data folder (~/.local/share here).
    for (const auto& entry : {home + "/.local/share/keyrings", home + "/.local/share/Trash", std::string("/boot")}) {
        EXPECT_NE(std::find(lists.alwaysProtected.begin(), lists.alwaysProtected.end(), entry),
                  lists.alwaysProtected.end())
            << entry;
    }
    // Here the scope and the lists both come from the process's own home, which is also what the
    // tilde stands for.
    auto result = screened({"~/Library/Keychains/x", "~/Library/Caches/com.example.app/x"},
                                        DeletionGuard::defaultScope());
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].kind, Kind::insideProtected("Keychains"));
    // The tilde is replaced in allowed paths too, so the caller gets back a full path.
    EXPECT_EQ(result.allowed, std::vector<std::string>{home + "/Library/Caches/com.example.app/x"});
}

}  // namespace
}  // namespace deletionGuardTest
}  // namespace vantry
