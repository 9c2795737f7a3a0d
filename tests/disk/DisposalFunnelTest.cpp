#include "removal/DisposalFunnel.h"
#include "removal/DepartureSums.h"
#include "platform/Trash.h"
#include "ui/ValueFormatting.h"
#include "files/FilesTestSupport.h"
#include "platform/Log.h"
#include "support/EntryExists.h"
#include "support/GenTrees.h"
#include "support/MountSandbox.h"
#include "support/SandboxMachine.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace vantry {
namespace disposalFunnelTest {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using Funnel = DisposalFunnel;
using test::exists;

Funnel::Request request(std::string path, CleanDisposal lane = CleanDisposal::permanent) {
    Funnel::Request made;
    made.path = std::move(path);
    made.lane = lane;
    return made;
}

Funnel::Outcome refusedWith(Funnel::Refusal refusal) { return Funnel::Refused{refusal}; }

// A machine of its own with a home that holds caches and documents.
class DisposalFunnelTest : public ::testing::Test, protected test::SandboxMachine {
protected:
    void SetUp() override {
        folder.mkdir("homes/ada/Library/Caches");
        folder.mkdir("homes/ada/Documents");
    }

    Funnel::Disposal dispose(const Funnel::Request& made) {
        Places places(sources(folder / "table"));
        return Funnel::dispose(made, Funnel::Context::forPlaces(places));
    }

    std::string cache(const std::string& relative, std::string_view contents = "cache") {
        return folder.write("homes/ada/Library/Caches/" + relative, contents);
    }
};

TEST_F(DisposalFunnelTest, TheConstantRootsAreTheHelpersRootsAndTheirLinuxCounterparts) {
    Places places(sources(folder / "table"));
    auto roots = Funnel::constantRoots(places);
    for (const char* literal :
         {"/Applications", "/Applications/Utilities", "/Library/Application Support", "/Library/Caches",
          "/Library/Preferences", "/Library/LaunchAgents", "/Library/LaunchDaemons", "/Library/PrivilegedHelperTools",
          "/Library/Logs", "/private/var/db/receipts", "/System/Library/Caches", "/var/folders", "/var/log",
          "/var/db/diagnostics", "/var/db/DiagnosticPipeline", "/var/db/powerlog",
          "/Library/Apple/usr/share/rosetta/rosetta_update_bundle", "/Users", "/Volumes", "/opt", "/usr/local"}) {
        EXPECT_NE(std::find(roots.begin(), roots.end(), root + literal), roots.end()) << literal;
    }
    for (const std::string& linux : {folder / "homes", root + "/var/cache", root + "/tmp", root + "/var/tmp",
                                     root + "/etc/xdg/autostart", root + "/etc/systemd/system"}) {
        EXPECT_NE(std::find(roots.begin(), roots.end(), linux), roots.end()) << linux;
    }
    EXPECT_EQ(roots.size(), 21u + 6u);  // /var/log is both a helper root and the logs' counterpart

    EXPECT_EQ(Funnel::rootsContaining("/Applications/Utilities/Tool.app", {"/Applications", "/Applications/Utilities"}),
              (std::vector<std::string>{"/Applications", "/Applications/Utilities"}));
    EXPECT_TRUE(Funnel::rootsContaining("/Applications", {"/Applications"}).empty());
    EXPECT_TRUE(Funnel::rootsContaining("/Applicationsx/a", {"/Applications"}).empty());
    EXPECT_TRUE(Funnel::rootsContaining("/Applications/", {"/Applications"}).empty());
}

TEST_F(DisposalFunnelTest, ChecksComeInOrderAndRefuseBeforeTouchingAnything) {
    std::string file = cache("app/old.log");
    Log::clearRecent();
    auto reportOnly = dispose(request(home + "/nowhere", CleanDisposal::reportOnly));
    EXPECT_EQ(reportOnly, (Funnel::Disposal{refusedWith(Funnel::Refusal::laneNeverDeletes), 0, Funnel::ByteBasis::unknown}));
    EXPECT_EQ(dispose(request(file, CleanDisposal::reportOnly)).outcome, refusedWith(Funnel::Refusal::laneNeverDeletes));
    EXPECT_TRUE(exists(file));
    auto lines = Log::recent();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].category, "cleaning");
    EXPECT_EQ(lines[0].message, "refused <private>: lane reportOnly never deletes");

    auto gone = dispose(request(home + "/Library/Caches/app/never-was.log"));
    EXPECT_EQ(gone, (Funnel::Disposal{Funnel::AlreadyGone{}, 0, Funnel::ByteBasis::unknown}));

    struct Case {
        std::string path;
        Funnel::Refusal refusal;
    } cases[] = {
        {home, Funnel::Refusal::protectedStructure},
        {home + "/Documents", Funnel::Refusal::protectedStructure},
        {folder / "homes/bob", Funnel::Refusal::protectedStructure},
        {root + "/Users/someone", Funnel::Refusal::protectedStructure},
        {root + "/etc/hosts", Funnel::Refusal::protectedStructure},  // path policy: critical
        {"/etc/hostname", Funnel::Refusal::protectedStructure},
        // No name on a disk holds a NUL; a newline is a name like any other.
        {home + std::string("/Library/Caches/app/old\0.log", 28), Funnel::Refusal::noConstantRoot},
        {"Library/Caches/app/old.log", Funnel::Refusal::noConstantRoot},
    };
    folder.write("root/etc/hosts", "127.0.0.1 localhost\n");
    for (const auto& c : cases) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            EXPECT_EQ(dispose(request(c.path, lane)).outcome, refusedWith(c.refusal)) << c.path;
        }
    }
    EXPECT_TRUE(exists(home + "/Documents"));
    EXPECT_TRUE(exists(root + "/etc/hosts"));
}

// The last line: whatever detector or page chose a path, what the deletion
// guard always protects never goes, in either lane, while what lies in a
// Trash or a cache still does.
TEST_F(DisposalFunnelTest, WhatIsAlwaysProtectedNeverGoesWhateverChoseIt) {
    const std::string uid = std::to_string(::getuid());
    const std::string disk = folder.mkdir("disk");
    folder.write("disks/proc/self/mountinfo",
                 "22 1 259:2 / / rw - ext4 /dev/vda rw\n30 22 8:17 / " + disk + " rw - ext4 /dev/sdb1 rw\n");
    folder.mkdir("disk/.Trash/" + uid + "/files");
    ASSERT_EQ(::chmod((disk + "/.Trash").c_str(), 01777), 0);
    const std::vector<std::string> kept{
        folder.write("homes/ada/.ssh/id_ed25519", "key"),
        home + "/.ssh",
        folder.write("homes/ada/.gnupg/pubring.kbx", "ring"),
        folder.write("homes/ada/.local/share/keyrings/login.keyring", "secrets"),
        folder.write("homes/ada/Library/Keychains/login.keychain-db", "secrets"),
        folder.mkdir("homes/ada/.local/share/Trash/files"),
        folder.mkdir("homes/ada/.local/share/Trash/info"),
        home + "/.local/share/Trash",
        folder.mkdir("homes/ada/.config"),
        home + "/.local/share",
        home + "/.local",
        disk + "/.Trash",
        disk + "/.Trash/" + uid,
        disk + "/.Trash/" + uid + "/files",
        folder.mkdir("disk/.Trash-" + uid + "/files"),
        disk + "/.Trash-" + uid,
    };
    const std::vector<std::string> gone{
        folder.write("homes/ada/.local/share/Trash/files/old.txt", "old"),
        folder.write("disk/.Trash/" + uid + "/files/song.mp3", "song"),
        folder.write("disk/.Trash-" + uid + "/files/film.mkv", "film"),
        cache("app/old.log"),
        folder.write("homes/ada/.sshx/a", "a lookalike"),
    };
    const std::string report = folder.write("homes/ada/Documents/report.pdf", "mine to remove");
    Places places(sources(folder / "disks"));
    const auto context = Funnel::Context::forPlaces(places);
    for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
        for (const auto& path : kept) {
            EXPECT_EQ(Funnel::dispose(request(path, lane), context).outcome, refusedWith(Funnel::Refusal::protectedStructure))
                << path;
            EXPECT_TRUE(exists(path)) << path;
            EXPECT_EQ(Funnel::refusalFor(path, context), Funnel::Refusal::protectedStructure) << path;
        }
    }
    for (const auto& path : gone) {
        EXPECT_EQ(Funnel::refusalFor(path, context), std::nullopt) << path;
        EXPECT_TRUE(Funnel::dispose(request(path), context).removed()) << path;
        EXPECT_FALSE(exists(path)) << path;
    }
    // A document goes only as the user's own choice on the Disk page, of
    // the very file that page read.
    EXPECT_EQ(Funnel::dispose(request(report), context).outcome, refusedWith(Funnel::Refusal::protectedStructure));
    EXPECT_TRUE(exists(report));
    auto chosen = request(report);
    chosen.provenance = Funnel::Provenance::chosenOnDiskPage;
    EXPECT_EQ(Funnel::dispose(chosen, context).outcome, refusedWith(Funnel::Refusal::protectedStructure));
    EXPECT_TRUE(exists(report));
    chosen.expectedIdentity = FileIdentity::read(report);
    EXPECT_TRUE(Funnel::dispose(chosen, context).removed());
    EXPECT_FALSE(exists(report));
    Log::clearRecent();
    Funnel::dispose(request(home + "/.ssh/id_ed25519/"), context);
    auto lines = Log::recent();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().message, "refused <private>: it lies inside .ssh, which no removal takes");
}

// ~/.cache on a tmpfs of its own: the caches in it go like any others.
TEST_F(DisposalFunnelTest, ACacheOrStateFolderOnADiskOfItsOwnHoldsWhatMayGo) {
    const std::string caches = folder.mkdir("homes/ada/.cache");
    const std::string state = folder.mkdir("homes/ada/.local/state");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (!test::mountTmpfs(caches) || !test::mountTmpfs(state)) return "could not mount";
        fs::create_directories(caches + "/google-chrome/Default/Cache");
        std::ofstream(caches + "/google-chrome/Default/Cache/data_0") << "cache";
        fs::create_directories(state + "/app");
        std::ofstream(state + "/app/events.log") << "log";
        Places places(sources(""));
        auto context = Funnel::Context::forPlaces(places);
        test::SandboxChecks check;
        for (const std::string& item : {caches + "/google-chrome", state + "/app"}) {
            check(!Funnel::refusalFor(item, context), item + " is refused");
            check(Funnel::dispose(request(item), context).removed(), item + " was not removed");
            check(!exists(item), item + " is still there");
        }
        check(Funnel::refusalFor(caches, context) == Funnel::Refusal::protectedStructure, "the cache folder may go");
        return check.failures();
    });
}

// A home under a linked folder (/home a link to /var/home): the path as $HOME
// spells it is the same place, in both lanes; a link on the way is logged
// as what it is.
TEST_F(DisposalFunnelTest, AHomeUnderALinkedFolderIsReachedThroughEitherSpelling) {
    const std::string real = folder.mkdir("var/homes/ada");
    folder.mkdir("var/homes/ada/Library/Caches");
    Places places(linkedHomeSources(folder / "table"));
    ASSERT_EQ(places.home(), real);
    const auto context = Funnel::Context::forPlaces(places);
    for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
        folder.write("var/homes/ada/Library/Caches/app/old.log", "old");
        const std::string spelled = folder / "linked/ada/Library/Caches/app/old.log";
        EXPECT_TRUE(Funnel::dispose(request(spelled, lane), context).removed()) << rawValue(lane);
        EXPECT_FALSE(exists(real + "/Library/Caches/app/old.log"));
    }
    EXPECT_TRUE(exists(real + "/.local/share/Trash/files/old.log"));

    // A folder on the way that is a link is followed at the door: what it
    // leads to is judged, and outside every constant root it stays.
    std::string victim = folder.write("elsewhere/precious.txt", "keep");
    folder.symlink("var/homes/ada/Library/Caches/linked", folder / "elsewhere");
    EXPECT_EQ(Funnel::dispose(request(real + "/Library/Caches/linked/precious.txt"), context).outcome,
              refusedWith(Funnel::Refusal::noConstantRoot));
    EXPECT_EQ(Funnel::refusalFor(real + "/Library/Caches/linked/precious.txt", context), Funnel::Refusal::noConstantRoot);
    EXPECT_TRUE(exists(victim));
}

// Only an item lying in a Trash the place table answers takes its
// .trashinfo along; a folder the user named Trash is no Trash.
TEST_F(DisposalFunnelTest, OnlyAnItemOfARealTrashTakesItsInfoFile) {
    const std::string uid = std::to_string(::getuid());
    const std::string disk = folder.mkdir("disk");
    folder.write("disks/proc/self/mountinfo",
                 "22 1 259:2 / / rw - ext4 /dev/vda rw\n30 22 8:17 / " + disk + " rw - ext4 /dev/sdb1 rw\n");
    struct Case {
        std::string trash;  // below the test folder
        bool infoGoes;
    } cases[] = {
        {"homes/ada/.local/share/Trash", true},
        {"disk/.Trash-" + uid, true},
        {"homes/ada/Projects/Trash", false},
        {"homes/ada/Projects/.Trash-" + uid, false},
    };
    Places places(sources(folder / "disks"));
    const auto context = Funnel::Context::forPlaces(places);
    for (const auto& c : cases) {
        const std::string item = folder.write(c.trash + "/files/report", "report");
        const std::string info = folder.write(c.trash + "/info/report.trashinfo", "[Trash Info]\nPath=/report\n");
        EXPECT_TRUE(Funnel::dispose(request(item), context).removed()) << c.trash;
        EXPECT_EQ(exists(info), !c.infoGoes) << c.trash;
    }
}

TEST_F(DisposalFunnelTest, TheIdentityProvesTheObjectNotThePath) {
    std::string file = cache("app/data.bin", "first");
    auto found = FileIdentity::read(file);
    ASSERT_TRUE(found);

    // Deleted and made again under the same name: another inode.
    fs::remove(file);
    cache("app/data.bin", "second");
    auto made = request(file);
    made.expectedIdentity = found;
    EXPECT_EQ(dispose(made).outcome, refusedWith(Funnel::Refusal::identityChanged));
    EXPECT_TRUE(exists(file));

    // Rewritten in place: the same inode, another modification date.
    auto second = FileIdentity::read(file);
    test::setTimes(file, Date(std::chrono::seconds(1'600'000'000)), Date(std::chrono::seconds(1'600'000'000)));
    made.expectedIdentity = second;
    EXPECT_EQ(dispose(made).outcome, refusedWith(Funnel::Refusal::identityChanged));
    EXPECT_TRUE(exists(file));

    // A folder whose contents changed is still the folder that was reviewed.
    std::string folderPath = home + "/Library/Caches/app";
    auto reviewed = FileIdentity::read(folderPath);
    cache("app/new-entry", "x");
    auto whole = request(folderPath);
    whole.expectedIdentity = reviewed;
    whole.estimatedBytes = 123;
    const auto occupied = test::diskUsage(folderPath);
    ASSERT_TRUE(occupied.has_value());
    EXPECT_EQ(dispose(whole), (Funnel::Disposal{Funnel::Removed{*occupied}, *occupied, Funnel::ByteBasis::measured}));
    EXPECT_FALSE(exists(folderPath));

    // Without an identity no check is made.
    std::string other = cache("other/a.txt", "a");
    fs::remove(other);
    cache("other/a.txt", "b");
    EXPECT_TRUE(dispose(request(other)).removed());
}

// What an item is credited is what leaves the disk with it, read at the
// act: a file's blocks when it is its data's last name, a folder's own and
// those of everything in it that has no name outside it, each object once;
// the caller's estimate only for a folder that cannot be read.
TEST_F(DisposalFunnelTest, AnItemIsCreditedWhatLeavesTheDiskWithIt) {
    std::string file = cache("sized/blob", std::string(20'000, 'x'));
    const std::int64_t occupied = test::allocated(file);
    auto withEstimate = request(file);
    withEstimate.estimatedBytes = 5;
    EXPECT_EQ(dispose(withEstimate), (Funnel::Disposal{Funnel::Removed{occupied}, occupied, Funnel::ByteBasis::measured}));

    // A folder with a file of two names inside it, and one whose other name lies outside.
    const std::string both = cache("folder/both", std::string(30'000, 'b'));
    ASSERT_EQ(::link(both.c_str(), (home + "/Library/Caches/folder/both again").c_str()), 0);
    const std::string shared = cache("folder/shared", std::string(40'000, 's'));
    const std::string outside = home + "/Library/Caches/shared elsewhere";
    ASSERT_EQ(::link(shared.c_str(), outside.c_str()), 0);
    const std::string folderPath = home + "/Library/Caches/folder";
    const std::int64_t leaves = test::allocated(folderPath) + test::allocated(both);
    Funnel::Removed stays{leaves};
    stays.dataStaysElsewhere = true;
    auto wholeFolder = request(folderPath);
    wholeFolder.estimatedBytes = 7;
    EXPECT_EQ(dispose(wholeFolder), (Funnel::Disposal{stays, leaves, Funnel::ByteBasis::measured}));
    // The other name now holds the data alone, and frees it.
    Funnel::Removed last{test::allocated(outside)};
    EXPECT_EQ(dispose(request(outside)), (Funnel::Disposal{last, last.bytes, Funnel::ByteBasis::measured}));

    // A name whose data keeps another name frees nothing and says so.
    const std::string first = cache("pair/first", std::string(10'000, 'p'));
    const std::string second = home + "/Library/Caches/pair/second";
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    Funnel::Removed none{0};
    none.dataStaysElsewhere = true;
    EXPECT_EQ(dispose(request(first)), (Funnel::Disposal{none, 0, Funnel::ByteBasis::measured}));

    cache("unsized/a", "a");
    const std::string unsized = home + "/Library/Caches/unsized";
    const auto unsizedBytes = test::diskUsage(unsized);
    ASSERT_TRUE(unsizedBytes.has_value());
    EXPECT_EQ(dispose(request(unsized)),
              (Funnel::Disposal{Funnel::Removed{*unsizedBytes}, *unsizedBytes, Funnel::ByteBasis::measured}));
    Places places(sources(folder / "table"));
    const auto missing = request(home + "/missing");
    const auto measured = Funnel::measure(missing, Funnel::target(missing.path, Funnel::Context::forPlaces(places)));
    EXPECT_EQ(measured.bytes, 0);
    EXPECT_EQ(measured.basis, Funnel::ByteBasis::unknown);
}

// Another spelling of an item names the same item: it is descended as the
// door's standard spelling, in both lanes.
TEST_F(DisposalFunnelTest, EverySpellingIsDescendedAsItsStandardSpelling) {
    for (const std::string& spelled :
         {home + "/Library//Caches/spelled/a.txt", home + "/Library/./Caches/spelled/a.txt",
          home + "/Library/Caches/spelled/x/../a.txt", home + "/Library/Caches/spelled/"}) {
        for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
            SCOPED_TRACE(spelled + " " + std::string(rawValue(lane)));
            const std::string item = cache("spelled/a.txt");
            folder.mkdir("homes/ada/Library/Caches/spelled/x");
            EXPECT_TRUE(dispose(request(spelled, lane)).removed());
            EXPECT_FALSE(exists(item));
        }
    }
    Places places(sources(folder / "table"));
    const auto context = Funnel::Context::forPlaces(places);
    EXPECT_EQ(Funnel::canonicalSpelling(home + "/a//b/./c/", context), home + "/a/b/c");
    EXPECT_EQ(Funnel::canonicalSpelling(std::string("/a\0b", 4), context), std::nullopt);
    EXPECT_EQ(Funnel::canonicalSpelling("~/a", context), std::nullopt);
    EXPECT_EQ(Funnel::canonicalSpelling("relative/a", context), std::nullopt);
}

TEST_F(DisposalFunnelTest, TheDescentStartsAtTheLongestRootAndNeverRemovesARoot) {
    // A root itself is never removed, even an empty one.
    folder.mkdir("root/Library/Caches");
    EXPECT_EQ(dispose(request(root + "/Library/Caches")).outcome, refusedWith(Funnel::Refusal::noConstantRoot));
    EXPECT_TRUE(exists(root + "/Library/Caches"));

    // Utilities is a root of its own: a link there is where the descent
    // starts, not a component it passes.
    folder.write("elsewhere/Tool.app/Contents/Info.plist", "x");
    folder.mkdir("root/Applications");
    folder.symlink("root/Applications/Utilities", folder / "elsewhere");
    EXPECT_TRUE(dispose(request(root + "/Applications/Utilities/Tool.app")).removed());
    EXPECT_FALSE(exists(folder / "elsewhere/Tool.app"));

    // A home's file descends from the folder that holds the homes, a system
    // one from its root.
    std::string user = folder.write("root/Users/someone/Library/Caches/x.cache");
    EXPECT_TRUE(dispose(request(user)).removed());
    std::string tmp = folder.write("root/var/tmp/build-1/obj.o");
    EXPECT_TRUE(dispose(request(root + "/var/tmp/build-1")).removed());
    EXPECT_FALSE(exists(tmp));
    std::string outside = folder.write("loose/file.txt");
    EXPECT_EQ(dispose(request(outside)).outcome, refusedWith(Funnel::Refusal::noConstantRoot));
    EXPECT_TRUE(exists(outside));
}

// An ancestor swapped for a link between the door and the act: neither lane
// follows it. Swapped before the door, the link is what the path names: the
// place it leads to is judged, and no constant root holds it.
TEST_F(DisposalFunnelTest, ASwappedAncestorIsARefusalNeverARemovalElsewhere) {
    std::string victim = folder.write("victim/Caches/app/precious.txt", "keep");
    Places places(sources(folder / "table"));
    const auto context = Funnel::Context::forPlaces(places);
    for (auto lane : {CleanDisposal::permanent, CleanDisposal::trash}) {
        const std::string item = cache("app/precious.txt", "the cache");
        auto made = request(home + "/Library/Caches/app/precious.txt", lane);
        const RemovalTarget target = Funnel::target(made.path, context);
        fs::rename(home + "/Library/Caches", home + "/Library/Caches.real");
        folder.symlink("homes/ada/Library/Caches", folder / "victim/Caches");
        EXPECT_EQ(Funnel::dispose(made, target, context).outcome, refusedWith(Funnel::Refusal::escapedItsRoot));
        // Made after the swap, the target is the victim's place.
        made.expectedIdentity = FileIdentity::read(made.path);
        EXPECT_EQ(Funnel::dispose(made, context).outcome, refusedWith(Funnel::Refusal::noConstantRoot));
        fs::remove(home + "/Library/Caches");
        fs::rename(home + "/Library/Caches.real", home + "/Library/Caches");
    }
    EXPECT_TRUE(exists(victim));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/files/precious.txt"));
}

// The item itself replaced by a link: the identity refuses it, and without
// one only the link goes.
TEST_F(DisposalFunnelTest, AnItemReplacedByALinkNeverTakesItsTarget) {
    std::string victim = folder.write("victim/precious.txt", "keep");
    std::string item = cache("app/old.log", "old");
    auto found = FileIdentity::read(item);
    fs::remove(item);
    fs::create_symlink(victim, item);
    auto made = request(item);
    made.expectedIdentity = found;
    EXPECT_EQ(dispose(made).outcome, refusedWith(Funnel::Refusal::identityChanged));
    EXPECT_TRUE(exists(item));
    EXPECT_TRUE(dispose(request(item)).removed());
    EXPECT_FALSE(exists(item));
    EXPECT_TRUE(exists(victim));
}

TEST_F(DisposalFunnelTest, WhatTheSystemRefusesIsAFailureWithItsErrno) {
    std::string file = cache("locked/keep.txt");
    ASSERT_EQ(::chmod((home + "/Library/Caches/locked").c_str(), 0555), 0);
    Funnel::Disposal result;
    {
        test::ScopedFilePermissionsEnforced enforced;
        Log::clearRecent();
        result = dispose(request(file));
    }
    ::chmod((home + "/Library/Caches/locked").c_str(), 0755);
    ASSERT_TRUE(result.failure());
    EXPECT_TRUE(result.failure()->error.isNoWritePermission());
    EXPECT_EQ(result.failure()->error.code, EACCES);
    EXPECT_EQ(result.bytes, 0);
    EXPECT_EQ(result.basis, Funnel::ByteBasis::unknown);
    EXPECT_TRUE(exists(file));
    auto lines = Log::recent();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().message, "could not remove <private>: errno 13 — Permission denied");
}

TEST_F(DisposalFunnelTest, TheTrashLaneMovesToTheHomeTrash) {
    std::string file = cache("app/old.log", std::string(9000, 'x'));
    const std::int64_t occupied = test::allocated(file);
    auto moved = dispose(request(file, CleanDisposal::trash));
    const Funnel::TrashEntry entry{home + "/.local/share/Trash/files/old.log",
                                   home + "/.local/share/Trash/info/old.log.trashinfo"};
    EXPECT_EQ(moved, (Funnel::Disposal{Funnel::Removed{occupied, Funnel::Departure::inTrash, entry}, occupied,
                                       Funnel::ByteBasis::measured}));
    EXPECT_FALSE(exists(file));
    EXPECT_TRUE(exists(home + "/.local/share/Trash/files/old.log"));
    EXPECT_TRUE(exists(home + "/.local/share/Trash/info/old.log.trashinfo"));

    std::string again = cache("app/old.log", "again");
    EXPECT_TRUE(dispose(request(again, CleanDisposal::trash)).removed());
    EXPECT_TRUE(exists(home + "/.local/share/Trash/files/old.2.log"));
    EXPECT_EQ(dispose(request(again, CleanDisposal::trash)).outcome, Funnel::Outcome(Funnel::AlreadyGone{}));
}

// What a removal answers is what the disk shows afterwards, and what the
// app says of it is worded from that answer alone.
TEST_F(DisposalFunnelTest, WhatARemovalStatesIsWhatTheDiskShowsAfterwards) {
    struct Case {
        const char* what;
        std::string path;
        CleanDisposal lane;
        std::string stated;  // the one sentence, from the answer
        bool inTrash;
    };
    const std::string file = cache("said/file.bin", std::string(12'000, 'x'));
    const std::string trashed = cache("said/zip.bin", std::string(12'000, 'y'));
    cache("said/folder/a", "a");
    const std::string size = formatByteCount(test::allocated(file));
    const std::vector<Case> cases{
        {"deleted for good", file, CleanDisposal::permanent, "Deleted " + size + " for good", false},
        {"a file to the Trash", trashed, CleanDisposal::trash, "Moved " + size + " to the Trash", true},
        {"a folder to the Trash", home + "/Library/Caches/said/folder", CleanDisposal::trash,
         "Moved " + formatByteCount(0) + " to the Trash", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto disposal = dispose(request(c.path, c.lane));
        ASSERT_TRUE(disposal.removed());
        DepartureSums sums;
        sums.add(disposal);
        EXPECT_EQ(DepartureWording::sentence(sums), c.stated);
        // The read-back behind the sentence.
        EXPECT_FALSE(exists(c.path));
        EXPECT_EQ(disposal.inTrash(), c.inTrash);
        EXPECT_EQ(disposal.goneForGood(), !c.inTrash);
        const auto& removed = std::get<Funnel::Removed>(disposal.outcome);
        ASSERT_EQ(removed.trashEntry.has_value(), c.inTrash);
        if (c.inTrash) {
            EXPECT_TRUE(exists(removed.trashEntry->item));
            EXPECT_TRUE(exists(removed.trashEntry->info));
            EXPECT_EQ(Trash::infoFileOf(removed.trashEntry->item), removed.trashEntry->info);
        }
        // Only what left the disk counts as freed.
        EXPECT_EQ(sums.goneBytes, c.inTrash ? 0 : disposal.bytes);
    }
}

// Mounts appear and vanish between a scan and a removal.
TEST_F(DisposalFunnelTest, AMountNeverLeadsToRemovingAnythingElse) {
    std::string mine = cache("vol/data/local.txt", "mine");
    folder.mkdir("homes/ada/Library/Caches/vol/data/mnt");
    std::string victim = folder.write("victim/sub/report.pdf", "theirs");
    cache("bind/sub/report.pdf", "judged");
    auto judged = FileIdentity::read(home + "/Library/Caches/bind/sub/report.pdf");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        Places places(sources(""));
        auto context = Funnel::Context::forPlaces(places);
        // A disk mounted inside a folder being removed is left alone.
        if (!test::mountTmpfs(home + "/Library/Caches/vol/data/mnt")) return "could not mount";
        std::ofstream(home + "/Library/Caches/vol/data/mnt/theirs.txt") << "theirs";
        auto folderResult = Funnel::dispose(request(home + "/Library/Caches/vol/data"), context);
        if (!folderResult.failure() || folderResult.failure()->error.code != EXDEV) return "the folder was not refused";
        if (exists(mine)) return "the folder's own file stayed";
        if (!exists(home + "/Library/Caches/vol/data/mnt/theirs.txt")) return "the mounted disk was emptied";

        // Another folder mounted over the one judged: the identity refuses it.
        if (!test::bindMount(folder / "victim", home + "/Library/Caches/bind")) return "could not bind-mount";
        auto made = request(home + "/Library/Caches/bind/sub/report.pdf");
        made.expectedIdentity = judged;
        auto result = Funnel::dispose(made, context);
        if (result.outcome != refusedWith(Funnel::Refusal::identityChanged)) return "the bound file was not refused";
        if (!exists(victim)) return "the victim is gone";

        // Mounted after the table was read, without an identity to prove: the
        // descent does not cross into it.
        Places stale(sources(folder / "table"));
        auto unproven = Funnel::dispose(request(home + "/Library/Caches/bind/sub/report.pdf"),
                                        Funnel::Context::forPlaces(stale));
        if (!unproven.failure() || unproven.failure()->error.code != EXDEV) return "the descent crossed the mount";
        if (!exists(victim)) return "the victim is gone";
        return "";
    });
}

TEST_F(DisposalFunnelTest, AReadOnlyDiskIsAFailureOfItsOwn) {
    const std::string disk = folder.mkdir("homes/ada/usb");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (!test::mountTmpfs(disk)) return "could not mount";
        fs::create_directories(disk + "/photos");
        std::ofstream(disk + "/photos/a.jpg") << "jpg";
        if (::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return "could not remount";
        Places places(sources(""));
        auto result = Funnel::dispose(request(disk + "/photos/a.jpg"), Funnel::Context::forPlaces(places));
        if (!result.failure()) return "not a failure";
        if (result.failure()->error.kind != FileWriteError::Kind::readOnlyVolume) return result.failure()->error.userMessage();
        return "";
    });
}

}  // namespace
}  // namespace disposalFunnelTest
}  // namespace vantry
