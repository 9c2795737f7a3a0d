#include "CleanDetectorFixture.h"
#include "files/FilesTestSupport.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "support/EntryExists.h"
#include "support/MountSandbox.h"

#include "clean/TrashDetector.h"
#include "removal/TrashCan.h"
#include "disk/TrashEmptyReport.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <unistd.h>

namespace vantry {
namespace trashTest {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;
using test::exists;

class TrashTest : public test::CleanDetectorFixture {
protected:
    TrashDetector detector(std::vector<ExternalVolumeTrash> external = {}) {
        return TrashDetector(trash, [external](const std::string&) { return external; });
    }
};

// The home's Trash is the freedesktop Trash; a ~/.Trash folder that does not
// lead there is an ordinary folder of the user's, whose files are no Trash items.
TEST_F(TrashTest, TheHomeTrashIsTheFreedesktopTrashEmptyItemsIncluded) {
    file(".Trash/report.pdf");
    temp.write("home/.local/share/Trash/files/empty.txt", "");
    file(".local/share/Trash/files/photos/a.jpg");
    file(".local/share/Trash/info/photos.trashinfo");
    auto findings = detect(detector());
    EXPECT_EQ(relativePaths(findings), (Paths{".local/share/Trash/files/empty.txt", ".local/share/Trash/files/photos"}));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].bytes, 0);
    EXPECT_EQ(findings[1].displayName, "photos");
    EXPECT_EQ(findings[1].evidence, CleanEvidence::of(CleanEvidence::Case::userDiscarded));
}

TEST_F(TrashTest, OtherDisksOnlyWithFullDiskAccess) {
    file(".local/share/Trash/files/mine.txt");
    auto usb = temp.mkdir("usb/.Trash-1000/files");
    temp.write("usb/.Trash-1000/files/song.mp3", std::string(5000, 'm'));
    std::vector<ExternalVolumeTrash> external{{"USB", usb}, {"USB", temp / "usb/.Trashes/1000"}};
    auto findings = detect(detector(external));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[1].displayName, "song.mp3 (on USB)");

    context.hasFullDiskAccess = false;
    auto homeOnly = detector(external);
    EXPECT_EQ(detect(homeOnly).size(), 1u);
    EXPECT_FALSE(homeOnly.coversFully(context));
}

TEST_F(TrashTest, AnOtherDisksTrashThatCannotBeListedFailsTheDetection) {
    test::ScopedFilePermissionsEnforced enforced;
    auto locked = temp.mkdir("usb/.Trash-1000/files");
    ::chmod(locked.c_str(), 0);
    auto result = detector({{"USB", locked}}).detect(context, {});
    ::chmod(locked.c_str(), 0755);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, CleanDetectorError::Kind::listingFailed);
}

// A Trash folder reached through a link is listed through the spelling that
// holds none: a path through the link is one the funnel will not follow.
TEST_F(TrashTest, AFolderReachedThroughALinkIsListedOnceWithoutIt) {
    struct Case {
        const char* what;
        std::string target;                          // what ~/.Trash points at
        std::vector<ExternalVolumeTrash> external;   // other disks' Trash folders
        Paths expected;
    };
    const std::string usb = temp / "usb/.Trash-1000/files";
    const std::vector<Case> cases{
        {"the freedesktop Trash's files/", home + "/.local/share/Trash/files", {}, {".local/share/Trash/files/a.txt"}},
        {"another disk's Trash", usb, {{"USB", usb}}, {".local/share/Trash/files/a.txt", usb + "/song.mp3"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        file(".local/share/Trash/files/a.txt");
        temp.write("usb/.Trash-1000/files/song.mp3", std::string(5000, 'm'));
        const std::string link = home + "/.Trash";
        ASSERT_EQ(::symlink(each.target.c_str(), link.c_str()), 0);
        EXPECT_EQ(relativePaths(detect(detector(each.external))), each.expected);
        ::unlink(link.c_str());
    }
}

// One disk mounted at two places shows one Trash folder twice, with no link
// to tell them apart: it is listed once, at its first place.
TEST_F(TrashTest, ADiskMountedAtTwoPlacesIsListedOnce) {
    const std::string first = temp.mkdir("media/USB");
    const std::string second = temp.mkdir("mnt/usb");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        if (!test::mountTmpfs(first)) return "could not mount";
        temp.write("media/USB/.Trash-1000/files/song.mp3", std::string(5000, 'm'));
        if (!test::bindMount(first, second)) return "could not mount it again";
        auto result = detector({{"USB", first + "/.Trash-1000/files"}, {"usb", second + "/.Trash-1000/files"}})
                          .detect(context, {});
        if (!result) return "the detection failed: " + result.error().userMessage();
        std::string listed;
        for (const auto& finding : *result) listed += finding.path + "\n";
        return listed == first + "/.Trash-1000/files/song.mp3\n" ? "" : "listed:\n" + listed;
    });
}

VolumeDescription volumeAt(std::string path, std::string type, std::optional<std::string> label = std::nullopt) {
    VolumeDescription described;
    described.mountPath = std::move(path);
    described.fileSystemType = std::move(type);
    described.label = std::move(label);
    return described;
}

TEST_F(TrashTest, OtherDisksAreLocalWritableAndNotTheHomes) {
    const std::string uid = std::to_string(::getuid());
    temp.mkdir("media/ann/USB/.Trash-" + uid + "/files");
    temp.mkdir("media/ann/USB/.Trashes/" + uid);
    temp.mkdir("media/ann/Shared/.Trashes/" + uid);
    auto shared = temp.mkdir("media/ann/Shared/.Trash");
    ::chmod(shared.c_str(), 01777);
    temp.mkdir("media/ann/Shared/.Trash/" + uid + "/files");
    temp.mkdir("media/ann/Shared/.Trash-" + uid + "/files");
    for (const char* disk : {"CD", "NAS", "Home"}) temp.mkdir(std::string("media/ann/") + disk + "/.Trash-" + uid + "/files");
    const std::string media = temp / "media/ann/";
    std::vector<VolumeDescription> mounts{volumeAt("/", "ext4"), volumeAt(media + "USB", "vfat"),
                                          volumeAt(media + "Shared", "ext4", "Shared Disk"), volumeAt(media + "CD", "iso9660"),
                                          volumeAt(media + "NAS", "nfs4"), volumeAt(home, "ext4"), volumeAt(media + "Home", "ext4")};
    mounts[3].isReadOnly = true;
    mounts[4].isLocal = false;
    mounts[6].holdsHome = true;
    auto trashes = TrashDetector::externalVolumeTrashes(home + "/", ::getuid(), mounts);
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& trash : trashes) found.emplace_back(trash.volumeName, trash.path);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"USB", media + "USB/.Trashes/" + uid},
                         {"USB", media + "USB/.Trash-" + uid + "/files"},
                         {"Shared Disk", media + "Shared/.Trashes/" + uid},
                         {"Shared Disk", media + "Shared/.Trash/" + uid + "/files"},
                         {"Shared Disk", media + "Shared/.Trash-" + uid + "/files"},
                     }));
}

// The freedesktop rules: a disk's per-user Trash is used only when it is a
// real folder the user owns and nobody else may write to; what lies loose in
// the shared .Trash, or in another user's folder there, is nobody's Trash
// item. Both the detector and the emptying take their folders from here.
TEST_F(TrashTest, AnotherUsersOrAnOpenTrashFolderOnADiskIsLeftAlone) {
    if (::getuid() != 0) GTEST_SKIP() << "making a folder another user's needs root";
    const std::string uid = std::to_string(::getuid());
    const std::string disk = temp.mkdir("media/ann/Theirs");
    const std::string shared = temp.mkdir("media/ann/Theirs/.Trash");
    ::chmod(shared.c_str(), 01777);
    temp.write("media/ann/Theirs/.Trash/loose.txt", "someone else's");
    ASSERT_EQ(::chown((shared + "/loose.txt").c_str(), 4242, 4242), 0);
    const std::string perUser = temp.mkdir("media/ann/Theirs/.Trash/" + uid + "/files");
    temp.write("media/ann/Theirs/.Trash/" + uid + "/files/report.pdf", "theirs");
    ASSERT_EQ(::chown((shared + "/" + uid).c_str(), 4242, 4242), 0);  // another user made "our" folder
    const std::string open = temp.mkdir("media/ann/Theirs/.Trash-" + uid + "/files");
    ::chmod((disk + "/.Trash-" + uid).c_str(), 0777);
    temp.mkdir("media/ann/Theirs/.Trashes/" + uid);
    ASSERT_EQ(::chown((disk + "/.Trashes/" + uid).c_str(), 4242, 4242), 0);
    const std::string linked = temp.mkdir("media/ann/Linked");
    temp.symlink("media/ann/Linked/.Trash-" + uid, perUser);

    Log::clearRecent();
    auto trashes = TrashDetector::externalVolumeTrashes(
        home, ::getuid(), {volumeAt(disk, "ext4", "Theirs"), volumeAt(linked, "ext4", "Linked")});
    // Only the Trash behind a link is named, so whatever empties it says why
    // it left it alone; nothing through the link is Trash.
    ASSERT_EQ(trashes.size(), 1u) << trashes.front().path;
    EXPECT_EQ(trashes.front().path, linked + "/.Trash-" + uid + "/files");
    std::size_t said = 0;
    for (const auto& line : Log::recent()) said += line.message.find("left alone") != std::string::npos ? 1 : 0;
    EXPECT_EQ(said, 4u);
    EXPECT_TRUE(relativePaths(detect(detector(trashes))).empty());
    const auto emptied = TrashCan::empty(trashes.front().path, ScanScope{true});
    EXPECT_EQ(emptied.linked, std::vector<std::string>{linked + "/.Trash-" + uid});
    EXPECT_TRUE(emptied.went.empty());
    EXPECT_TRUE(exists(perUser + "/report.pdf"));

    // Made the user's own, and closed to others, they count.
    ASSERT_EQ(::chown((shared + "/" + uid).c_str(), ::getuid(), ::getgid()), 0);
    ::chmod((disk + "/.Trash-" + uid).c_str(), 0700);
    trashes = TrashDetector::externalVolumeTrashes(home, ::getuid(), {volumeAt(disk, "ext4", "Theirs")});
    Paths paths;
    for (const auto& trash : trashes) paths.push_back(trash.path);
    EXPECT_EQ(paths, (Paths{disk + "/.Trash/" + uid + "/files", open}));
    auto findings = detect(detector(trashes));
    EXPECT_EQ(relativePaths(findings), (Paths{perUser + "/report.pdf"}));
}

class TrashCanTest : public test::CleanDetectorFixture {
protected:
    // The guard of this test's own home, not the process's, whose places an
    // earlier test's folders (gone, their inodes taken again) may still name.
    DisposalFunnel::Context ownHome() {
        if (!places_) {
            Places::Sources sources;
            sources.home = home;
            sources.systemRoot = temp / "root";
            sources.uid = ::getuid();
            places_.emplace(sources);
        }
        return DisposalFunnel::Context::forPlaces(*places_);
    }

private:
    std::optional<Places> places_;
};

TEST_F(TrashCanTest, EmptiesItemByItemAndTheirInfoFiles) {
    auto freed = file(".local/share/Trash/files/a.bin", 12'000);
    auto folderItem = file(".local/share/Trash/files/photos/b.jpg", 8'000);
    temp.write("home/.local/share/Trash/files/empty.txt", "");
    file(".local/share/Trash/info/a.bin.trashinfo", 100);
    file(".local/share/Trash/info/photos.trashinfo", 100);
    file(".local/share/Trash/info/empty.txt.trashinfo", 100);
    file(".local/share/Trash/info/unrelated.trashinfo", 100);
    // What leaves the disk: each item, a folder with its own blocks and what is in it.
    const std::int64_t expected = test::allocated(freed) + test::allocated(home + "/.local/share/Trash/files/photos") +
                                  test::allocated(folderItem);

    Places::Sources sources;
    sources.home = home;
    sources.systemRoot = temp / "root";
    sources.uid = ::getuid();
    const Places places(sources);
    auto result = TrashCan::empty(home + "/.local/share/Trash", ScanScope{true}, DisposalFunnel::Context::forPlaces(places));
    EXPECT_EQ(result.freedBytes, expected);
    EXPECT_TRUE(result.needsAdministrator.empty());
    EXPECT_TRUE(result.failed.empty());
    EXPECT_FALSE(result.couldNotRead);
    EXPECT_FALSE(exists(home + "/.local/share/Trash/files/a.bin"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/files/photos"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/info/a.bin.trashinfo"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/info/photos.trashinfo"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/info/empty.txt.trashinfo"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/info/unrelated.trashinfo")) << "an info file without its item";
    EXPECT_TRUE(exists(home + "/.local/share/Trash/files"));
}

// Empty Trash leaves info/ empty of what no item stays for: info files whose
// item is gone, and info files that are links, which are unlinked and never
// followed, so what they lead to stays. An item that stays keeps its info;
// names that are no info file are nobody's to remove.
TEST_F(TrashCanTest, InfoFilesLeftWithoutTheirItemsAndLinkedInfoFilesGo) {
    test::ScopedFilePermissionsEnforced enforced;
    const std::string trash = home + "/.local/share/Trash";
    file(".local/share/Trash/files/a.bin", 1'000);
    file(".local/share/Trash/files/locked/inside.bin", 1'000);
    file(".local/share/Trash/info/locked.trashinfo", 100);
    file(".local/share/Trash/info/gone.txt.trashinfo", 100);
    auto kept = file("Documents/keep.trashinfo", 100);
    auto target = file("Documents/target.txt", 100);
    temp.symlink("home/.local/share/Trash/info/a.bin.trashinfo", kept);
    temp.symlink("home/.local/share/Trash/info/dangling.trashinfo", home + "/Documents/nothing");
    temp.symlink("home/.local/share/Trash/info/elsewhere.trashinfo", home + "/Documents");
    temp.mkdir("home/.local/share/Trash/info/folder.trashinfo");
    file(".local/share/Trash/info/notes.txt", 10);
    const std::string locked = trash + "/files/locked";
    ::chmod(locked.c_str(), 0555);

    Places::Sources sources;
    sources.home = home;
    sources.systemRoot = temp / "root";
    sources.uid = ::getuid();
    const Places places(sources);
    auto result = TrashCan::empty(trash, ScanScope{true}, DisposalFunnel::Context::forPlaces(places));
    ::chmod(locked.c_str(), 0755);

    EXPECT_FALSE(exists(trash + "/files/a.bin"));
    for (const char* gone : {"a.bin", "gone.txt", "dangling"}) {
        EXPECT_FALSE(exists(trash + "/info/" + gone + ".trashinfo")) << gone;
    }
    EXPECT_TRUE(exists(kept)) << "a linked info file is unlinked, never followed";
    // A link is judged where it leads as well: one that leads to a folder no
    // removal takes stays.
    EXPECT_TRUE(exists(trash + "/info/elsewhere.trashinfo"));
    EXPECT_TRUE(exists(target));
    EXPECT_TRUE(exists(home + "/Documents"));
    ASSERT_EQ(result.needsAdministrator.size(), 1u);
    EXPECT_TRUE(exists(locked + "/inside.bin"));
    EXPECT_TRUE(exists(trash + "/info/locked.trashinfo")) << "an item that stays keeps its info";
    EXPECT_TRUE(exists(trash + "/info/folder.trashinfo"));
    EXPECT_TRUE(exists(trash + "/info/notes.txt"));
}

TEST_F(TrashCanTest, AMacTrashAndAMissingOne) {
    file(".Trash/old.zip", 9'000);
    auto result = TrashCan::empty(home + "/.Trash", ScanScope{true}, ownHome());
    EXPECT_GT(result.freedBytes, 0);
    EXPECT_FALSE(exists(home + "/.Trash/old.zip"));
    EXPECT_EQ(TrashCan::empty(home + "/.Trash", ScanScope{true}, ownHome()), TrashCan::Result{});
    EXPECT_EQ(TrashCan::empty(home + "/nowhere", ScanScope{true}, ownHome()), TrashCan::Result{});
}

TEST_F(TrashCanTest, ItemsOnlyAnAdministratorCanRemoveAndAnUnreadableTrash) {
    test::ScopedFilePermissionsEnforced enforced;
    auto inner = file(".Trash/locked/inside.bin", 9'000);
    auto free = file(".Trash/free.bin", 9'000);
    const std::int64_t freeBytes = test::allocated(free);
    auto locked = home + "/.Trash/locked";
    ::chmod(locked.c_str(), 0555);
    auto result = TrashCan::empty(home + "/.Trash", ScanScope{true}, ownHome());
    ::chmod(locked.c_str(), 0755);
    ASSERT_EQ(result.needsAdministrator.size(), 1u);
    EXPECT_EQ(result.needsAdministrator[0].path, locked);
    EXPECT_EQ(result.needsAdministrator[0].bytes, test::allocated(inner));
    EXPECT_EQ(result.freedBytes, freeBytes) << "the blocked item is not counted";
    EXPECT_FALSE(exists(home + "/.Trash/free.bin"));

    auto trashFolder = home + "/.Trash";
    ::chmod(trashFolder.c_str(), 0);
    auto unreadable = TrashCan::empty(trashFolder, ScanScope{true}, ownHome());
    ::chmod(trashFolder.c_str(), 0755);
    EXPECT_TRUE(unreadable.couldNotRead);
    EXPECT_EQ(unreadable.readFailure, (ReadFailure{trashFolder, EACCES, std::nullopt}));
    EXPECT_EQ(unreadable.freedBytes, 0);
}

// What a file manager run with sudo leaves: the Trash's files/ owned by
// another account. The toast names that owner and the chown that mends it.
TEST_F(TrashCanTest, ATrashOwnedByAnotherAccountNamesItsOwnerAndTheFix) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving the Trash to another account needs root";
    file(".local/share/Trash/files/a.bin", 9'000);
    file(".local/share/Trash/info/a.bin.trashinfo", 100);
    const std::string files = home + "/.local/share/Trash/files";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(::chown(files.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(files.c_str(), 0700), 0);
    TrashCan::Result result;
    {
        test::ScopedFilePermissionsEnforced enforced;
        result = TrashCan::empty(home + "/.local/share/Trash", ScanScope{true});
    }
    ::chown(files.c_str(), 0, 0);
    ASSERT_TRUE(result.readFailure.has_value());
    EXPECT_EQ(*result.readFailure, (ReadFailure{files, EACCES, std::string("nobody")}));
    const std::string toast = TrashEmptyReport::of(result, {}).text;
    EXPECT_NE(toast.find("belongs to nobody"), std::string::npos) << toast;
    EXPECT_NE(toast.find("`sudo chown -R root "), std::string::npos) << toast;
    EXPECT_EQ(toast.find("Full Disk Access"), std::string::npos) << toast;
    EXPECT_TRUE(exists(files + "/a.bin")) << "nothing is removed from a Trash that could not be listed";
}

}  // namespace
}  // namespace trashTest
}  // namespace vantry
