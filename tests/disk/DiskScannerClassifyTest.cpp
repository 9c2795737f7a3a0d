#include "DiskScannerSupport.h"

#include "DiskScanFixture.h"

#include "apps/InstallerNameKey.h"
#include "base/PathText.h"
#include "base/TextCase.h"
#include "disk/DiskScanner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

namespace vantry {
namespace diskScannerClassifyTest {
namespace {

using namespace diskscannertest;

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

// The startup volume is measured where its files are: a home on a partition
// of its own is the disk Explore shows, whatever "/" holds; another volume is
// measured at its mount.
TEST(DiskScannerClassifyTest, TheStartupVolumeIsMeasuredAtTheHome) {
    test::DiskScanFixture fixture;
    test::TempFolder mount;
    auto environment = fixture.environment();
    std::vector<std::string> asked;
    environment.readCapacity = [&](const std::string& path) {
        asked.push_back(path);
        if (path == fixture.home.path())
            return std::optional(VolumeCapacityReading{900'000'000'000, VolumeFreeSpace{300'000'000'000, 350'000'000'000}});
        return std::optional(VolumeCapacityReading{100'000'000'000, VolumeFreeSpace{10'000'000'000, 15'000'000'000}});
    };
    DiskScanner scanner(environment);
    const auto startup = scanner.scan(test::DiskScanFixture::startupVolume(), kNow, std::nullopt, {}, kQuietAge, kYear);
    EXPECT_EQ(startup.ledger.capacityBytes, 900'000'000'000);
    EXPECT_EQ(startup.ledger.freeSpace.importantUsageBytes, 300'000'000'000);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), fixture.home.path());
    const auto external = scanner.scan(fixture.externalVolume(mount.path()), kNow, std::nullopt, {}, kQuietAge, kYear);
    EXPECT_EQ(external.ledger.capacityBytes, 100'000'000'000);
    EXPECT_EQ(asked.back(), mount.path());
}

// Installers and archives are known by their extension in any case; the
// scanner's quick test agrees with the lists on every name.
TEST(DiskScannerClassifyTest, InstallersAndArchivesAreKnownByTheirExtensionInAnyCase) {
    using Kind = DiskScanner::ExtensionKind;
    struct Case {
        const char* name;
        Kind kind;
    };
    const Case cases[] = {
        {"Setup.DMG", Kind::installer},
        {"tool.pkg", Kind::installer},
        {"bundle.MPkg", Kind::installer},
        {"photos.Zip", Kind::archive},
        {"source.tar.gz", Kind::archive},
        {"old.7Z", Kind::archive},
        {"folder/inner.XZ", Kind::archive},
        {"notes.txt", Kind::other},
        {"noextension", Kind::other},
        {".zip", Kind::other},  // a hidden name, not an extension
        {"trailing.", Kind::other},
        {"longer.zipx", Kind::other},
        {"long.ZIPPED-AND-LONGER-THAN-SIXTEEN", Kind::other},
        {"accent.zíp", Kind::other},
        // The Kelvin sign lower-cases to an ASCII k.
        {"kelvin.P\u212AG", Kind::installer},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Kind kind = DiskScanner::extensionKind(each.name);
        EXPECT_EQ(kind, each.kind);
        const std::string extension = lowercased(pathExtension(each.name));
        const Kind byTheLists = installerExtensions().contains(extension) ? Kind::installer
                                : archiveExtensions().contains(extension) ? Kind::archive
                                                                          : Kind::other;
        EXPECT_EQ(kind, byTheLists);
    }
}

}  // namespace
}  // namespace diskScannerClassifyTest
}  // namespace vantry
