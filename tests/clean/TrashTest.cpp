#include "CleanDetectorFixture.h"
#include "files/FilesTestSupport.h"
#include "support/MountSandbox.h"

#include "clean/TrashDetector.h"
#include "removal/TrashCan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace vantry {
namespace {

using enum CleanTarget;
using Paths = std::vector<std::string>;

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

class TrashTest : public test::CleanDetectorFixture {
protected:
    TrashDetector detector(std::vector<ExternalVolumeTrash> external = {}) {
        return TrashDetector(trash, [external](const std::string&) { return external; });
    }
};

TEST_F(TrashTest, TheHomeTrashesItemsEmptyOnesIncluded) {
    file(".Trash/report.pdf");
    temp.write("home/.Trash/empty.txt", "");
    file(".local/share/Trash/files/photos/a.jpg");
    file(".local/share/Trash/info/photos.trashinfo");
    auto findings = detect(detector());
    EXPECT_EQ(relativePaths(findings),
              (Paths{".Trash/empty.txt", ".Trash/report.pdf", ".local/share/Trash/files/photos"}));
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].bytes, 0);
    EXPECT_EQ(findings[2].displayName, "photos");
    EXPECT_EQ(findings[2].evidence, CleanEvidence::of(CleanEvidence::Case::userDiscarded));
}

TEST_F(TrashTest, OtherDisksOnlyWithFullDiskAccess) {
    file(".Trash/mine.txt");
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

TEST_F(TrashTest, OtherDisksAreLocalWritableAndNotTheHomes) {
    auto usb = temp.mkdir("media/ann/USB");
    auto shared = temp.mkdir("media/ann/Shared/.Trash");
    ::chmod(shared.c_str(), 01777);
    const std::string media = temp / "media/ann/";
    auto volume = [](std::string path, std::string type, std::optional<std::string> label = std::nullopt) {
        VolumeDescription described;
        described.mountPath = std::move(path);
        described.fileSystemType = std::move(type);
        described.label = std::move(label);
        return described;
    };
    std::vector<VolumeDescription> mounts{volume("/", "ext4"), volume(media + "USB", "vfat"),
                                          volume(media + "Shared", "ext4", "Shared Disk"), volume(media + "CD", "iso9660"),
                                          volume(media + "NAS", "nfs4"), volume(home, "ext4"), volume(media + "Home", "ext4")};
    mounts[3].isReadOnly = true;
    mounts[4].isLocal = false;
    mounts[6].holdsHome = true;
    auto trashes = TrashDetector::externalVolumeTrashes(home + "/", 1000, mounts);
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& trash : trashes) found.emplace_back(trash.volumeName, trash.path);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"USB", usb + "/.Trashes/1000"},
                         {"USB", usb + "/.Trash-1000/files"},
                         {"Shared Disk", media + "Shared/.Trashes/1000"},
                         {"Shared Disk", media + "Shared/.Trash/1000/files"},
                         {"Shared Disk", media + "Shared/.Trash-1000/files"},
                     }));
}

class TrashCanTest : public test::CleanDetectorFixture {};

TEST_F(TrashCanTest, EmptiesItemByItemAndTheirInfoFiles) {
    auto freed = file(".local/share/Trash/files/a.bin", 12'000);
    auto folderItem = file(".local/share/Trash/files/photos/b.jpg", 8'000);
    temp.write("home/.local/share/Trash/files/empty.txt", "");
    file(".local/share/Trash/info/a.bin.trashinfo", 100);
    file(".local/share/Trash/info/photos.trashinfo", 100);
    file(".local/share/Trash/info/empty.txt.trashinfo", 100);
    file(".local/share/Trash/info/unrelated.trashinfo", 100);
    const std::int64_t expected = test::allocated(freed) + test::allocated(folderItem);

    auto result = TrashCan::empty(home + "/.local/share/Trash", ScanScope{true});
    EXPECT_EQ(result.freedBytes, expected);
    EXPECT_TRUE(result.needsAdministrator.empty());
    EXPECT_TRUE(result.failed.empty());
    EXPECT_FALSE(result.couldNotRead);
    EXPECT_FALSE(exists(home + "/.local/share/Trash/files/a.bin"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/files/photos"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/info/a.bin.trashinfo"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/info/photos.trashinfo"));
    EXPECT_FALSE(exists(home + "/.local/share/Trash/info/empty.txt.trashinfo"));
    EXPECT_TRUE(exists(home + "/.local/share/Trash/info/unrelated.trashinfo")) << "only the emptied items' info goes";
    EXPECT_TRUE(exists(home + "/.local/share/Trash/files"));
}

TEST_F(TrashCanTest, AMacTrashAndAMissingOne) {
    file(".Trash/old.zip", 9'000);
    auto result = TrashCan::empty(home + "/.Trash", ScanScope{true});
    EXPECT_GT(result.freedBytes, 0);
    EXPECT_FALSE(exists(home + "/.Trash/old.zip"));
    EXPECT_EQ(TrashCan::empty(home + "/.Trash", ScanScope{true}), TrashCan::Result{});
    EXPECT_EQ(TrashCan::empty(home + "/nowhere", ScanScope{true}), TrashCan::Result{});
}

TEST_F(TrashCanTest, ItemsOnlyAnAdministratorCanRemoveAndAnUnreadableTrash) {
    test::ScopedFilePermissionsEnforced enforced;
    auto inner = file(".Trash/locked/inside.bin", 9'000);
    auto free = file(".Trash/free.bin", 9'000);
    const std::int64_t freeBytes = test::allocated(free);
    auto locked = home + "/.Trash/locked";
    ::chmod(locked.c_str(), 0555);
    auto result = TrashCan::empty(home + "/.Trash", ScanScope{true});
    ::chmod(locked.c_str(), 0755);
    ASSERT_EQ(result.needsAdministrator.size(), 1u);
    EXPECT_EQ(result.needsAdministrator[0].path, locked);
    EXPECT_EQ(result.needsAdministrator[0].bytes, test::allocated(inner));
    EXPECT_EQ(result.freedBytes, freeBytes) << "the blocked item is not counted";
    EXPECT_FALSE(exists(home + "/.Trash/free.bin"));

    auto trashFolder = home + "/.Trash";
    ::chmod(trashFolder.c_str(), 0);
    auto unreadable = TrashCan::empty(trashFolder, ScanScope{true});
    ::chmod(trashFolder.c_str(), 0755);
    EXPECT_EQ(unreadable, TrashCan::Result::unreadable());
}

}  // namespace
}  // namespace vantry
