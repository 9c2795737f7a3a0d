#include "DiskScannerSupport.h"

#include "DiskScanFixture.h"

#include "apps/PackageRegistry.h"
#include "disk/DiskScanner.h"
#include "disk/ScanReporter.h"
#include "support/FakeCommandRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace vantry {
namespace diskScannerTest {
namespace {

using namespace diskscannertest;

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
}  // namespace diskScannerTest
}  // namespace vantry
