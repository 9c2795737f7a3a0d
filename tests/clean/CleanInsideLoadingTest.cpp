#include "CleanFindings.h"
#include "support/ArchiveFixtures.h"
#include "support/TestEnvironment.h"

#include "clean/CleanInsideLoading.h"
#include "clean/CleanReceiptWording.h"
#include "files/CleanInsideEntries.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantry {
namespace cleanInsideLoadingTest {
namespace {

using namespace CleanInsideEntries;
using namespace CleanInsideLoading;
using test::TempFolder;

// A zip of a/ (0), a/b.txt (1200) and c.txt (34).
std::string photosZip(const TempFolder& folder) {
    const std::string zip = folder / "photos.zip";
    EXPECT_TRUE(test::writeZip(zip, {{"a/", ""}, {"a/b.txt", std::string(1200, 'b')}, {"c.txt", std::string(34, 'c')}}));
    return zip;
}

Tools toolsWith(std::optional<bool> directory = false) {
    Tools tools;
    tools.isDirectory = [directory](const std::string&) { return directory; };
    tools.list = [](const std::string&) { return FolderListing::Listing{}; };
    return tools;
}

TEST(CleanInsideLoadingTest, TheKindOfItemDecidesWhatIsShown) {
    TempFolder temp;
    // A missing archive reads as unreadable; an ordinary or missing file gets its own preview.
    EXPECT_EQ(load("/h/notes.txt", toolsWith()).value.index(), 3u);
    EXPECT_EQ(load("/h/gone.txt", toolsWith(std::nullopt)).value.index(), 3u);
    const auto image = load("/h/Setup.dmg", toolsWith());
    ASSERT_TRUE(std::holds_alternative<CleanInside::Nothing>(image.value));
    EXPECT_EQ(std::get<CleanInside::Nothing>(image.value).message,
              "Looking inside a disk image means mounting it, which Vantry won't do on its own.");
    // A folder with a disk image's name is a folder.
    Tools folder = toolsWith(true);
    folder.list = [](const std::string& path) {
        return FolderListing::Listing{{{path + "/Info.plist", "Info.plist", false, 10}}, false};
    };
    EXPECT_TRUE(std::holds_alternative<CleanInside::Folder>(load("/h/Disk.sparsebundle", folder).value));
    EXPECT_TRUE(std::holds_alternative<CleanInside::Archive>(load(photosZip(temp), toolsWith()).value));
}

TEST(CleanInsideLoadingTest, ArchiveEntriesShowTheTopLevelWithChildCounts) {
    TempFolder temp;
    const auto inside = load(photosZip(temp), toolsWith());
    const auto& archive = std::get<CleanInside::Archive>(inside.value);
    ASSERT_EQ(archive.entries.size(), 2u);
    EXPECT_EQ(archive.entries[0], (CleanInsideEntry{"a/", "a", 0, true, 1, std::nullopt}));
    EXPECT_EQ(archive.entries[1], (CleanInsideEntry{"c.txt", "c.txt", 34, false, std::nullopt, std::nullopt}));
    EXPECT_EQ(archive.count, 3);
    EXPECT_EQ(archive.leftOut, 0);
    EXPECT_EQ(summary(archive.count, archive.unpacked, " unpacked"), "3 items · 1 kB unpacked");
}

TEST(CleanInsideLoadingTest, NestedFoldersAndListingsWithoutFolderEntries) {
    using Entry = ArchivePeek::Entry;
    const auto nested = fromArchive(ArchivePeek::Listing{
        {Entry{"a/", std::nullopt}, Entry{"a/b/", std::nullopt}, Entry{"a/b/c.txt", 5}}, 3, 5});
    const auto& shown = std::get<CleanInside::Archive>(nested.value).entries;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].childCount, 2);
    EXPECT_EQ(shown[1].name, "b");
    EXPECT_EQ(shown[1].childCount, 1);

    const auto flat = fromArchive(ArchivePeek::Listing{{Entry{"a/b.txt", 1}, Entry{"a/c.txt", 2}}, 2, 3});
    const auto& files = std::get<CleanInside::Archive>(flat.value).entries;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "b.txt");
    EXPECT_EQ(files[1].name, "c.txt");
}

TEST(CleanInsideLoadingTest, ATarListingKeepsFortyAndCountsTheRest) {
    TempFolder temp;
    test::ArchiveEntries entries;
    for (int i = 0; i < 100; ++i) entries.emplace_back("file" + std::to_string(i), std::string(100, 'x'));
    const std::string tar = temp / "backup.tar.gz";
    ASSERT_TRUE(test::writeTar(tar, entries));
    const auto inside = load(tar, toolsWith());
    const auto& archive = std::get<CleanInside::Archive>(inside.value);
    EXPECT_EQ(archive.entries.size(), 40u);
    EXPECT_EQ(archive.leftOut, 60);
    EXPECT_EQ(summary(archive.count, archive.unpacked, " unpacked"), "100 items · 10 kB unpacked");
}

TEST(CleanInsideLoadingTest, AnArchiveThatCannotBeReadSaysSo) {
    TempFolder temp;
    const std::string broken = temp.write("broken.zip", "no zip inside");
    for (const std::string& path : {broken, temp / "missing.zip"}) {
        const auto inside = load(path, toolsWith());
        ASSERT_TRUE(std::holds_alternative<CleanInside::Nothing>(inside.value)) << path;
        EXPECT_EQ(std::get<CleanInside::Nothing>(inside.value).message, "This archive couldn't be read.");
    }
}

TEST(CleanInsideLoadingTest, RealFoldersListOneLevelWithTheirTotal) {
    TempFolder folder;
    folder.write("three/a.bin", std::string(1'000, 'a'));
    folder.write("three/b.bin", std::string(2'000, 'b'));
    folder.write("three/c.bin", std::string(3'000, 'c'));
    folder.write("hidden/.only", "x");
    folder.mkdir("empty");
    const Tools tools = standardTools();
    const auto three = load(folder / "three", tools);
    const auto& listed = std::get<CleanInside::Folder>(three.value);
    EXPECT_EQ(listed.entries.size(), 3u);
    // The listing measures what each file takes on disk.
    std::int64_t sum = 0;
    for (const auto& entry : listed.entries) sum += entry.bytes.value_or(-1'000'000);
    EXPECT_GE(sum, 6'000);
    EXPECT_EQ(listed.total, sum);
    EXPECT_EQ(listed.entries[0].path, listed.entries[0].id);
    EXPECT_EQ(std::get<CleanInside::Nothing>(load(folder / "hidden", tools).value).message, "This folder is empty.");
    EXPECT_EQ(std::get<CleanInside::Nothing>(load(folder / "empty", tools).value).message, "This folder is empty.");

    FolderListing::Listing mixed{{{"/x/a", "a", false, 5}, {"/x/b", "b", true, std::nullopt}}, false};
    const auto partly = std::get<CleanInside::Folder>(fromFolder(mixed).value);
    EXPECT_EQ(partly.total, std::nullopt);
    EXPECT_EQ(summary(2, partly.total), "2 items");
    EXPECT_EQ(std::get<CleanInside::Nothing>(fromFolder({{}, true}).value).message,
              "Your computer won't allow a look inside this one.");
}

TEST(CleanInsideLoadingTest, TheListFoldsAfterEightAndSaysWhatIsLeft) {
    std::vector<CleanInsideEntry> nine;
    for (int i = 0; i < 9; ++i) nine.push_back({std::to_string(i), std::to_string(i), 100 * (i + 1), false, {}, {}});
    EXPECT_EQ(visibleEntries(nine, false).size(), 8u);
    EXPECT_EQ(visibleEntries(nine, true).size(), 9u);
    EXPECT_EQ(hiddenBytes(nine), 900);  // only the ninth counts
    nine.back().bytes.reset();
    EXPECT_EQ(hiddenBytes(nine), std::nullopt);
    EXPECT_EQ(showAllLabel(9, false), "Show all 9");
    EXPECT_EQ(showAllLabel(9, true), "Show fewer");
    EXPECT_EQ(unreachableLine(1), "1 more that couldn't be read");
    EXPECT_EQ(unreachableLine(3), "3 more that couldn't be read");

    EXPECT_EQ(detail({"z", "z", 0, false, {}, {}}), "0 bytes");
    EXPECT_EQ(detail({"d/", "d", 4'000, true, 7, {}}), "4 kB");  // a size wins over a count
    EXPECT_EQ(detail({"d/", "d", {}, true, 1, {}}), "1 item");
    EXPECT_EQ(detail({"d", "d", {}, true, {}, "/d"}), std::nullopt);
}

TEST(CleanInsideLoadingTest, WhereLineAndVerdict) {
    auto stale = test::finding(CleanTarget::largeOldFiles, "/home/ada/Movies/old.mov");
    stale.evidence = CleanEvidence::staleFor(0);
    EXPECT_EQ(whereLine(stale, "/home/ada"), "Last touched today · in ~/Movies");
    EXPECT_EQ(verdict(true, true), "Ticked to clean");
    EXPECT_EQ(verdict(true, false), "Select to clean");
    EXPECT_EQ(verdict(false, false), "Not offered for cleaning");
}

}  // namespace
}  // namespace cleanInsideLoadingTest
}  // namespace vantry
