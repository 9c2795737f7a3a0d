#include "DiskScanFixture.h"

#include "base/PathText.h"
#include "apps/PackageRegistry.h"
#include "disk/DiskScanner.h"
#include "disk/ScanReporter.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <mutex>
#include <thread>

namespace vantry {
namespace {

using namespace std::chrono_literals;
using G = CategoryRoot::Granularity;
using C = DiskCategoryID;

const Date kNow = Date(std::chrono::seconds(1'800'000'000));
constexpr auto kQuietAge = std::chrono::seconds(90 * 86'400);
constexpr auto kYear = std::chrono::seconds(31'536'000);

const std::string kSome(5000, 'x');  // more than nothing on disk

struct RowShape {
    C category;
    std::string path;
    G granularity;
    std::optional<SystemDataItem> line;
    bool required = false;
    bool privileged = false;
    bool filtered = false;

    friend bool operator==(const RowShape&, const RowShape&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RowShape& row) {
        return out << rawValue(row.category) << " " << row.path << " g" << static_cast<int>(row.granularity)
                   << (row.line ? " " + std::string(rawValue(*row.line)) : "") << (row.required ? " required" : "")
                   << (row.privileged ? " privileged" : "") << (row.filtered ? " filtered" : "");
    }
};

std::vector<RowShape> shapes(const std::vector<CategoryRoot>& table) {
    std::vector<RowShape> result;
    for (const auto& root : table) {
        result.push_back({root.category, root.path, root.granularity, root.systemDataItem, root.requiredByMacOS,
                          root.privileged, static_cast<bool>(root.belongs)});
    }
    return result;
}

DiskScanSnapshot scanAll(test::DiskScanFixture& fixture, const DiskVolume& volume,
                         std::optional<std::vector<CategoryRoot>> roots = std::nullopt) {
    DiskScanner scanner(fixture.environment());
    return scanner.scan(volume, kNow, roots, {}, kQuietAge, kYear);
}

// The scan's list hands out values, so the file found is a copy.
std::optional<FileCandidate> findCandidate(const DiskScanSnapshot& snapshot, const std::string& path) {
    for (const auto& file : *snapshot.everything) {
        if (file.path == path) return file;
    }
    return std::nullopt;
}

std::optional<EvidenceKind> evidenceOf(const DiskScanSnapshot& snapshot, const std::string& path) {
    for (const auto& file : *snapshot.safe) {
        if (file.candidate.path == path) return file.evidence;
    }
    return std::nullopt;
}

bool needsTheUser(const DiskScanSnapshot& snapshot, const std::string& path) {
    return std::any_of(snapshot.needsYou->begin(), snapshot.needsYou->end(),
                       [&](const ReviewFile& file) { return file.candidate.path == path; });
}

// What the scan made of one file: its category, its evidence, whether it
// needs the user.
struct Verdict {
    std::string relative;
    C category;
    std::optional<EvidenceKind> evidence;
    bool needsYou;
};

void expectVerdicts(const DiskScanSnapshot& snapshot, const std::string& base, const std::vector<Verdict>& cases) {
    for (const auto& c : cases) {
        const std::string path = base + "/" + c.relative;
        const auto file = findCandidate(snapshot, path);
        ASSERT_NE(file, std::nullopt) << c.relative;
        EXPECT_EQ(file->category, c.category) << c.relative;
        EXPECT_EQ(evidenceOf(snapshot, path), c.evidence) << c.relative;
        EXPECT_EQ(needsTheUser(snapshot, path), c.needsYou) << c.relative;
    }
}

void setTimes(const std::string& path, Date accessed, Date modified) {
    auto toSpec = [](Date date) {
        auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch()).count();
        return timespec{static_cast<time_t>(nanos / 1'000'000'000), static_cast<long>(nanos % 1'000'000'000)};
    };
    timespec times[2] = {toSpec(accessed), toSpec(modified)};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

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
        {C::apps, s + "/Applications", G::topLevelItems},
        {C::systemData, h + "/Library/Caches", G::cacheGroups, SystemDataItem::quietCaches},
        {C::systemData, h + "/.cache", G::cacheGroups, SystemDataItem::quietCaches},
        {C::systemData, s + "/Library/Caches", G::cacheGroups, SystemDataItem::quietCaches},
        {C::systemData, s + "/var/cache", G::cacheGroups, SystemDataItem::quietCaches},
        {C::systemData, h + "/Library/Logs", G::files, SystemDataItem::logs},
        {C::systemData, h + "/.local/state", G::files, SystemDataItem::logs},
        {C::systemData, s + "/private/var/log", G::files, SystemDataItem::logs},
        {C::systemData, s + "/var/log", G::files, SystemDataItem::logs, false, false, true},
        {C::systemData, s + "/private/var/vm", G::topLevelItems, SystemDataItem::sleepImage, true, false, true},
        {C::systemData, s + "/private/var/vm", G::topLevelItems, SystemDataItem::swap, true, false, true},
        {C::mailAttachments, h + "/Library/Mail", G::files, {}, false, true},
        {C::messages, h + "/Library/Messages", G::files, {}, false, true},
    };
    EXPECT_EQ(shapes(scanner.categoryRoots(test::DiskScanFixture::startupVolume())), expected);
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

// One scan of a home laid out to meet every rule of the classification.
class DiskScanClassificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& home = fixture.home;
        capture = home / "Desktop/Screenshot from 2024-05-01 10-00-00.png";
        test::DiskScanFixture::writeImage(capture, 320, 180);
        home.write("Desktop/notes.txt", kSome);
        home.write("Desktop/bundle.zip", kSome);
        test::DiskScanFixture::writeImage(home / "Pictures/Screenshots/Screenshot_20240501_100000.png", 64, 64);
        home.write("Pictures/Screenshots/kept-by-hand.txt", kSome);
        home.write("Pictures/Holiday/beach.jpg", kSome);
        home.write("Downloads/Orbit Setup arm64 2.1.dmg", kSome);
        home.write("Downloads/Xy setup.dmg", kSome);
        home.write("Downloads/Nimbus-installer.pkg", kSome);
        home.write("Downloads/photos.zip", kSome);
        home.write("Downloads/report.pdf", kSome);
        home.write(".cache/org.example.Gone/blob", kSome);
        home.write(".cache/nodots/blob", kSome);
        home.write(".cache/org.example.Used/blob", kSome);
        home.write(".cache/org.example.Fresh/blob", kSome);
        home.write(".local/share/Trash/files/old.txt", kSome);
        // Mail and Messages are there, and only the helper may read them.
        home.mkdir("Library/Mail");
        home.mkdir("Library/Messages");
        fixture.system.write("private/var/vm/sleepimage", kSome);
        fixture.system.write("private/var/vm/swapfile0", kSome);
        fixture.system.write("var/log/syslog", kSome);
        fixture.system.write("var/log/journal/abc/system.journal", kSome);

        fixture.evidence.installedProductNames = {"orbit"};
        fixture.evidence.installedPackageIDs = {"org.example.gone", "nodots"};
        fixture.evidence.launchRecords["org.example.Used"] =
            AppLaunchRecord{"org.example.Used", "/Applications/Used.app", kNow - 200 * 24h, 0};
        fixture.evidence.launchRecords["org.example.Fresh"] =
            AppLaunchRecord{"org.example.Fresh", "/usr/bin/fresh", kNow - 24h, 0};
        fixture.installedApps["org.example.Gone"] = false;
        snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume());
    }

    std::string path(std::string_view relative) const { return fixture.home / relative; }

    test::DiskScanFixture fixture;
    std::string capture;
    DiskScanSnapshot snapshot;
};

TEST_F(DiskScanClassificationTest, CapturesAreClaimedOnceBeforeTheFoldersThatHoldThem) {
    int listed = 0;
    for (const auto& file : *snapshot.everything) {
        if (file.path == capture) {
            listed++;
            EXPECT_EQ(file.category, C::screenshots);
        }
    }
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(findCandidate(snapshot, path("Desktop/notes.txt"))->category, C::desktop);
    ASSERT_NE(findCandidate(snapshot, path("Pictures/Screenshots/Screenshot_20240501_100000.png")), std::nullopt);
    // The capture folder itself is no Pictures item; what else it holds is counted nowhere.
    EXPECT_EQ(findCandidate(snapshot, path("Pictures/Screenshots")), std::nullopt);
    EXPECT_EQ(findCandidate(snapshot, path("Pictures/Screenshots/kept-by-hand.txt")), std::nullopt);
    const auto holiday = findCandidate(snapshot, path("Pictures/Holiday"));
    ASSERT_NE(holiday, std::nullopt);
    EXPECT_EQ(holiday->category, C::photos);
}

TEST_F(DiskScanClassificationTest, InstallersAndArchivesAreJudgedByWhereTheyLie) {
    expectVerdicts(snapshot, fixture.home.path(),
                   {
                       {"Downloads/Orbit Setup arm64 2.1.dmg", C::archives, EvidenceKind::alreadyInstalled, false},
                       {"Downloads/Xy setup.dmg", C::archives, std::nullopt, true},  // a two-letter product is never known
                       {"Downloads/Nimbus-installer.pkg", C::archives, std::nullopt, true},
                       {"Downloads/photos.zip", C::archives, std::nullopt, true},
                       {"Downloads/report.pdf", C::downloads, std::nullopt, false},
                       {"Desktop/bundle.zip", C::archives, std::nullopt, false},  // the Desktop asks nothing of archives
                   });
}

TEST_F(DiskScanClassificationTest, CacheGroupsGoWhenTheirAppIsGoneOrQuiet) {
    EXPECT_EQ(evidenceOf(snapshot, path(".cache/org.example.Gone")), EvidenceKind::quietCache);
    EXPECT_EQ(evidenceOf(snapshot, path(".cache/org.example.Used")), EvidenceKind::quietCache);
    EXPECT_EQ(evidenceOf(snapshot, path(".cache/org.example.Fresh")), std::nullopt);
    EXPECT_EQ(evidenceOf(snapshot, path(".cache/nodots")), std::nullopt);  // no dot: never an orphan
    EXPECT_EQ(findCandidate(snapshot, path(".cache/org.example.Used"))->name, "Used");
    EXPECT_EQ(findCandidate(snapshot, path(".cache/org.example.Fresh"))->name, "fresh");
    EXPECT_EQ(evidenceOf(snapshot, path(".local/share/Trash/files/old.txt")), EvidenceKind::inTrash);
}

TEST_F(DiskScanClassificationTest, SystemDataCountsEveryLineAndTheSystemsOwnFilesAreNeverOffered) {
    const std::string sleepImage = fixture.system / "private/var/vm/sleepimage";
    const std::string swap = fixture.system / "private/var/vm/swapfile0";
    for (const auto& file : {sleepImage, swap}) {
        ASSERT_NE(findCandidate(snapshot, file), std::nullopt) << file;
        EXPECT_EQ(evidenceOf(snapshot, file), std::nullopt);
        EXPECT_FALSE(needsTheUser(snapshot, file));
    }
    // The journal is the system's, whatever its age.
    EXPECT_EQ(findCandidate(snapshot, fixture.system / "var/log/journal/abc/system.journal"), std::nullopt);
    ASSERT_NE(findCandidate(snapshot, fixture.system / "var/log/syslog"), std::nullopt);

    std::map<SystemDataItem, int> counts;
    for (const auto& entry : snapshot.systemData.entries) counts[entry.item] = entry.fileCount;
    EXPECT_EQ(counts, (std::map<SystemDataItem, int>{{SystemDataItem::quietCaches, 2},
                                                     {SystemDataItem::liveCaches, 2},
                                                     {SystemDataItem::logs, 1},
                                                     {SystemDataItem::sleepImage, 1},
                                                     {SystemDataItem::swap, 1}}));
    EXPECT_EQ(snapshot.systemData.localSnapshotCount, 3);
}

TEST_F(DiskScanClassificationTest, TheLedgerTotalsEveryCategoryOfTheStartupVolume) {
    EXPECT_EQ(snapshot.lockedCategories, (std::set<C>{C::mailAttachments, C::messages}));
    EXPECT_EQ(snapshot.ledger.capacityBytes, 1'000'000'000'000);
    EXPECT_EQ(snapshot.ledger.freeSpace.importantUsageBytes, 50'000'000'000);
    EXPECT_EQ(snapshot.ledger.freeSpace.posixBytes, 40'000'000'000);
    ASSERT_EQ(snapshot.ledger.categories.size(), 13u);  // every category but `other`
    std::int64_t total = 0;
    int files = 0;
    for (const auto& totals : snapshot.ledger.categories) {
        EXPECT_LE(totals.safeBytes, totals.totalBytes);
        total += totals.totalBytes;
        files += totals.fileCount;
    }
    std::int64_t everything = 0;
    for (const auto& file : *snapshot.everything) everything += file.bytes;
    EXPECT_EQ(total, everything);
    EXPECT_EQ(files, static_cast<int>(snapshot.everything->size()));
    const auto archives = snapshot.ledger.totals(C::archives);
    ASSERT_TRUE(archives);
    EXPECT_EQ(archives->fileCount, 5);
    EXPECT_EQ(archives->safeBytes, findCandidate(snapshot, path("Downloads/Orbit Setup arm64 2.1.dmg"))->bytes);
}

// A place only the helper may read is closed to the scan when it is there;
// where it does not exist nothing is hidden.
TEST(DiskScannerClassifyTest, AHelperOnlyPlaceIsLockedOnlyWhereItExists) {
    test::DiskScanFixture fixture;
    fixture.home.write("Documents/a.txt", kSome);
    fixture.home.mkdir("Library/Messages");
    const DiskScanSnapshot snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume());
    EXPECT_EQ(snapshot.lockedCategories, std::set<C>{C::messages});
}

TEST(DiskScannerClassifyTest, AnExplicitDownloadsRootIsClassifiedAlone) {
    test::DiskScanFixture fixture;
    const std::vector<Verdict> cases{
        {"Keynote Installer universal 13.1.pkg", C::archives, EvidenceKind::alreadyInstalled, false},
        {"Keynote.mpkg", C::archives, EvidenceKind::alreadyInstalled, false},
        {"Go setup x64.dmg", C::archives, std::nullopt, true},
        {"Tarball.tar", C::archives, std::nullopt, true},
        {"Backup.TGZ", C::archives, std::nullopt, true},
        {"Slides.key.zip", C::archives, std::nullopt, true},
        {"Movie.mov", C::downloads, std::nullopt, false},
        {"no-extension", C::downloads, std::nullopt, false},
    };
    for (const auto& c : cases) fixture.home.write("Downloads/" + c.relative, kSome);
    fixture.evidence.installedProductNames = {"keynote"};
    CategoryRoot downloads;
    downloads.category = C::downloads;
    downloads.path = fixture.home / "Downloads";
    auto snapshot = scanAll(fixture, test::DiskScanFixture::startupVolume(), std::vector<CategoryRoot>{downloads});
    EXPECT_EQ(snapshot.everything->size(), cases.size());
    expectVerdicts(snapshot, downloads.path, cases);
    // Only the roots given are walked: nothing is locked, yet the ledger
    // lists every category of the startup volume.
    EXPECT_TRUE(snapshot.lockedCategories.empty());
    EXPECT_EQ(snapshot.ledger.categories.size(), 13u);
    EXPECT_EQ(snapshot.ledger.totals(C::archives)->fileCount, 6);
    EXPECT_EQ(snapshot.ledger.totals(C::downloads)->fileCount, 2);
}

TEST(DiskScannerClassifyTest, TheLensesCountFilesNeverOpenedAndOpenedOverAYearAgo) {
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    const auto never = mount.write("Documents/never.txt", kSome);
    const auto old = mount.write("Documents/old.txt", kSome);
    const auto recent = mount.write("Documents/recent.txt", kSome);
    const Date now = std::chrono::system_clock::now();
    setTimes(never, now - 500 * 24h, now - 400 * 24h);   // read before it was last written
    setTimes(old, now - 400 * 24h, now - 800 * 24h);     // opened 400 days ago
    setTimes(recent, now - 10 * 24h, now - 800 * 24h);
    DiskScanner scanner(fixture.environment());
    auto snapshot = scanner.scan(fixture.externalVolume(mount.path()), now, std::nullopt, {}, kQuietAge, kYear);
    ASSERT_EQ(snapshot.ledger.browse.size(), 2u);
    EXPECT_EQ(snapshot.ledger.browse[0].id, BrowseLens::neverOpened);
    EXPECT_EQ(snapshot.ledger.browse[0].itemCount, 1);
    EXPECT_EQ(snapshot.ledger.browse[0].bytes, findCandidate(snapshot, never)->bytes);
    EXPECT_EQ(snapshot.ledger.browse[1].id, BrowseLens::overAYearAgo);
    EXPECT_EQ(snapshot.ledger.browse[1].itemCount, 1);
}

TEST(DiskScannerClassifyTest, ACategoryIsLockedOnlyWhenItsUnreadableRootsMeasuredNothing) {
    test::DiskScanFixture fixture;
    test::TempFolder tree;
    // A file given as a folder cannot be listed: the root is unreadable.
    const auto unreadable = tree.write("not-a-folder", kSome);
    tree.write("readable/a.txt", kSome);
    const auto volume = fixture.externalVolume(tree.path());
    const auto root = [](C category, std::string path) {
        CategoryRoot row;
        row.category = category;
        row.path = std::move(path);
        return row;
    };

    auto alone = scanAll(fixture, volume, std::vector<CategoryRoot>{root(C::documents, unreadable)});
    EXPECT_EQ(alone.lockedCategories, std::set<C>{C::documents});

    auto partly = scanAll(fixture, volume,
                          std::vector<CategoryRoot>{root(C::documents, unreadable), root(C::documents, tree / "readable")});
    EXPECT_TRUE(partly.lockedCategories.empty());
    EXPECT_GT(partly.ledger.totals(C::documents)->totalBytes, 0);
}

TEST(DiskScannerClassifyTest, WithoutACapacityReadingTheVolumesOwnFiguresStand) {
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    auto environment = fixture.environment();
    environment.readCapacity = [](const std::string&) { return std::optional<VolumeCapacityReading>(); };
    DiskScanner scanner(environment);
    auto volume = fixture.externalVolume(mount.path());
    volume.availableBytes = -5;
    auto snapshot = scanner.scan(volume, kNow, std::nullopt, {}, kQuietAge, kYear);
    EXPECT_EQ(snapshot.ledger.capacityBytes, 64'000'000'000);
    EXPECT_EQ(snapshot.ledger.freeSpace.importantUsageBytes, 0);
    EXPECT_EQ(snapshot.ledger.freeSpace.posixBytes, std::nullopt);
}

TEST(DiskScannerInventoryTest, OnlyItemsThatBelongAreKeptInWalkOrder) {
    InventoryResult walk;
    for (int index = 0; index < 10; ++index) {
        InventoryItem item;
        item.candidate.path = "/d/file" + std::to_string(index);
        item.candidate.bytes = 100 + index;
        walk.items.push_back(item);
    }
    walk.unreadableLocations = 2;
    walk.rootUnreadable = true;
    walk.blockedEntries = 1;
    auto kept = DiskScanner::keepBelonging(std::move(walk), [](const std::string& path) {
        return path.ends_with('1') || path.ends_with('4') || path.ends_with('8');
    });
    ASSERT_EQ(kept.items.size(), 3u);
    EXPECT_EQ(kept.items[0].candidate.path, "/d/file1");
    EXPECT_EQ(kept.items[2].candidate.path, "/d/file8");
    EXPECT_EQ(kept.bytesSeen, 101 + 104 + 108);
    EXPECT_EQ(kept.unreadableLocations, 2);
    EXPECT_FALSE(kept.rootUnreadable);
    EXPECT_EQ(kept.blockedEntries, 0);
}

TEST(DiskScannerInventoryTest, PrivilegedRootsAreNeverWalkedNorReported) {
    test::DiskScanFixture fixture;
    DiskScanner scanner(fixture.environment());
    CategoryRoot mail;
    mail.category = C::mailAttachments;
    mail.path = fixture.home.mkdir("Library/Mail");
    fixture.home.write("Library/Mail/message.eml", kSome);
    mail.privileged = true;
    int reports = 0;
    auto walks = scanner.inventory({mail}, [&](const ScanProgress&) { reports++; });
    EXPECT_TRUE(walks.empty());
    EXPECT_EQ(reports, 0);
}

TEST(ScanReporterTest, ReportsPassFirstThenEveryGapOrEvery512th) {
    double now = 0;
    std::vector<ScanProgress> emitted;
    ScanReporter reporter(2, [&](const ScanProgress& progress) { emitted.push_back(progress); }, [&] { return now; });
    reporter.report("/a/1", 10, 1, 0);
    ASSERT_EQ(emitted.size(), 1u);
    reporter.report("/b/1", 5, 2, 1);  // too soon
    EXPECT_EQ(emitted.size(), 1u);
    now += 0.08;
    reporter.report("/b/2", 7, 3, 1);
    ASSERT_EQ(emitted.size(), 2u);
    // Every root's latest counts are summed; walkers never report unreadable places.
    EXPECT_EQ(emitted[1], (ScanProgress{4, 17, "/b/2", 0}));
    for (int index = 0; index < 511; ++index) reporter.report("/a/x", 10, 1, 0);
    EXPECT_EQ(emitted.size(), 2u);
    reporter.report("/a/y", 10, 1, 0);  // the 512th since the last that passed
    EXPECT_EQ(emitted.size(), 3u);
}

TEST(DiskScannerStopTest, AStopBeforeTheScanStartsHolds) {
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    for (int index = 0; index < 50; ++index) mount.write("Documents/f" + std::to_string(index), kSome);
    int gathered = 0;
    auto environment = fixture.environment();
    environment.gatherEvidence = [&gathered] {
        gathered++;
        return AppEvidence{};
    };
    DiskScanner scanner(environment);
    scanner.stop();
    const auto volume = fixture.externalVolume(mount.path());
    auto first = scanner.scan(volume, kNow, std::nullopt, {}, kQuietAge, kYear);
    EXPECT_TRUE(first.everything->empty());
    // Scanning again does not clear the stop either.
    auto second = scanner.scan(volume, kNow, std::nullopt, {}, kQuietAge, kYear);
    EXPECT_TRUE(second.everything->empty());
    // A scan that was stopped still totals and reads the volume, but asks
    // nothing of the apps when it never walked.
    EXPECT_EQ(second.ledger.capacityBytes, 1'000'000'000'000);
    EXPECT_EQ(gathered, 0);
}

TEST(DiskScannerStopTest, AStopDuringAWalkEndsItAndEveryRootAfterIt) {
    test::DiskScanFixture fixture;
    test::TempFolder tree;
    tree.write("first/a.txt", kSome);
    for (int folder = 0; folder < 6; ++folder) {
        for (int index = 0; index < 200; ++index) {
            tree.write("second/d" + std::to_string(folder) + "/f" + std::to_string(index), kSome);
        }
    }
    for (int index = 0; index < 20; ++index) tree.write("third/f" + std::to_string(index), kSome);
    std::vector<CategoryRoot> roots(3);
    const char* names[] = {"first", "second", "third"};
    for (int index = 0; index < 3; ++index) {
        roots[index].category = C::documents;
        roots[index].path = tree / names[index];
    }
    DiskScanner scanner(fixture.environment());
    auto snapshot = scanner.scan(
        fixture.externalVolume(tree.path()), kNow, roots,
        [&](const ScanProgress& progress) {
            if (progress.currentPath.starts_with(tree / "second/")) scanner.stop();
        },
        kQuietAge, kYear);
    int first = 0, second = 0, third = 0;
    for (const auto& file : *snapshot.everything) {
        first += file.path.starts_with(tree / "first/");
        second += file.path.starts_with(tree / "second/");
        third += file.path.starts_with(tree / "third/");
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 256);  // up to the report that stopped it
    EXPECT_EQ(third, 0);
}

TEST(DiskScannerStopTest, AReplacedScannerNeverWalksBesideItsSuccessor) {
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    for (int index = 0; index < 300; ++index) mount.write("Documents/f" + std::to_string(index), kSome);
    const auto volume = fixture.externalVolume(mount.path());
    // The service stops the old scanner before its worker got to run, then
    // starts the new one; the old worker starts late and must walk nothing.
    auto old = std::make_shared<DiskScanner>(fixture.environment());
    old->stop();
    DiskScanner successor(fixture.environment());
    std::size_t oldItems = 1;
    std::jthread lateWorker([&] { oldItems = old->scan(volume, kNow, std::nullopt, {}, kQuietAge, kYear).everything->size(); });
    auto current = successor.scan(volume, kNow, std::nullopt, {}, kQuietAge, kYear);
    lateWorker.join();
    EXPECT_EQ(oldItems, 0u);
    EXPECT_EQ(current.everything->size(), 300u);
}

TEST(DiskScannerOwnershipTest, CacheGroupsOthersOwnAreOfferedOnlyInsideASystemCacheRoot) {
    test::TempFolder root;
    test::ScopedSystemRoot systemRoot(root.path());
    // Nothing here can be unlinked by this account (the parents do not exist),
    // so only the path rules decide.
    EXPECT_TRUE(DiskScanner::passesOwnershipScreen(root / "Library/Caches/com.example.app"));
    EXPECT_TRUE(DiskScanner::passesOwnershipScreen(root / "var/folders/xy/com.example"));
    EXPECT_FALSE(DiskScanner::passesOwnershipScreen(root / "Library/Caches/"));
    EXPECT_FALSE(DiskScanner::passesOwnershipScreen(root / "Library/Caches/a/../b"));
    EXPECT_FALSE(DiskScanner::passesOwnershipScreen(root / "var/cache/apt"));
    // A linked ancestor takes the item out of the helper's reach.
    root.mkdir("elsewhere");
    root.symlink("System", root / "elsewhere");
    EXPECT_FALSE(DiskScanner::passesOwnershipScreen(root / "System/Library/Caches/com.example"));
}

TEST(DiskScannerOwnershipTest, TheUserMayRemoveWhatSitsInAWritableFolder) {
    test::TempFolder folder;
    const auto file = folder.write("plain/item", kSome);
    EXPECT_TRUE(DiskScanner::userCanRemove(file));
    EXPECT_FALSE(DiskScanner::userCanRemove(folder / "missing/item"));
    // In a sticky folder the owner of the item may; this account owns both.
    const auto sticky = folder.mkdir("sticky");
    ::chmod(sticky.c_str(), 01777);
    const auto shared = folder.write("sticky/item", kSome);
    EXPECT_TRUE(DiskScanner::userCanRemove(shared));
    EXPECT_FALSE(DiskScanner::userCanRemove(folder / "sticky/gone"));
}

TEST(DiskScannerEvidenceTest, TheLiveEvidenceReadsTheReceiptsAndTheDesktopsApplications) {
    // The sandbox's own data folder is the user's application folder.
    const std::string applications = std::string(std::getenv("XDG_DATA_HOME")) + "/applications";
    std::filesystem::create_directories(applications);
    const std::string entry = applications + "/org.example.Orbit.desktop";
    {
        std::ofstream out(entry);
        out << "[Desktop Entry]\nType=Application\nName=Orbit Browser\nExec=orbit-bin %U\n";
    }
    // The register's Debian tool is a program of the fixture, first on the path, answered by the fake.
    test::TempFolder tools;
    const std::string dpkgQuery = tools.write("bin/dpkg-query", "#!/bin/sh\nexit 99\n");
    ::chmod(dpkgQuery.c_str(), 0755);
    const char* path = std::getenv("PATH");
    test::ScopedEnv searchPath("PATH", tools / "bin" + ":" + (path ? path : "/usr/bin:/bin"));
    test::FakeCommandRunner runner;
    runner.answer(dpkgQuery, PackageRegistry::debianArguments(),
                  ShellResult{"ii  com.Example.Tool\nrc  gone.editor\nii  org.sample.kit\n", "", 0});
    test::DiskScanFixture fixture;
    DiskScanner scanner(DiskScanner::Environment::live(runner, QtFileTypes::shared(), fixture.places()));
    const auto evidence = scanner.appEvidence();
    std::filesystem::remove(entry);
    EXPECT_EQ(evidence.installedPackageIDs, (std::set<std::string>{"com.example.tool", "org.sample.kit"}));
    for (const auto& call : runner.calls()) EXPECT_EQ(call.executable.find("pkgutil"), std::string::npos);
    // The package names and the app's name and program give installer keys.
    for (const char* key : {"tool", "kit", "orbitbrowser", "orbitbin"}) {
        EXPECT_TRUE(evidence.installedProductNames.contains(key)) << key;
    }
}

}  // namespace
}  // namespace vantry
