#include "removal/StructurePaths.h"
#include "platform/Places.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace vantry {
namespace structurePathsTest {
namespace {

using test::TempFolder;

// A Linux machine of its own below a temporary root (its system root): the
// home <root>/home/ada with an XDG Downloads folder elsewhere, a USB disk, a
// second disk at <root>/mnt/data and a tmpfs <root>/tmp. Nothing below the
// real /home or /root is looked at, whoever this machine's users are.
class StructurePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.write("proc/self/mountinfo",
                    "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                    "30 22 8:17 / " + at("/media/ada/USB\\040Disk") + " rw - exfat /dev/sdb1 rw\n"
                    "31 22 8:18 / " + at("/mnt/data") + " rw - ext4 /dev/sdc1 rw\n"
                    "32 22 0:40 / " + at("/tmp") + " rw - tmpfs tmpfs rw\n");
        table.write("home/ada/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + at("/mnt/data/Downloads") + "\"\n");
    }

    // A path of the machine below the test's root.
    std::string at(std::string_view path) const { return table.path() + std::string(path); }

    Places places(const std::string& home = "/home/ada") const {
        Places::Sources sources;
        sources.home = at(home);
        sources.systemRoot = table.path();
        sources.mountTableRoot = table.path();
        sources.uid = ::getuid();
        return Places(sources);
    }

    TempFolder table;
};

TEST_F(StructurePathsTest, TheShapeOfTheDiskAndOfTheAccounts) {
    auto linux = places();
    struct Case {
        std::string path;
        bool expected;
    } cases[] = {
        {"/", true},
        {"/Applications", true},
        {"/Users", true},
        {"/Library", true},
        {"/tmp", true},
        {"/Volumes", true},
        {"/Users/someone", true},
        {"/Users/Shared", true},
        {"/Users/someone/Downloads", true},
        {"/Users/someone/.Trash", true},
        {"/Users/someone/Downloads/file.dmg", false},
        {"/Users/someone/downloads", false},
        {"/Volumes/Backup", true},
        {"/Volumes/Backup/Photos", true},
        {"/Volumes/Backup/Users/someone", true},
        {"/Volumes/Backup/Users/someone/Music", true},
        {"/Volumes/Backup/Photos/2020", false},
        {"/System/Volumes/Data/Users/someone", true},
        {"/System/Volumes/Data/Users/someone/Documents/a.txt", false},
        {"/Users/someone/Documents/", true},
        {"/Users/someone/./Documents", true},
        {"/Users/someone/x/../Documents", true},
        {"/Library/Caches/x/y", false},
        {"Documents", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSystemOrAccountStructure(c.path, "/", linux), c.expected) << c.path;
}

TEST_F(StructurePathsTest, TheLinuxHomesAndDisks) {
    auto linux = places();
    struct Case {
        std::string path;
        bool expected;
    } cases[] = {
        {"/home", true},
        {"/home/ada", true},
        {"/home/bob", true},
        {"/home/ada/Documents", true},
        {"/home/bob/Music", true},
        {"/home/ada/.Trash", true},
        {"/home/ada/Projects", false},
        {"/home/ada/.cache", false},
        {"/home/ada/Documents/report.pdf", false},
        {"~", true},
        {"~/Desktop", true},
        {"~/Desktop/todo.txt", false},
        {"/mnt/data/Downloads", true},  // the XDG Downloads folder, on another disk
        {"/root", true},
        {"/root/Documents", true},
        {"/root/.cache", false},
        {"/media/ada/USB Disk", true},
        {"/media/ada/USB Disk/Photos", true},
        {"/media/ada/USB Disk/Photos/2020", false},
        {"/media/ada/USB Disk/home/ada", true},
        {"/media/ada/USB Disk/home/ada/Music", true},
        {"/media/ada/USB Disk/home/ada/x", false},
        {"/mnt/data", true},
        {"/mnt/data/projects", true},
        {"/mnt/data/projects/old", false},
        // The temporary folders' entries are scratch, as those of /var/folders are.
        {"/tmp/build-1234", false},
        {"/tmp/build-1234/x", false},
    };
    for (const auto& c : cases) {
        const std::string path = c.path.starts_with('/') ? at(c.path) : c.path;
        EXPECT_EQ(isSystemOrAccountStructure(path, "/", linux), c.expected) << path;
    }

    // A home elsewhere: the folder that holds it stands for /Users.
    auto silverblue = places("/var/home/ada");
    EXPECT_TRUE(isSystemOrAccountStructure(at("/var/home"), "/", silverblue));
    EXPECT_TRUE(isSystemOrAccountStructure(at("/var/home/bob"), "/", silverblue));
    EXPECT_TRUE(isSystemOrAccountStructure(at("/var/home/ada/Pictures"), "/", silverblue));
    EXPECT_FALSE(isSystemOrAccountStructure(at("/var/home/ada/Pictures/a.png"), "/", silverblue));
    EXPECT_FALSE(isSystemOrAccountStructure(at("/var/cache"), "/", silverblue));
}

// A cache or state folder on a disk of its own (~/.cache on a tmpfs) is
// scratch like /tmp: what it holds is no structure, only the mount point is.
TEST_F(StructurePathsTest, ADiskMountedForCachesOrStateHoldsNoStructure) {
    table.write("scratch/proc/self/mountinfo",
                "22 1 259:2 / / rw - ext4 /dev/nvme0n1p2 rw\n"
                "40 22 0:50 / " + at("/home/cy/.cache") + " rw - tmpfs tmpfs rw\n"
                "41 22 0:51 / " + at("/home/cy/.local/state/journal") + " rw - tmpfs tmpfs rw\n"
                "42 22 0:52 / " + at("/home/cy/.var") + " rw - tmpfs tmpfs rw\n");
    Places::Sources sources;
    sources.home = at("/home/cy");
    sources.systemRoot = table.path();
    sources.mountTableRoot = table / "scratch";
    sources.uid = ::getuid();
    const Places cy(sources);
    struct Case {
        std::string path;
        bool expected;
    } cases[] = {
        {"/home/cy/.cache/google-chrome", false},
        {"/home/cy/.cache/mozilla", false},
        {"/home/cy/.cache/google-chrome/Default", false},
        {"/home/cy/.local/state/journal/app", false},
        {"/home/cy/.local/state/journal/app/x.log", false},
        {"/home/cy/.cache", true},  // the mount point itself
        {"/home/cy/.local/state/journal", true},
        {"/home/cy/.var/app", true},  // any other disk keeps its shape
    };
    for (const auto& c : cases) EXPECT_EQ(isSystemOrAccountStructure(at(c.path), "/", cy), c.expected) << c.path;
}

TEST_F(StructurePathsTest, OtherRootsAndTheSmallFunctions) {
    auto linux = places();
    EXPECT_TRUE(isSystemOrAccountStructure("/Users/someone", "/Users/someone", linux));
    EXPECT_TRUE(isSystemOrAccountStructure("/Users/someone/Documents", "/Users/someone", linux));
    EXPECT_TRUE(isSystemOrAccountStructure("/Users/someone/Projects", "/Users/someone", linux));  // at its top
    EXPECT_FALSE(isSystemOrAccountStructure("/Users/someone/Documents/x", "/Users/someone", linux));
    EXPECT_FALSE(isSystemOrAccountStructure("/Users/other", "/Users/someone", linux));
    // With another root the Linux shapes do not apply.
    EXPECT_FALSE(isSystemOrAccountStructure(at("/home/ada/Projects/x/y"), at("/home"), linux));

    EXPECT_EQ(componentsBelow("/Users/someone", "/Users/someone"), std::vector<std::string>{});
    EXPECT_EQ(componentsBelow("/Usersx", "/Users"), std::nullopt);
    EXPECT_EQ(componentsBelow("/Users/a//b/", "/Users/"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(componentsBelow("/System/Volumes/Data/Users/a", "/Users"), std::vector<std::string>{"a"});

    EXPECT_EQ(strippingFirmlink("/System/Volumes/Data/Users/someone"), "/Users/someone");
    EXPECT_EQ(strippingFirmlink("/System/Volumes/Data"), "/");
    EXPECT_EQ(strippingFirmlink("/System/Volumes/Preboot"), "/Volumes/Preboot");
    EXPECT_EQ(strippingFirmlink("/System/VolumesX"), "/System/VolumesX");
    EXPECT_EQ(strippingFirmlink("/System/Volumes/DataX"), "/Volumes/DataX");

    EXPECT_EQ(mountedVolumeTop("/Volumes/Backup/a/b"), "/Volumes/Backup");
    EXPECT_EQ(mountedVolumeTop("/Volumes"), std::nullopt);
    EXPECT_EQ(mountedVolumeTop("/Users/a"), std::nullopt);
}

// The depth of a path in clean absolute form, read on its text alone.
TEST_F(StructurePathsTest, TheDepthOfAPathInCleanAbsoluteForm) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"", std::nullopt},
        {"/", std::nullopt},
        {"a/b", std::nullopt},
        {"/private/var/log", std::nullopt},
        {"/privateer", std::nullopt},
        {"/System/Volumes/Data/Users", std::nullopt},
        {"/a//b", std::nullopt},
        {"/a/./b", std::nullopt},
        {"/a/../b", std::nullopt},
        {"/a/b/", std::nullopt},
        {"/Users", 1},
        {"/Users/ann/Desktop", 3},
        {"/Volumes/Backup/Photos/2024", 4},
        {"/.../x", 2},
        {"/..a/.b", 2},
    };
    for (const auto& [path, depth] : cases) EXPECT_EQ(structuralPathDepth(path), depth) << path;

    const auto has = [](const auto& names, std::string_view name) {
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    };
    EXPECT_EQ(std::size(homeStructureFolderNames), 11u);
    EXPECT_TRUE(has(homeStructureFolderNames, ".Trash"));
    EXPECT_FALSE(has(homeStructureFolderNames, "Trash"));
    EXPECT_FALSE(has(homeStructureFolderNames, "desktop"));
    EXPECT_EQ(std::size(accountContainerNames), 2u);
    EXPECT_TRUE(has(accountContainerNames, "Users"));
    EXPECT_TRUE(has(accountContainerNames, "Volumes"));
}

// The quick answer on the text of a deep path never differs from the full test.
TEST_F(StructurePathsTest, TheQuickAnswerAgreesWithTheFullTest) {
    auto linux = places();
    for (const char* path : {"/Library/Caches/x/y", "/Volumes/Backup/Users/someone/Music/x", "/a/b/c/d",
                             "/Volumes/a/b/c/d/e"}) {
        const std::string spelled = std::string("/.") + path;  // not standard, so it takes the full test
        EXPECT_EQ(isSystemOrAccountStructure(path, "/", linux), isSystemOrAccountStructure(spelled, "/", linux))
            << path;
    }
}

}  // namespace
}  // namespace structurePathsTest
}  // namespace vantry
