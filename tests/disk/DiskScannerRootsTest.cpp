#include "DiskScannerSupport.h"

#include "DiskScanFixture.h"

#include "disk/DiskScanner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {
namespace diskScannerRootsTest {
namespace {

using namespace diskscannertest;

TEST(DiskScannerRootsTest, TheStartupTableWalksThePlacesAndTheirLinuxCounterparts) {
    test::DiskScanFixture fixture;
    auto& home = fixture.home;
    home.mkdir("Desktop");
    home.mkdir("Pictures/Screenshots");
    home.mkdir("Videos/Screencasts");
    home.write(".config/user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
    home.mkdir(".local/share/Trash/files");
    home.mkdir(".cache");
    home.mkdir(".local/state");
    fixture.system.mkdir("var/log");
    fixture.system.mkdir("var/cache");
    const auto& h = home.path();
    const auto& s = fixture.system.path();

    DiskScanner scanner(fixture.environment());
    // The cache and log rows keep out what is never a cache or a log.
    const std::vector<RowShape> expected{
        {C::screenshots, h + "/Desktop", G::files, {}, false, false, true},
        {C::screenshots, h + "/Pictures", G::files, {}, false, false, true},
        {C::screenshots, h + "/Pictures/Screenshots", G::files, {}, false, false, true},
        {C::screenshots, h + "/Videos", G::files, {}, false, false, true},
        {C::screenshots, h + "/Videos/Screencasts", G::files, {}, false, false, true},
        {C::downloads, h + "/Downloads", G::files},
        {C::documents, h + "/Documents", G::files},
        {C::trash, h + "/.local/share/Trash/files", G::files},
        {C::desktop, h + "/Desktop", G::files},
        {C::photos, h + "/Pictures", G::topLevelItems},
        {C::movies, h + "/Movies", G::topLevelItems},
        {C::movies, h + "/Videos", G::topLevelItems},
        {C::music, h + "/Music", G::topLevelItems},
        {C::other, h, G::itemsAround},
        {C::apps, s + "/Applications", G::topLevelItems},
        {C::systemData, h + "/Library/Caches", G::cacheGroups, SystemDataItem::quietCaches, false, false, true},
        {C::systemData, h + "/.cache", G::cacheGroups, SystemDataItem::quietCaches, false, false, true},
        {C::systemData, s + "/Library/Caches", G::cacheGroups, SystemDataItem::quietCaches, false, false, true},
        {C::systemData, s + "/var/cache", G::cacheGroups, SystemDataItem::quietCaches, false, false, true},
        {C::systemData, h + "/Library/Logs", G::files, SystemDataItem::logs, false, false, true},
        {C::systemData, h + "/.local/state", G::files, SystemDataItem::logs, false, false, true},
        {C::systemData, s + "/private/var/log", G::files, SystemDataItem::logs},
        {C::systemData, s + "/var/log", G::files, SystemDataItem::logs, false, false, true},
        {C::systemData, s + "/private/var/vm", G::topLevelItems, SystemDataItem::sleepImage, true, false, true},
        {C::systemData, s + "/private/var/vm", G::topLevelItems, SystemDataItem::swap, true, false, true},
        {C::mailAttachments, h + "/Library/Mail", G::files, {}, false, true},
        {C::messages, h + "/Library/Messages", G::files, {}, false, true},
    };
    const auto table = scanner.categoryRoots(test::DiskScanFixture::startupVolume());
    EXPECT_EQ(shapes(table), expected);
    // The home's own row goes around every other row's folder.
    std::vector<std::string> others;
    for (const auto& row : table) {
        if (row.granularity != G::itemsAround) others.push_back(row.path);
    }
    const auto own = std::find_if(table.begin(), table.end(), [](const auto& row) { return row.granularity == G::itemsAround; });
    ASSERT_NE(own, table.end());
    EXPECT_EQ(own->around, others);
}

TEST(DiskScannerRootsTest, OtherVolumesAreWalkedThroughTheirDownloadsDocumentsAndTrash) {
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    mount.write("Documents/plan.txt", kSome);
    DiskScanner scanner(fixture.environment());
    const auto volume = fixture.externalVolume(mount.path());
    EXPECT_EQ(shapes(scanner.categoryRoots(volume)),
              (std::vector<RowShape>{{C::downloads, mount / "Downloads", G::files},
                                     {C::documents, mount / "Documents", G::files}}));

    // The disk's freedesktop Trash joins once a file manager made it.
    const std::string mine = ".Trash-" + std::to_string(fixture.places().uid());
    mount.write(mine + "/files/old.txt", kSome);
    auto table = scanner.categoryRoots(volume);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[2].path, mount / (mine + "/files"));

    auto snapshot = scanAll(fixture, volume);
    std::vector<C> listed;
    for (const auto& totals : snapshot.ledger.categories) listed.push_back(totals.id);
    EXPECT_EQ(listed, (std::vector<C>{C::documents, C::downloads, C::archives, C::trash}));
    EXPECT_TRUE(snapshot.lockedCategories.empty());
    EXPECT_EQ(snapshot.systemData.localSnapshotCount, 0);  // only the startup volume counts them
    EXPECT_EQ(evidenceOf(snapshot, mount / (mine + "/files/old.txt")), EvidenceKind::inTrash);
}

// A disk's .Trash on Linux is the shared Trash of every user: only this
// user's items are offered, each once, and never the records that say
// where they came from; what lies loose in .Trash is nobody's Trash item.
TEST(DiskScannerRootsTest, AnotherDisksSharedTrashOffersOnlyThisUsersItems) {
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    const std::string mine = ".Trash/" + std::to_string(fixture.places().uid());
    mount.write(mine + "/files/old.txt", kSome);
    mount.write(mine + "/files/folder/inside.txt", kSome);
    mount.write(mine + "/info/old.txt.trashinfo", "[Trash Info]\nPath=old.txt\n");
    mount.write(".Trash/4242/files/theirs.txt", kSome);
    mount.write(".Trash/4242/info/theirs.txt.trashinfo", "[Trash Info]\nPath=theirs.txt\n");
    mount.write(".Trash/loose.txt", kSome);
    mount.write(".Trash/77", kSome);
    if (::getuid() == 0) {
        ASSERT_EQ(::chown((mount / ".Trash/loose.txt").c_str(), 4242, 4242), 0);  // as root it would have gone
    }
    ::chmod((mount / ".Trash").c_str(), 01777);
    auto snapshot = scanAll(fixture, fixture.externalVolume(mount.path()));
    std::vector<std::string> offered;
    for (const auto& file : *snapshot.safe) offered.push_back(file.candidate.path);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{mount / (mine + "/files/folder/inside.txt"), mount / (mine + "/files/old.txt")}));
    EXPECT_EQ(snapshot.ledger.totals(C::trash)->fileCount, 2);
    for (const auto& file : *snapshot.everything) {
        EXPECT_FALSE(file.path.starts_with(mount / ".Trash/4242")) << file.path;
        EXPECT_NE(file.path, mount / ".Trash/loose.txt");
    }
}

// The user's folder in the shared .Trash counts only when it is the user's
// own and closed to others, as the freedesktop rules ask; so does .Trash-<uid>.
TEST(DiskScannerRootsTest, AnotherDisksTrashFolderThatIsNotTheUsersOwnIsLeftAlone) {
    if (::getuid() != 0) GTEST_SKIP() << "making a folder another user's needs root";
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    const std::string uid = std::to_string(fixture.places().uid());
    mount.write(".Trash/" + uid + "/files/report.pdf", kSome);
    ::chmod((mount / ".Trash").c_str(), 01777);
    ASSERT_EQ(::chown((mount / (".Trash/" + uid)).c_str(), 4242, 4242), 0);
    mount.write(".Trash-" + uid + "/files/film.mkv", kSome);
    ::chmod((mount / (".Trash-" + uid)).c_str(), 0777);
    DiskScanner scanner(fixture.environment());
    const auto volume = fixture.externalVolume(mount.path());
    EXPECT_EQ(scanner.categoryRoots(volume).size(), 2u);
    auto snapshot = scanAll(fixture, volume);
    EXPECT_TRUE(snapshot.safe->empty());
    EXPECT_TRUE(snapshot.everything->empty());
}

TEST(DiskScannerRootsTest, TheConfiguredCaptureFolderAddsARowOnlyWhenItIsAnotherFolder) {
    struct Case {
        std::string configured;
        std::vector<std::string> rows;  // relative to home
    };
    const std::vector<Case> cases{
        {"~/Desktop", {"Desktop"}},
        {"~/Captures", {"Desktop", "Captures"}},
        {"~/Missing", {"Desktop"}},
    };
    for (const auto& c : cases) {
        test::DiskScanFixture fixture;
        fixture.home.mkdir("Desktop");
        fixture.home.mkdir("Captures");
        fixture.configuredCaptureFolder = c.configured;
        DiskScanner scanner(fixture.environment());
        std::vector<std::string> rows;
        for (const auto& root : scanner.categoryRoots(test::DiskScanFixture::startupVolume())) {
            if (root.category == C::screenshots) rows.push_back(root.path.substr(fixture.home.path().size() + 1));
        }
        EXPECT_EQ(rows, c.rows) << c.configured;
    }
}

}  // namespace
}  // namespace diskScannerRootsTest
}  // namespace vantry
