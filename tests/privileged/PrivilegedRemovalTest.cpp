/*
 * Checks the rules that decide which paths may be removed or measured with privileges on behalf of
 * a calling user. A path must have a valid shape, lie under a root that its target permits and, in
 * a per-user place, belong to the uid passed in; further calls name the fixed root or the folder
 * where a walk begins. The tests build folders in a temporary directory that stands in for the
 * system root, and ownership is read from those folders. Later tests add a password file for home
 * folders and a mounted disk for its Trash.
 */
#include "privileged/PrivilegedPath.h"
#include "privileged/PrivilegedRemoval.h"
#include "support/MountSandbox.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace vantry {
namespace privilegedRemovalTest {
namespace {

namespace PR = PrivilegedRemoval;
using PR::Target;

bool runningAsRootHere() { return ::geteuid() == 0; }

// A system root with the places the rules know, owned by the test's own uid.
class PrivilegedRemovalTest : public ::testing::Test {
protected:
    // From here on the rules look up system paths inside root_, which is declared first so that it
    // exists before scoped_ and outlives it.
    PrivilegedRemovalTest() : scoped_(root_.path()) {}

    // The leading slash is dropped because the folder helpers take paths relative to root_.
    std::string make(const std::string& systemPath) { return root_.mkdir(systemPath.substr(1)); }
    std::string file(const std::string& systemPath) { return root_.write(systemPath.substr(1), "x"); }
    // The target is written into the link as given, and the kernel knows nothing of the
    // substituted root, so callers pass a real path built with root_.
    void link(const std::string& systemPath, const std::string& target) { root_.symlink(systemPath.substr(1), target); }

    const uid_t me_ = ::getuid();
    const uid_t stranger_ = ::getuid() + 4242;
    test::TempFolder root_;
    test::ScopedSystemRoot scoped_;
};

TEST(PrivilegedPathTest, ComponentsSplitLikeTheRulesCountThem) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(PrivilegedPath::components("/Users/ann/x"), (Parts{"/", "Users", "ann", "x"}));
    EXPECT_EQ(PrivilegedPath::components("/"), (Parts{"/"}));
    // A doubled slash leaves no empty part, while a trailing slash yields a part of its own, which
    // is how a path ending in one can be told apart.
    EXPECT_EQ(PrivilegedPath::components("a//b/"), (Parts{"a", "b", "/"}));
    EXPECT_EQ(PrivilegedPath::deletingLastComponent("/Applications/Tool.app"), "/Applications");
    EXPECT_EQ(PrivilegedPath::deletingLastComponent("/Tool.app"), "/");
    EXPECT_TRUE(PrivilegedPath::isStrictlyBelow("/Library/Caches/x", "/Library/Caches"));
    EXPECT_FALSE(PrivilegedPath::isStrictlyBelow("/Library/Caches/", "/Library/Caches"));
    EXPECT_FALSE(PrivilegedPath::isStrictlyBelow("/Library/CachesX", "/Library/Caches"));
}

TEST_F(PrivilegedRemovalTest, MalformedPathsAreRefusedForEveryTarget) {
    make("/Library/Caches/x");
    // The explicit length 19 keeps the NUL and the y behind it. Without it the string would end
    // after 17 characters as /Library/Caches/x, a path that is allowed.
    const std::string bad[] = {"Library/Caches/x",    std::string("/Library/Caches/x\0y", 19),
                               "/Library//Caches/x",  "/Library/Caches/./x",
                               "/Library/Caches/../Caches/x", "/Library/Caches/x/", ""};
    for (const auto& path : bad) {
        EXPECT_FALSE(PR::hasValidShape(path)) << path;
        for (auto target : allCases<Target>()) EXPECT_FALSE(PR::isAllowed(path, target, me_)) << path;
    }
    EXPECT_TRUE(PR::hasValidShape("/Library/Caches/x"));
    EXPECT_TRUE(PR::hasValidShape("/private/var/db/receipts/x"));
}

TEST_F(PrivilegedRemovalTest, RootsAreExactAndNeverThemselvesRemovable) {
    make("/Library/Caches/x");
    EXPECT_TRUE(PR::isAllowed("/Library/Caches/x", Target::systemCache, me_));
    // A cache item need not exist to be allowed; whether it is there is the question of
    // resolutionCheck.
    EXPECT_TRUE(PR::isAllowed("/Library/Caches/not-there-yet", Target::systemCache, me_));
    EXPECT_FALSE(PR::isAllowed("/Library/Caches", Target::systemCache, me_));
    // Roots match by exact letter case, and a path under one target's root gives no right under
    // another, as the next line shows.
    EXPECT_FALSE(PR::isAllowed("/library/caches/x", Target::systemCache, me_));
    EXPECT_FALSE(PR::isAllowed("/Library/Caches/x", Target::rosettaCaches, me_));
}

// A bundle must be a real folder directly inside /Applications, /Applications/Utilities or a
// user's Applications. Sub is not such a place, Link.app is a link, Flat.app a plain file, and
// Missing.app, unlike a missing cache, is refused.
TEST_F(PrivilegedRemovalTest, AppBundlesSitDirectlyInAnApplicationsFolder) {
    make("/Applications/Tool.app/Contents");
    make("/Applications/Sub/Tool.app");
    make("/Applications/Utilities/Disk.app");
    make("/Users/ann/Applications/Tool.app");
    make("/Elsewhere/Real.app");
    link("/Applications/Link.app", root_ / "Elsewhere/Real.app");
    file("/Applications/Flat.app");

    EXPECT_TRUE(PR::isAllowed("/Applications/Tool.app", Target::appBundle, me_));
    EXPECT_TRUE(PR::isAllowed("/Applications/Utilities/Disk.app", Target::appBundle, me_));
    EXPECT_FALSE(PR::isAllowed("/Applications/Sub/Tool.app", Target::appBundle, me_));
    EXPECT_FALSE(PR::isAllowed("/Applications/Tool.app/Contents", Target::appBundle, me_));
    EXPECT_FALSE(PR::isAllowed("/Applications/Link.app", Target::appBundle, me_));
    EXPECT_FALSE(PR::isAllowed("/Applications/Flat.app", Target::appBundle, me_));
    EXPECT_FALSE(PR::isAllowed("/Applications/Missing.app", Target::appBundle, me_));
    EXPECT_TRUE(PR::isAllowed("/Users/ann/Applications/Tool.app", Target::appBundle, me_));
    EXPECT_FALSE(PR::isAllowed("/Users/ann/Applications/Tool.app", Target::appBundle, stranger_));

    EXPECT_EQ(PR::constantRoot("/Applications/Tool.app", Target::appBundle), "/Applications");
    EXPECT_EQ(PR::constantRoot("/Applications/Utilities/Disk.app", Target::appBundle), "/Applications/Utilities");
    // The constant root ends before the user's name, the first part that varies: /Users, not
    // /Users/ann/Applications.
    EXPECT_EQ(PR::constantRoot("/Users/ann/Applications/Tool.app", Target::appBundle), "/Users");
}

TEST_F(PrivilegedRemovalTest, HomeLibraryItemsBelongToTheirOwnerOnly) {
    make("/Users/ann/Library/Caches/org.example");
    // Shared gets no exception: like ann below /Users it is judged by its owner, so me_ passes and
    // stranger_ does not.
    make("/Users/Shared/Library/Caches/x");
    EXPECT_FALSE(PR::isAllowed("/Users/ann/Library/Caches", Target::supportFile, me_));
    EXPECT_TRUE(PR::isAllowed("/Users/ann/Library/Caches/org.example", Target::supportFile, me_));
    EXPECT_FALSE(PR::isAllowed("/Users/ann/Library/Caches/org.example", Target::supportFile, stranger_));
    EXPECT_TRUE(PR::isAllowed("/Users/Shared/Library/Caches/x", Target::supportFile, me_));
    EXPECT_FALSE(PR::isAllowed("/Users/Shared/Library/Caches/x", Target::supportFile, stranger_));
    // Without a uid (the app's pre-screen) ownership is not judged.
    EXPECT_TRUE(PR::isAllowed("/Users/ann/Library/Caches/org.example", Target::supportFile, std::nullopt));
    for (const char* path : {"/Users", "/Users/ann"}) {
        for (auto target : allCases<Target>()) EXPECT_FALSE(PR::isAllowed(path, target, me_)) << path;
    }
    EXPECT_EQ(PR::constantRoot("/Users/ann/Library/Caches/org.example", Target::supportFile), "/Users");
    EXPECT_EQ(PR::constantRoot("/Library/Caches/x", Target::supportFile), "/Library/Caches");
    EXPECT_EQ(PR::constantRoot("/private/var/db/receipts/x.bom", Target::supportFile), "/private/var/db/receipts");
}

// An anchor is the folder whose owner decides, and the flag tells whether the path lies below it.
// TooShallow means a per-user area without enough parts to name a user's folder; Unscoped means a
// place outside those areas.
TEST_F(PrivilegedRemovalTest, OwnershipAnchors) {
    using PR::Anchored;
    EXPECT_EQ(PR::ownershipAnchor("/Users/ann/Library/x"), PR::AnchorOutcome(Anchored{"/Users/ann", true}));
    EXPECT_EQ(PR::ownershipAnchor("/Users/ann"), PR::AnchorOutcome(Anchored{"/Users/ann", false}));
    EXPECT_EQ(PR::ownershipAnchor("/Users"), PR::AnchorOutcome(PR::TooShallow{}));
    EXPECT_EQ(PR::ownershipAnchor("/var/folders/ab"), PR::AnchorOutcome(PR::TooShallow{}));
    // The /private prefix is dropped, and below /var/folders two further parts, ab and cd, make up
    // the user's folder.
    EXPECT_EQ(PR::ownershipAnchor("/private/var/folders/ab/cd/C/x"),
              PR::AnchorOutcome(Anchored{"/var/folders/ab/cd", true}));
    EXPECT_EQ(PR::ownershipAnchor("/Volumes/Disk/.Trashes/501"),
              PR::AnchorOutcome(Anchored{"/Volumes/Disk/.Trashes/501", false}));
    EXPECT_EQ(PR::ownershipAnchor("/Library/Caches/x"), PR::AnchorOutcome(PR::Unscoped{}));
    EXPECT_EQ(PR::ownershipAnchor("/UsersX/a/b"), PR::AnchorOutcome(PR::Unscoped{}));
}

TEST_F(PrivilegedRemovalTest, PerUserTemporaryFoldersNeedTheirOwner) {
    make("/var/folders/ab/cd/C/com.apple.metal/x");
    make("/var/folders/ab/cd/T/com.apple.metal/x");
    make("/var/folders/ab/cd/C/com.CrowdStrike.falcon/com.apple.metal/x");
    EXPECT_FALSE(PR::isAllowed("/var/folders/ab", Target::systemCache, me_));
    EXPECT_TRUE(PR::isAllowed("/var/folders/ab/cd", Target::systemCache, me_));
    EXPECT_FALSE(PR::isAllowed("/var/folders/ab/cd", Target::systemCache, stranger_));

    // The shader cache is accepted directly under C. The same name under T, one level deeper
    // inside another folder, or in other letter case is refused.
    EXPECT_TRUE(PR::isAllowed("/var/folders/ab/cd/C/com.apple.metal/x", Target::gpuShaderCaches, me_));
    EXPECT_FALSE(PR::isAllowed("/var/folders/ab/cd/T/com.apple.metal/x", Target::gpuShaderCaches, me_));
    EXPECT_FALSE(PR::isAllowed("/var/folders/ab/cd/C/com.CrowdStrike.falcon/com.apple.metal/x",
                               Target::gpuShaderCaches, me_));
    EXPECT_FALSE(PR::isAllowed("/var/folders/ab/cd/C/com.apple.Metal/x", Target::gpuShaderCaches, me_));
    EXPECT_EQ(PR::constantRoot("/var/folders/ab/cd/C/com.apple.metal/x", Target::gpuShaderCaches), "/var/folders");
}

TEST_F(PrivilegedRemovalTest, SystemLogsKeepTheLivePowerLogAndLinuxAuditTrails) {
    const std::string live(PR::kLivePowerLog);
    // The live log is recognised together with its -wal and -shm companions, through /private and
    // in other letter case, because missing one spelling would let the live log be deleted.
    for (const auto& path : {live, live + "-wal", live + "-shm", "/private" + live,
                             PrivilegedPath::lowercased(live), std::string("/var/db/powerlog/Library"),
                             std::string("/VAR/DB/POWERLOG/LIBRARY/PerfPowerTelemetry")}) {
        EXPECT_TRUE(PR::isLivePowerLog(path)) << path;
        EXPECT_FALSE(PR::isAllowed(path, Target::systemLogs, me_)) << path;
    }
    EXPECT_TRUE(PR::isAllowed("/var/db/powerlog/other.log", Target::systemLogs, me_));

    for (const char* kept : {"/var/log/journal", "/var/log/journal/abc/system.journal", "/var/log/audit",
                             "/var/log/audit/audit.log", "/var/log/btmp", "/var/log/wtmp", "/var/log/lastlog",
                             "/var/log/faillog", "/private/var/log/wtmp"}) {
        EXPECT_FALSE(PR::isAllowed(kept, Target::systemLogs, me_)) << kept;
    }
    // Names match whole parts: wtmp is kept and the rotated wtmp.1 may go, journal covers what
    // lies inside it but not journald-old.
    for (const char* allowed : {"/var/log/syslog.2.gz", "/var/log/wtmp.1", "/var/log/journald-old", "/var/log/apt"}) {
        EXPECT_TRUE(PR::isAllowed(allowed, Target::systemLogs, me_)) << allowed;
    }
    EXPECT_EQ(PR::constantRoot("/var/log/apt/history.log", Target::systemLogs), "/var/log");
}

TEST_F(PrivilegedRemovalTest, TrashItemsInTheHomeTrashOrAVolumeTrash) {
    make("/Users/ann/.Trash/old");
    make("/Volumes/Disk/.Trashes/501/old");
    EXPECT_TRUE(PR::isAllowed("/Users/ann/.Trash/old", Target::trashItem, me_));
    EXPECT_FALSE(PR::isAllowed("/Users/ann/.Trash", Target::trashItem, me_));
    // The 501 in the path need not equal the caller's uid; the owner of that folder decides, here
    // the uid that runs the test.
    EXPECT_TRUE(PR::isAllowed("/Volumes/Disk/.Trashes/501/old", Target::trashItem, me_));
    EXPECT_FALSE(PR::isAllowed("/Volumes/Disk/.Trashes/501/old", Target::trashItem, stranger_));
    EXPECT_FALSE(PR::isAllowed("/Volumes/Disk/.Trashes/501", Target::trashItem, me_));
    EXPECT_FALSE(PR::isAllowed("/Volumes/Disk/.Trashes/abc/old", Target::trashItem, me_));
    EXPECT_EQ(PR::volumeTrashRoot("/Volumes/Disk/.Trashes/501/old"), "/Volumes/Disk/.Trashes/501");
    // The folder name must be a number: 5a1 starts with a digit and still gives no root.
    EXPECT_EQ(PR::volumeTrashRoot("/Volumes/Disk/.Trashes/5a1/old"), std::nullopt);
    EXPECT_EQ(PR::constantRoot("/Volumes/Disk/.Trashes/501/old", Target::trashItem), "/Volumes");
    EXPECT_EQ(PR::constantRoot("/Users/ann/.Trash/old", Target::trashItem), "/Users");
}

TEST_F(PrivilegedRemovalTest, LinksOnTheWayAreRefusedButTheSystemsOwnLinksAreNot) {
    make("/Users/ann/Library/Caches/real/x");
    link("/Users/ann/Library/Caches/link", root_ / "Users/ann/Library/Caches/real");
    EXPECT_TRUE(PR::hasSymlinkedAncestor("/Users/ann/Library/Caches/link/x"));
    EXPECT_FALSE(PR::isAllowed("/Users/ann/Library/Caches/link/x", Target::supportFile, me_));
    EXPECT_FALSE(PR::isAllowed("/Users/ann/Library/Caches/link", Target::supportFile, me_));

    // "/var" may be a link to a real folder elsewhere; it is never judged.
    make("/real-var/log");
    link("/var", root_ / "real-var");
    EXPECT_FALSE(PR::hasSymlinkedAncestor("/var/log/x"));
    EXPECT_TRUE(PR::isAllowed("/var/log/x", Target::systemLogs, me_));
}

TEST_F(PrivilegedRemovalTest, BatchScreenKeepsOrderAndDropsRepeats) {
    make("/Library/Caches/a");
    // Both lists keep the order of first appearance. Six paths go in, the repeats of b and
    // /etc/passwd fall away, and two allowed and two refused remain.
    auto verdict = PR::screen({"/Library/Caches/b", "/etc/passwd", "/Library/Caches/a", "/Library/Caches/b",
                               "/etc/passwd", "relative"},
                              Target::systemCache, me_);
    EXPECT_EQ(verdict.allowed, (std::vector<std::string>{"/Library/Caches/b", "/Library/Caches/a"}));
    EXPECT_EQ(verdict.refused, (std::vector<std::string>{"/etc/passwd", "relative"}));
}

TEST_F(PrivilegedRemovalTest, ResolutionFindsGoneItemsAndPathsThatLeadElsewhere) {
    file("/Library/Caches/present");
    EXPECT_EQ(PR::resolutionCheck("/Library/Caches/present", Target::systemCache, me_), PR::Resolution::allowed);
    // Gone is kept apart from refused: the rules permit the path but nothing is there, even when
    // the missing part is further up, as in missing/deeper.
    EXPECT_EQ(PR::resolutionCheck("/Library/Caches/missing", Target::systemCache, me_), PR::Resolution::gone);
    EXPECT_EQ(PR::resolutionCheck("/Library/Caches/missing/deeper", Target::systemCache, me_),
              PR::Resolution::gone);
    // This root holds no /etc/passwd, yet the answer is not gone: the rules are asked before
    // existence.
    EXPECT_EQ(PR::resolutionCheck("/etc/passwd", Target::systemCache, me_), PR::Resolution::refused);
    EXPECT_FALSE(PR::isAllowedAfterResolution("/Library/Caches/missing", Target::systemCache, me_));
    // A component that is a file cannot be resolved through: not "gone".
    EXPECT_EQ(PR::resolutionCheck("/Library/Caches/present/x", Target::systemCache, me_), PR::Resolution::refused);
}

TEST_F(PrivilegedRemovalTest, MeasurementNeedsAnOwnedOrSystemPlace) {
    make("/Users/ann/Documents");
    make("/var/folders/ab/cd");
    make("/var/log");
    make("/Library/Caches/x");
    EXPECT_TRUE(PR::isMeasurementAllowed("/var/log", me_));
    EXPECT_TRUE(PR::isMeasurementAllowed("/Library/Caches/x", me_));
    // A home may be measured whole, although no target lets it be removed.
    EXPECT_TRUE(PR::isMeasurementAllowed("/Users/ann", me_));
    EXPECT_TRUE(PR::isMeasurementAllowed("/var/folders/ab/cd", me_));
    EXPECT_FALSE(PR::isMeasurementAllowed("/Users/ann", stranger_));
    // Whole scope roots and intermediate levels would total other users' data.
    EXPECT_FALSE(PR::isMeasurementAllowed("/Users", me_));
    EXPECT_FALSE(PR::isMeasurementAllowed("/var/folders/ab", me_));
    EXPECT_FALSE(PR::isMeasurementAllowed("/Library/Logs", me_));
    EXPECT_FALSE(PR::isMeasurementAllowed("/var/log/", me_));
}

// On Linux the caller's home comes from the password database: the test's
// own uid lives in /home/caller, the stranger in /home/other.
class PrivilegedRemovalHomeTest : public PrivilegedRemovalTest {
protected:
    PrivilegedRemovalHomeTest() {
        // The uid of root is given as 4343, so that a test run as uid 0 finds the caller line and
        // not root with home /. The slash at the end of /home/caller/ must not end up in the
        // anchors and roots derived from it.
        root_.write("etc/passwd", "root:x:4343:4343:root:/:/bin/sh\n"
                                  "caller:x:" + std::to_string(me_) + ":100::/home/caller/:/bin/sh\n"
                                  "other:x:" + std::to_string(stranger_) + ":100::/home/other:/bin/sh\n");
        make("/home/caller");
        make("/home/other");
    }
};

TEST_F(PrivilegedRemovalHomeTest, TheCallersHomeStandsInForUsersName) {
    make("/home/caller/Library/Caches/org.x");
    make("/home/caller/Applications/Tool.app");
    // Created by the same uid as the caller's folders, so ownership could not refuse them; the
    // refusals below come from the password entry, which names another home.
    make("/home/other/Library/Caches/org.x");
    make("/home/other/Applications/Tool.app");
    struct Case {
        std::string path;
        Target target;
        bool allowed;
    };
    // Under .local/share/Trash what lies below files may go, be it old or old/inner; files itself
    // and the info folder's descriptions may not.
    const Case cases[] = {
        {"/home/caller/Library/Caches/org.x", Target::supportFile, true},
        {"/home/caller/Library/Caches", Target::supportFile, false},
        {"/home/caller/Applications/Tool.app", Target::appBundle, true},
        {"/home/caller/.Trash/old", Target::trashItem, true},
        {"/home/caller/.local/share/Trash/files/old", Target::trashItem, true},
        {"/home/caller/.local/share/Trash/files/old/inner", Target::trashItem, true},
        {"/home/caller/.local/share/Trash/files", Target::trashItem, false},
        {"/home/caller/.local/share/Trash/info/old.trashinfo", Target::trashItem, false},
        {"/home/caller", Target::supportFile, false},
        // Another user's home is no per-user place of the caller, whoever owns it.
        {"/home/other/Library/Caches/org.x", Target::supportFile, false},
        {"/home/other/Applications/Tool.app", Target::appBundle, false},
        {"/home/other/.local/share/Trash/files/old", Target::trashItem, false},
        {"/home/other/.Trash/old", Target::trashItem, false},
    };
    for (const auto& [path, target, allowed] : cases) {
        EXPECT_EQ(PR::isAllowed(path, target, me_), allowed) << path;
    }
    // The home's owner is the anchor, as "/Users/<name>" is.
    EXPECT_EQ(PR::ownershipAnchor("/home/caller/Library/x", me_), PR::AnchorOutcome(PR::Anchored{"/home/caller", true}));
    // Without being the caller's home it is no per-user place, hence Unscoped and not an anchor
    // with a wrong owner.
    EXPECT_EQ(PR::ownershipAnchor("/home/other/Library/x", me_), PR::AnchorOutcome(PR::Unscoped{}));
    EXPECT_TRUE(PR::isMeasurementAllowed("/home/caller", me_));
    EXPECT_TRUE(PR::isMeasurementAllowed("/home/caller/Library", me_));
    EXPECT_FALSE(PR::isMeasurementAllowed("/home/other", me_));
    EXPECT_FALSE(PR::isMeasurementAllowed("/home", me_));

    // Handing a folder to another uid takes root, so other runs skip this part. It stands last
    // because the owner is not put back and the checks above need the old one.
    if (runningAsRootHere()) {
        ASSERT_EQ(::chown((root_ / "home/caller").c_str(), me_ + 1, 0), 0);
        EXPECT_FALSE(PR::isAllowed("/home/caller/Library/Caches/org.x", Target::supportFile, me_));
        EXPECT_FALSE(PR::isMeasurementAllowed("/home/caller", me_));
    }
}

// A start holds a root folder and, where a name below it varies by user or disk, the folder at
// that level: /Users with /Users/ann, /Volumes with /Volumes/Disk. In the caller's home the second
// path stays empty.
TEST_F(PrivilegedRemovalHomeTest, WalksStartAtTheDeepestAllowedPlace) {
    make("/home/caller/Library/Caches/org.x");
    make("/Users/ann/Library/Caches/org.x");
    make("/var/folders/ab/cd/C/x");
    make("/Volumes/Disk/.Trashes/" + std::to_string(me_) + "/old");
    make("/Library/Caches/x");
    make("/var/log/apt");
    using SR = SafeRemoval::Start;
    const std::string trash = "/Volumes/Disk/.Trashes/" + std::to_string(me_) + "/old";
    EXPECT_EQ(PR::removalStart("/home/caller/Library/Caches/org.x", Target::supportFile, me_),
              (SR{"/home/caller", ""}));
    EXPECT_EQ(PR::removalStart("/home/caller/.local/share/Trash/files/old", Target::trashItem, me_),
              (SR{"/home/caller", ""}));
    EXPECT_EQ(PR::removalStart("/Users/ann/Library/Caches/org.x", Target::supportFile, me_),
              (SR{"/Users", "/Users/ann"}));
    EXPECT_EQ(PR::removalStart("/var/folders/ab/cd/C/x", Target::systemCache, me_), (SR{"/var/folders", "/var/folders/ab/cd"}));
    // The per-user folder itself is removed from above it.
    EXPECT_EQ(PR::removalStart("/var/folders/ab/cd", Target::systemCache, me_), (SR{"/var/folders", ""}));
    EXPECT_EQ(PR::removalStart(trash, Target::trashItem, me_), (SR{"/Volumes", "/Volumes/Disk"}));
    EXPECT_EQ(PR::removalStart("/Library/Caches/x", Target::systemCache, me_), (SR{"/Library/Caches", ""}));
    EXPECT_EQ(PR::removalStart("/home/other/Library/Caches/org.x", Target::supportFile, me_), std::nullopt);
    EXPECT_EQ(PR::constantRoot("/home/caller/Applications/Tool.app", Target::appBundle, me_), "/home/caller");

    EXPECT_EQ(PR::measurementStart("/home/caller/Library", me_), (SR{"/home/caller", ""}));
    // Measuring looks inside the folder, so /Users/ann is itself the second path; when such a
    // folder is removed, as /var/folders/ab/cd above, that path is empty.
    EXPECT_EQ(PR::measurementStart("/Users/ann", me_), (SR{"/Users", "/Users/ann"}));
    EXPECT_EQ(PR::measurementStart("/var/log/apt", me_), (SR{"/var/log", ""}));
    EXPECT_EQ(PR::measurementStart("/home/other", me_), std::nullopt);
}

TEST_F(PrivilegedRemovalHomeTest, OnlyATopLevelLinuxTrashItemHasADescription) {
    // The description is found by moving from files to info and appending .trashinfo. None of
    // these items exists here, so the answer comes from the path and the caller's home.
    EXPECT_EQ(PR::trashInfoPath("/home/caller/.local/share/Trash/files/old", me_),
              "/home/caller/.local/share/Trash/info/old.trashinfo");
    // The item inner went to the Trash as part of old, and a description belongs to the item that
    // was moved.
    EXPECT_EQ(PR::trashInfoPath("/home/caller/.local/share/Trash/files/old/inner", me_), std::nullopt);
    EXPECT_EQ(PR::trashInfoPath("/home/caller/.Trash/old", me_), std::nullopt);
    EXPECT_EQ(PR::trashInfoPath("/home/other/.local/share/Trash/files/old", me_), std::nullopt);
}

// A disk's own Trash folders count only on a mounted disk.
TEST_F(PrivilegedRemovalHomeTest, ADisksTrashIsJudgedFromItsMountPoint) {
    // The real path in the temporary directory, which mounting needs; the rules are asked with
    // system paths such as /mnt/disk.
    std::string disk = make("/mnt/disk");
    make("/mnt/plain");
    VANTRY_IN_PRIVATE_MOUNTS([&] {
        test::SandboxChecks check;
        // Mounted before the folders are made, since a tmpfs put on top later would hide them.
        if (!test::mountTmpfs(disk)) return std::string("cannot mount a tmpfs");
        // Read again inside, because a user namespace may show a different uid than the me_ taken
        // outside.
        uid_t inside = ::geteuid();
        const std::string own = "/mnt/disk/.Trash-" + std::to_string(inside);
        const std::string shared = "/mnt/disk/.Trash/" + std::to_string(inside);
        make(own + "/files/old");
        make(shared + "/files/old");
        make("/mnt/disk/.Trash-4242/files/old");
        // Same layout and same owner as on the disk, so the missing mount point is what gets it
        // refused.
        make("/mnt/plain/.Trash-" + std::to_string(inside) + "/files/old");
        // Only root outside any user namespace can hand a folder to another uid.
        bool foreign = ::chown((root_ / "mnt/disk/.Trash-4242").c_str(), 4242, 4242) == 0;
        check(PR::isAllowed(own + "/files/old", Target::trashItem, inside), "a disk's .Trash-<uid> item");
        check(PR::isAllowed(shared + "/files/old", Target::trashItem, inside), "a disk's .Trash/<uid> item");
        check(!PR::isAllowed(own + "/files", Target::trashItem, inside), "the files folder itself");
        check(!PR::isAllowed(own + "/old", Target::trashItem, inside), "an item beside the files folder");
        check(!PR::isAllowed("/mnt/plain/.Trash-" + std::to_string(inside) + "/files/old", Target::trashItem, inside),
              "a Trash on a folder that is no disk");
        check(PR::diskTrashRoot(own + "/files/old") == own, "the disk Trash root");
        // The second path is the mount point, and the rule topIsMountPoint records that it has to
        // be one, which sets this start apart from those of the other places.
        check(PR::removalStart(own + "/files/old", Target::trashItem, inside) ==
                  SafeRemoval::Start{"/", "/mnt/disk", SafeRemoval::MountRule::topIsMountPoint},
              "the walk starts at the disk's mount point");
        check(PR::trashInfoPath(shared + "/files/old", inside) == shared + "/info/old.trashinfo",
              "the description beside a disk's Trash item");
        // If chown failed, the folder still belongs to the caller and the check would be
        // meaningless.
        if (foreign) {
            check(!PR::isAllowed("/mnt/disk/.Trash-4242/files/old", Target::trashItem, inside),
                  "another user's Trash on a disk");
        }
        return check.failures();
    });
}

TEST(PrivilegedRemovalRecordsTest, MeasurementCarriesAllFourKeys) {
    // The refused key is written even when false, so a reader can rely on finding it.
    nlohmann::json json = PR::Measurement{"/var/log", 4096, 1, false};
    EXPECT_EQ(json, nlohmann::json::parse(R"({"path":"/var/log","bytes":4096,"fileCount":1,"refused":false})"));
    EXPECT_EQ(json.get<PR::Measurement>(), (PR::Measurement{"/var/log", 4096, 1, false}));
    EXPECT_EQ(rawValue(Target::gpuShaderCaches), "gpuShaderCaches");
    EXPECT_EQ(enumFromRaw<Target>("trashItem"), Target::trashItem);
    EXPECT_EQ(enumFromRaw<Target>("TrashItem"), std::nullopt);
}

}  // namespace
}  // namespace privilegedRemovalTest
}  // namespace vantry
