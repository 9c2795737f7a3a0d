#include "disk/DiskLedger.h"
#include "model/VolumeCapacityReading.h"

#include "DiskTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantry {
namespace diskLedgerTest {
namespace {

using test::candidate;

DiskLedger ledger(std::int64_t capacity, std::int64_t free, std::optional<std::int64_t> posix,
                  std::vector<DiskCategoryTotals> categories) {
    return DiskLedger{capacity, VolumeFreeSpace{free, posix}, std::move(categories),
                      {BrowseLensTotals{BrowseLens::neverOpened, 7, 1}, BrowseLensTotals{BrowseLens::overAYearAgo, 3, 2}}};
}

TEST(DiskLedgerTest, ApplyingATallyMovesEveryFigure) {
    struct Case {
        const char* what;
        DiskLedger before;
        RemovalTally tally;
        DiskLedger after;
    };
    const auto docs = DiskCategoryID::documents;
    const auto photos = DiskCategoryID::photos;
    const std::vector<Case> cases{
        {"an ordinary removal",
         ledger(1000, 100, 80, {{docs, 500, 200, 10}, {photos, 300, 0, 3}}),
         {{docs, {150, 100, 4}}},
         ledger(1000, 250, 230, {{docs, 350, 100, 6}, {photos, 300, 0, 3}})},
        {"a category the ledger does not list still frees its bytes",
         ledger(1000, 100, 100, {{photos, 300, 0, 3}}),
         {{DiskCategoryID::trash, {50, 0, 1}}},
         ledger(1000, 150, 150, {{photos, 300, 0, 3}})},
        {"more than the category holds",
         ledger(1000, 100, std::nullopt, {{docs, 40, 30, 2}}),
         {{docs, {90, 90, 5}}},
         ledger(1000, 140, std::nullopt, {{docs, 0, 0, 0}})},
        {"more safe bytes than the category's",
         ledger(1000, 100, 100, {{docs, 500, 20, 10}}),
         {{docs, {60, 50, 1}}},
         ledger(1000, 160, 160, {{docs, 440, 0, 9}})},
        {"free never rises above capacity; POSIX free never above it",
         ledger(120, 100, 110, {{docs, 50, 0, 1}}),
         {{docs, {50, 0, 1}}},
         ledger(120, 120, 120, {{docs, 0, 0, 0}})},
        {"negative figures are clamped",
         ledger(-5, 100, 3, {{docs, 10, 0, 1}}),
         {{docs, {-20, -1, 0}}},
         ledger(0, 0, 0, {{docs, 10, 0, 1}})},
    };
    for (const auto& item : cases) EXPECT_EQ(item.before.applying(item.tally), item.after) << item.what;

    DiskLedger odd = ledger(-5, 10, std::nullopt, {{docs, 1, 1, 1}});
    EXPECT_EQ(odd.applying({}), odd);
}

TEST(DiskLedgerTest, TallyCountsEachRemovedPathOnceByItsFirstList) {
    auto safe = std::vector<EvidencedFile>{{candidate("/h/a.log", 100, DiskCategoryID::systemData), EvidenceKind::quietCache}};
    auto needsYou = std::vector<ReviewFile>{{candidate("/h/b.mov", 50, DiskCategoryID::movies), NeedsYouReason::onlyCopyOnThisMac}};
    auto everything = std::vector<FileCandidate>{candidate("/h/a.log", 100, DiskCategoryID::systemData),
                                                 candidate("/h/b.mov", 50, DiskCategoryID::movies),
                                                 candidate("/h/c.pdf", 7), candidate("/h/dir/d.pdf", 3)};
    auto tally = CategoryRemoval::tally({"/h/a.log", "/h/a.log", "/h/b.mov", "/h/c.pdf", "/h/dir", "/h/nowhere"}, safe,
                                        needsYou, everything);
    EXPECT_EQ(tally, (RemovalTally{{DiskCategoryID::systemData, {100, 100, 1}},
                                   {DiskCategoryID::movies, {50, 0, 1}},
                                   {DiskCategoryID::documents, {7, 0, 1}}}));
}

// A real Trash: the plan removes an entry whole (its files/ item and its
// .trashinfo), and the files the scan listed inside it leave their category.
TEST(DiskLedgerTest, TallyCountsTheFilesOfATrashEntryThatWentWhole) {
    test::TempFolder folder;
    const std::string trash = folder.mkdir("home/.local/share/Trash");
    folder.mkdir("home/.local/share/Trash/files/Old Photos/2019");
    folder.mkdir("home/.local/share/Trash/info");
    folder.mkdir("home/Pictures/Old Photos");
    const std::string entry = trash + "/files/Old Photos";
    const std::string info = trash + "/info/Old Photos.trashinfo";
    const auto everything = std::vector<FileCandidate>{
        candidate(entry + "/beach.jpg", 40, DiskCategoryID::trash), candidate(entry + "/2019/dune.jpg", 60, DiskCategoryID::trash),
        candidate(trash + "/files/notes.txt", 5, DiskCategoryID::trash),
        // The same name outside the Trash is not the entry's.
        candidate(folder.path() + "/home/Pictures/Old Photos/beach.jpg", 70, DiskCategoryID::photos)};
    struct Case {
        const char* what;
        std::vector<std::string> removed;
        RemovalTally tally;
    };
    const std::vector<Case> cases{
        {"the entry and its record", {entry, info}, {{DiskCategoryID::trash, {100, 0, 2}}}},
        {"the entry alone", {entry}, {{DiskCategoryID::trash, {100, 0, 2}}}},
        {"only the record", {info}, {}},
        {"the entry and a file of it listed too", {entry, entry + "/beach.jpg"}, {{DiskCategoryID::trash, {100, 0, 2}}}},
        {"a folder outside any Trash counts nothing under it", {folder.path() + "/home/Pictures/Old Photos"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CategoryRemoval::tally(c.removed, {}, {}, everything), c.tally);
    }
}

// A file deleted from deeper in Browse than the scan listed: the listed
// folder it lay in gives up what it held; a folder above it that went too
// already holds it, and a path under no listed folder adds nothing.
TEST(DiskLedgerTest, TallyCountsWhatWentFromInsideAListedFolder) {
    auto projects = candidate("/h/Projects", 900, DiskCategoryID::other);
    projects.isDirectory = true;
    auto film = candidate("/h/Videos/Trip", 4'000, DiskCategoryID::movies);
    film.isDirectory = true;
    const auto everything =
        std::vector<FileCandidate>{projects, film, candidate("/h/Projects-notes.txt", 11, DiskCategoryID::other)};
    using Item = RemovalNotice::Item;
    struct Case {
        const char* what;
        std::vector<std::string> removed;
        std::vector<Item> went;
        RemovalTally tally;
    };
    const std::vector<Case> cases{
        {"three levels down", {"/h/Projects/one/two/capture.raw"}, {{"/h/Projects/one/two/capture.raw", 500, 500}},
         {{DiskCategoryID::other, {500, 0, 1}}}},
        {"two folders, each its own", {"/h/Projects/a.bin", "/h/Videos/Trip/b.mkv"},
         {{"/h/Projects/a.bin", 30, 30}, {"/h/Videos/Trip/b.mkv", 70, 0}},
         {{DiskCategoryID::other, {30, 0, 1}}, {DiskCategoryID::movies, {70, 0, 1}}}},
        {"the listed folder went too: once", {"/h/Projects", "/h/Projects/a.bin"},
         {{"/h/Projects", 900, 900}, {"/h/Projects/a.bin", 30, 30}}, {{DiskCategoryID::other, {900, 0, 1}}}},
        {"an unlisted folder above it went", {"/h/Projects/one", "/h/Projects/one/a.bin"},
         {{"/h/Projects/one", 400, 400}, {"/h/Projects/one/a.bin", 30, 30}}, {{DiskCategoryID::other, {400, 0, 1}}}},
        {"a name that only starts like the folder", {"/h/Projects-old/x"}, {{"/h/Projects-old/x", 5, 5}}, {}},
        {"no word of what it held", {"/h/Projects/a.bin"}, {}, {}},
        {"said to have gone but not removed", {}, {{"/h/Projects/a.bin", 30, 30}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CategoryRemoval::tally(c.removed, {}, {}, everything, c.went), c.tally);
    }
}

TEST(DiskLedgerTest, UnlistedRemovableAndTotals) {
    auto full = ledger(1000, 200, 200, {{DiskCategoryID::documents, 500, 300, 1}, {DiskCategoryID::photos, 100, 600, 1}});
    EXPECT_EQ(full.usedBytes(), 800);
    EXPECT_EQ(full.unlistedBytes(), 200);
    EXPECT_EQ(full.removableBytes(), 800);  // capped at the bytes in use
    EXPECT_EQ(full.totals(DiskCategoryID::photos)->totalBytes, 100);
    EXPECT_EQ(full.totals(DiskCategoryID::trash), std::nullopt);

    EXPECT_EQ(ledger(1000, 200, 200, {{DiskCategoryID::documents, 900, 0, 1}}).unlistedBytes(), 0);
    EXPECT_EQ(ledger(1000, 200, 200, {}).unlistedBytes(), 800);
    EXPECT_EQ(ledger(100, 300, 300, {{DiskCategoryID::documents, 50, 50, 1}}).removableBytes(), 0);
    EXPECT_EQ((VolumeFreeSpace{100, 60}).purgeableBytes(), 40);
    EXPECT_EQ((VolumeFreeSpace{100, 160}).purgeableBytes(), 0);
    EXPECT_EQ((VolumeFreeSpace{100, std::nullopt}).purgeableBytes(), 0);
}

TEST(VolumeCapacityReadingTest, ReadsTheVolumeOfAPathAndNothingForNoPath) {
    auto reading = VolumeCapacityReading::read(std::filesystem::temp_directory_path().string());
    ASSERT_TRUE(reading.has_value());
    EXPECT_GT(reading->capacity, 0);
    EXPECT_GE(reading->free.importantUsageBytes, 0);
    EXPECT_LE(reading->free.importantUsageBytes, reading->capacity);
    // Linux purges nothing on demand: both free figures agree.
    EXPECT_EQ(reading->free.posixBytes, reading->free.importantUsageBytes);
    EXPECT_EQ(VolumeCapacityReading::read("/no/such/place/at/all"), std::nullopt);
}

}  // namespace
}  // namespace diskLedgerTest
}  // namespace vantry
