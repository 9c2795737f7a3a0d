#include "CleanFindings.h"
#include "support/ArchiveFixtures.h"
#include "support/TestEnvironment.h"

#include "clean/CleanInsideLoading.h"
#include "clean/CleanReceiptWording.h"
#include "files/CleanInsideEntries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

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
    // The folder shows what it holds: a/b.txt.
    EXPECT_EQ(archive.entries[0], (CleanInsideEntry{"a/", "a", 1200, true, 1, std::nullopt}));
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

// What the tool lists: each entry's name and size, in its order.
using ToolListing = std::vector<std::pair<std::string, std::int64_t>>;

// `unzip -l`: the rows between its two dashed lines, "<length> <date> <time> <name>".
ToolListing unzipListing(const std::string& zip) {
    const ShellResult listed = runCommand("/usr/bin/env", {"LC_ALL=C", "TZ=UTC", "unzip", "-l", zip}, 60.0);
    EXPECT_EQ(listed.exit, 0) << listed.err;
    ToolListing rows;
    std::istringstream lines(listed.out);
    int dashes = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("---------")) {
            ++dashes;
            continue;
        }
        if (dashes != 1) continue;
        std::istringstream fields(line);
        std::int64_t length = 0;
        std::string date, time, name;
        fields >> length >> date >> time;
        std::getline(fields >> std::ws, name);
        rows.emplace_back(name, length);
    }
    return rows;
}

// `tar -tvf`: "<mode> <owner/group> <size> <date> <time> <name>" a row.
ToolListing tarListing(const std::string& tar) {
    const ShellResult listed = runCommand("/usr/bin/env", {"LC_ALL=C", "TZ=UTC", "tar", "-tvf", tar}, 60.0);
    EXPECT_EQ(listed.exit, 0) << listed.err;
    ToolListing rows;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string mode, owner, date, time, name;
        std::int64_t size = 0;
        fields >> mode >> owner >> size >> date >> time;
        std::getline(fields >> std::ws, name);
        rows.emplace_back(name, size);
    }
    return rows;
}

// Each folder row's sum of the sizes of every row under it, as the tool lists them.
std::map<std::string, std::int64_t> folderSums(const ToolListing& rows) {
    std::map<std::string, std::int64_t> sums;
    for (const auto& [folder, size] : rows) {
        if (!folder.ends_with('/')) continue;
        std::int64_t& sum = sums[folder];
        for (const auto& [name, bytes] : rows) {
            if (name != folder && name.starts_with(folder)) sum += bytes;
        }
    }
    return sums;
}

// A zip and a tar of nested folders holding more entries than the preview
// keeps: every folder shown weighs what the tool lists under it, its entries
// past the fortieth included, and the archive's total is the tool's.
TEST(CleanInsideLoadingTest, AFolderInAnArchiveWeighsEverythingTheToolListsUnderIt) {
    TempFolder temp;
    for (int i = 0; i < 30; ++i) temp.write("tree/a/b/photo" + std::to_string(i) + ".raw", std::string(1'000 + 37 * i, 'b'));
    for (int i = 0; i < 30; ++i) temp.write("tree/a/d/clip" + std::to_string(i) + ".mov", std::string(2'000 + 91 * i, 'd'));
    temp.write("tree/a/b/e/deep.txt", std::string(12'345, 'e'));
    temp.write("tree/c.bin", std::string(3'000, 'c'));
    temp.mkdir("tree/empty");
    const ShellResult zipped = runCommand("/usr/bin/env", {"-C", temp / "tree", "zip", "-q", "-r", temp / "nested.zip",
                                                           "a", "c.bin", "empty"}, 60.0);
    ASSERT_EQ(zipped.exit, 0) << zipped.err;
    const ShellResult tarred = runCommand("/usr/bin/tar", {"-C", temp / "tree", "-czf", temp / "nested.tar.gz",
                                                           "a", "c.bin", "empty"}, 60.0);
    ASSERT_EQ(tarred.exit, 0) << tarred.err;

    for (const auto& [archivePath, rows] : {std::pair{temp / "nested.zip", unzipListing(temp / "nested.zip")},
                                            std::pair{temp / "nested.tar.gz", tarListing(temp / "nested.tar.gz")}}) {
        ASSERT_GT(rows.size(), ArchivePeek::kMaxEntries) << archivePath;
        const auto sums = folderSums(rows);
        ASSERT_TRUE(sums.contains("a/") && sums.contains("a/b/") && sums.contains("empty/")) << archivePath;
        std::int64_t total = 0;
        for (const auto& row : rows) total += row.second;

        const auto inside = load(archivePath, toolsWith());
        ASSERT_TRUE(std::holds_alternative<CleanInside::Archive>(inside.value)) << archivePath;
        const auto& archive = std::get<CleanInside::Archive>(inside.value);
        EXPECT_EQ(archive.count, std::ssize(rows)) << archivePath;
        EXPECT_EQ(archive.unpacked, total) << archivePath;
        int folders = 0;
        for (const auto& entry : archive.entries) {
            if (!entry.isDirectory) continue;
            ++folders;
            ASSERT_TRUE(sums.contains(entry.id)) << archivePath << " " << entry.id;
            EXPECT_EQ(entry.bytes, sums.at(entry.id)) << archivePath << " " << entry.id;
        }
        EXPECT_GE(folders, 3) << archivePath;  // a, b and empty at least
    }
}

// A folder listed after what it holds, or a file of the same beginning
// beside it, counts only what lies under it.
TEST(CleanInsideLoadingTest, AFolderListedAfterItsFilesStillWeighsThem) {
    TempFolder temp;
    const std::string zip = temp / "late.zip";
    ASSERT_TRUE(test::writeZip(zip, {{"a/x.txt", std::string(400, 'x')},
                                     {"a/", ""},
                                     {"ab.txt", std::string(50, 'y')},
                                     {"a/y/z.txt", std::string(600, 'z')}}));
    const auto inside = load(zip, toolsWith());
    ASSERT_TRUE(std::holds_alternative<CleanInside::Archive>(inside.value));
    const auto& archive = std::get<CleanInside::Archive>(inside.value);
    ASSERT_EQ(archive.entries.size(), 2u);
    EXPECT_EQ(archive.entries[0], (CleanInsideEntry{"a/", "a", 1'000, true, 2, std::nullopt}));
    EXPECT_EQ(archive.entries[1].bytes, 50);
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
