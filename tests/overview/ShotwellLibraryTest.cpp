// The Photos figure of a Linux desktop: the library Shotwell's database names,
// measured as find and du see the files on disk, each file once.
#include "files/FilesTestSupport.h"
#include "monitoring/BenchFolder.h"
#include "monitoring/ShotwellLibrary.h"
#include "platform/CommandRunner.h"
#include "support/TestEnvironment.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace vantry {
namespace shotwellLibraryTest {
namespace {

constexpr auto kBudget = std::chrono::seconds(20);

// A photo.db of Shotwell's shape (only the columns read here), made by
// python3's own sqlite3: rows as "Table=path"; `developed` false makes a
// database from before developed copies were kept.
void writeDatabase(const ShotwellLibrary& library, const std::vector<std::string>& rows, bool developed = true) {
    std::filesystem::create_directories(library.dataFolder + "/data");
    static constexpr const char* kScript =
        "import sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "c.execute('CREATE TABLE PhotoTable (id INTEGER PRIMARY KEY, filename TEXT UNIQUE NOT NULL, filesize INTEGER)')\n"
        "c.execute('CREATE TABLE VideoTable (id INTEGER PRIMARY KEY, filename TEXT UNIQUE NOT NULL, filesize INTEGER)')\n"
        "if sys.argv[2] == 'developed':\n"
        "    c.execute('CREATE TABLE BackingPhotoTable (id INTEGER PRIMARY KEY, filepath TEXT UNIQUE NOT NULL)')\n"
        "for row in sys.argv[3:]:\n"
        "    table, path = row.split('=', 1)\n"
        "    column = 'filepath' if table == 'BackingPhotoTable' else 'filename'\n"
        "    c.execute('INSERT INTO %s (%s) VALUES (?)' % (table, column), (path,))\n"
        "c.commit()\n";
    std::vector<std::string> arguments{"-c", kScript, library.database(), developed ? "developed" : "plain"};
    arguments.insert(arguments.end(), rows.begin(), rows.end());
    const ShellResult made = runCommand("/usr/bin/python3", arguments, 60.0);
    ASSERT_EQ(made.exit, 0) << made.err;
}

// What find lists under the roots, each (device, inode) once: blocks of 512 bytes.
std::int64_t findTotal(const std::vector<std::string>& roots) {
    std::vector<std::string> arguments = roots;
    arguments.insert(arguments.end(), {"-type", "f", "-printf", "%D %i %b\n"});
    const ShellResult listed = runCommand("/usr/bin/find", arguments, 60.0);
    EXPECT_EQ(listed.exit, 0) << listed.err;
    std::set<std::pair<std::string, std::string>> seen;
    std::int64_t total = 0;
    std::istringstream lines(listed.out);
    std::string device, inode;
    std::int64_t blocks = 0;
    while (lines >> device >> inode >> blocks) {
        if (seen.emplace(device, inode).second) total += blocks * 512;
    }
    return total;
}

TEST(ShotwellLibraryTest, ItsPlacesAreTheBasesTheFlatpakAndTheOldFolder) {
    EXPECT_EQ(ShotwellLibrary::places("/home/ada", "/home/ada/.local/share", "/home/ada/.cache"),
              (std::vector<ShotwellLibrary>{
                  {"/home/ada/.local/share/shotwell", "/home/ada/.cache/shotwell"},
                  {"/home/ada/.var/app/org.gnome.Shotwell/data/shotwell", "/home/ada/.var/app/org.gnome.Shotwell/cache/shotwell"},
                  {"/home/ada/.shotwell", ""}}));
    EXPECT_EQ(ShotwellLibrary({"/d/shotwell", ""}).database(), "/d/shotwell/data/photo.db");
}

// A library as Shotwell leaves one: photos imported from two folders, a
// video, a raw photo and its developed copy, a photo listed under two names
// (a hard link), one deleted since, and a file beside them it never
// imported; its thumbnails in the cache. Then the flatpak's library of the
// same Pictures beside it, from before developed copies were kept.
TEST(ShotwellLibraryTest, ThePhotosFigureIsWhatTheDatabaseNamesEachFileOnceWithTheLibrarysOwnData) {
    test::TempFolder home;
    const auto places = ShotwellLibrary::places(home.path(), home / ".local/share", home / ".cache");
    const ShotwellLibrary& native = places[0];
    const ShotwellLibrary& flatpak = places[1];
    const std::string day = home / "Pictures/2024/05/01";
    const std::string a = test::writeBytes(day + "/a.jpg", 60'000, 1);
    const std::string b = test::writeBytes(day + "/b.jpg", 30'000, 2);
    const std::string bAgain = home / "Pictures/Copies/b.jpg";
    std::filesystem::create_directories(home / "Pictures/Copies");
    ASSERT_EQ(::link(b.c_str(), bAgain.c_str()), 0);
    const std::string video = test::writeBytes(home / "Videos/c.mp4", 90'000, 3);
    const std::string raw = test::writeBytes(day + "/d.CR2", 120'000, 4);
    const std::string developed = test::writeBytes(day + "/d_modified.jpg", 40'000, 5);
    test::writeBytes(day + "/notes.txt", 50'000, 6);  // never imported
    test::writeBytes(native.cacheFolder + "/thumbs/thumbs128/thumb000001.jpg", 5'000, 7);
    writeDatabase(native, {"PhotoTable=" + a, "PhotoTable=" + b, "PhotoTable=" + bAgain, "PhotoTable=" + raw,
                           "PhotoTable=" + (day + "/gone.jpg"), "VideoTable=" + video, "BackingPhotoTable=" + developed,
                           "BackingPhotoTable=" + a});
    const std::vector<std::string> pictures{home / "Pictures"};

    const std::int64_t nativeTotal =
        findTotal({a, b, bAgain, video, raw, developed, native.dataFolder, native.cacheFolder});
    ASSERT_GT(nativeTotal, 345'000);
    EXPECT_EQ(BenchFolder::measurePhotos(pictures, places, true, kBudget), nativeTotal);

    const std::string e = test::writeBytes(home / "Pictures/2024/06/e.png", 70'000, 8);
    test::writeBytes(flatpak.cacheFolder + "/thumbs/thumbs360/thumb000002.jpg", 9'000, 9);
    writeDatabase(flatpak, {"PhotoTable=" + a, "PhotoTable=" + e}, false);
    EXPECT_EQ(BenchFolder::measurePhotos(pictures, places, true, kBudget),
              findTotal({a, b, bAgain, video, raw, developed, e, native.dataFolder, native.cacheFolder,
                         flatpak.dataFolder, flatpak.cacheFolder}));
    EXPECT_EQ(BenchFolder::measurePhotos(pictures, places, true, std::chrono::seconds(0)), std::nullopt);
}

// A database that cannot be read leaves no figure: one missing a library
// would pass for the whole. No library at all is no figure either.
TEST(ShotwellLibraryTest, AnUnreadableDatabaseOrNoneLeavesNoFigure) {
    test::TempFolder home;
    const auto places = ShotwellLibrary::places(home.path(), home / ".local/share", home / ".cache");
    EXPECT_EQ(BenchFolder::measurePhotos({home / "Pictures"}, places, true, kBudget), std::nullopt);
    home.write(".local/share/shotwell/data/photo.db", "these bytes are no database");
    EXPECT_TRUE(places[0].exists());
    EXPECT_FALSE(places[0].items());
    EXPECT_EQ(BenchFolder::measurePhotos({home / "Pictures"}, places, true, kBudget), std::nullopt);

    // An empty library is a figure: its own data.
    std::filesystem::remove(places[0].database());
    writeDatabase(places[0], {});
    EXPECT_EQ(BenchFolder::measurePhotos({home / "Pictures"}, places, true, kBudget),
              findTotal({places[0].dataFolder}));
}

}  // namespace
}  // namespace shotwellLibraryTest
}  // namespace vantry
