// The scan sees a home as a Linux user keeps it: every user folder, where
// user-dirs.dirs puts it or where xdg-user-dirs makes it without one, and
// whatever else lies at the top of the home, each byte counted once and as
// du counts it; a disk mounted in the home is no part of it.
#include "DiskScannerSupport.h"

#include "disk/DiskHomeVerdict.h"
#include "files/FilesTestSupport.h"
#include "platform/CommandRunner.h"
#include "support/MountSandbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantry {
namespace homeAsKeptTest {
namespace {

using namespace diskscannertest;

std::int64_t categoryBytes(const DiskScanSnapshot& snapshot, DiskCategoryID id) {
    const auto totals = snapshot.ledger.totals(id);
    return totals ? totals->totalBytes : 0;
}

std::int64_t listedBytes(const DiskScanSnapshot& snapshot) {
    std::int64_t listed = 0;
    for (const auto& totals : snapshot.ledger.categories) listed += totals.totalBytes;
    return listed;
}

bool isPlace(const DiskHomeVerdict& verdict, DiskCategoryID id) {
    return std::any_of(verdict.places.begin(), verdict.places.end(), [id](const MeasuredPlace& p) { return p.id == id; });
}

// A home the desktop never set up: no user-dirs.dirs, so the films are in
// ~/Videos, as xdg-user-dirs would make it; a big file and a project at the
// top of the home; a hidden file nobody named.
TEST(HomeAsKept, WithoutUserDirsVideosAndTheTopOfTheHomeAreSeen) {
    test::DiskScanFixture fixture;
    auto& home = fixture.home;
    const std::string film = test::writeBytes(home / "Videos/holiday-raw.mkv", 4'000'000, 1);
    const std::string clip = test::writeBytes(home / "Videos/trip/clip.mp4", 1'000'000, 2);
    const std::string big = test::writeBytes(home / "big-top-level.bin", 2'000'000, 3);
    const std::string source = test::writeBytes(home / "Projects/app/main.c", 30'000, 4);
    const std::string picture = test::writeBytes(home / "Pictures/beach.jpg", 500'000, 5);
    const std::string hidden = test::writeBytes(home / ".hidden-notes", 1'000'000, 6);

    const DiskScanSnapshot snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume());
    EXPECT_EQ(categoryBytes(snapshot, C::movies), duTotal({film, clip}));
    EXPECT_EQ(categoryBytes(snapshot, C::other), duTotal({big, source}));
    EXPECT_EQ(categoryBytes(snapshot, C::photos), duTotal({picture}));
    EXPECT_EQ(listedBytes(snapshot), duTotal({film, clip, big, source, picture}));
    ASSERT_TRUE(findCandidate(snapshot, big));
    EXPECT_EQ(findCandidate(snapshot, big)->category, C::other);
    EXPECT_EQ(findCandidate(snapshot, home / "Projects")->bytes, duTotal({source}));
    EXPECT_FALSE(findCandidate(snapshot, hidden));

    // On the home: the films and the home's own entries are named places.
    const DiskHomeVerdict verdict =
        DiskHomeVerdict::make(snapshot.ledger, *snapshot.safe, *snapshot.needsYou, snapshot.lockedCategories);
    EXPECT_TRUE(isPlace(verdict, C::movies));
    EXPECT_TRUE(isPlace(verdict, C::other));
}

// user-dirs.dirs renames three folders and moves Pictures into ~/Media:
// each is scanned as its kind, the rest of ~/Media at the top of the home,
// and nothing twice.
TEST(HomeAsKept, RenamedAndMovedUserFoldersAreScannedAsTheirKind) {
    test::DiskScanFixture fixture;
    auto& home = fixture.home;
    home.mkdir(".config");
    std::ofstream(home / ".config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\n"
           "XDG_MUSIC_DIR=\"$HOME/Audio\"\n"
           "XDG_PICTURES_DIR=\"$HOME/Media/Fotos\"\n"
           "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n";
    const std::string song = test::writeBytes(home / "Audio/song.flac", 3'000'000, 1);
    const std::string beach = test::writeBytes(home / "Media/Fotos/beach.jpg", 800'000, 2);
    const std::string notes = test::writeBytes(home / "Media/notes.txt", 40'000, 3);
    const std::string film = test::writeBytes(home / "Filme/film.mkv", 2'500'000, 4);
    const std::string stray = test::writeBytes(home / "Videos/old.mkv", 600'000, 5);

    const DiskScanSnapshot snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume());
    EXPECT_EQ(categoryBytes(snapshot, C::music), duTotal({song}));
    EXPECT_EQ(categoryBytes(snapshot, C::photos), duTotal({beach}));
    EXPECT_EQ(categoryBytes(snapshot, C::movies), duTotal({film}));
    // ~/Videos is no user folder here: a folder at the top of the home.
    EXPECT_EQ(categoryBytes(snapshot, C::other), duTotal({notes, stray}));
    EXPECT_EQ(listedBytes(snapshot), duTotal({song, beach, notes, film, stray}));
    EXPECT_FALSE(findCandidate(snapshot, home / "Media")) << "a folder holding a user folder is taken apart";
    ASSERT_TRUE(findCandidate(snapshot, notes));
    EXPECT_EQ(findCandidate(snapshot, notes)->category, C::other);
}

// A disk mounted in Downloads or at the top of the home holds none of the
// home's bytes.
TEST(HomeAsKept, ADiskMountedInTheHomeIsNoPartOfIt) {
    test::DiskScanFixture fixture;
    auto& home = fixture.home;
    const std::string download = test::writeBytes(home / "Downloads/setup.tar", 2'000'000, 1);
    const std::string top = test::writeBytes(home / "notes.txt", 10'000, 2);
    home.mkdir("Downloads/usb");
    home.mkdir("stick");
    VANTRY_IN_PRIVATE_MOUNTS([&]() -> std::string {
        test::SandboxChecks check;
        for (const std::string point : {home / "Downloads/usb", home / "stick"}) {
            if (!test::mountTmpfs(point)) throw test::SandboxSkip{"a tmpfs cannot be mounted here"};
            test::writeBytes(point + "/big.bin", 3'000'000, 3);
        }
        const DiskScanSnapshot snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume());
        const std::int64_t downloads = categoryBytes(snapshot, C::downloads) + categoryBytes(snapshot, C::archives);
        check(downloads == duTotal({download}),
              "Downloads holds " + std::to_string(downloads) + " where du gives " + std::to_string(duTotal({download})));
        check(categoryBytes(snapshot, C::other) == duTotal({top}),
              "the top of the home holds " + std::to_string(categoryBytes(snapshot, C::other)));
        check(!findCandidate(snapshot, home / "stick"), "the mounted stick is an item of the home");
        return check.failures();
    });
}

}  // namespace
}  // namespace homeAsKeptTest
}  // namespace vantry
