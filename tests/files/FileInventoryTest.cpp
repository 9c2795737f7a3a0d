/*
 * Builds small trees in a temporary folder, runs the file walk, the top-level measuring, the cache
 * grouping and the size walk over them, and compares items, sizes and error counts with values
 * worked out separately. Expected order comes from a plain recursive listing of the same tree, and
 * expected sizes from what the written files occupy on disk, so neither depends on the file
 * system's listing order or block size. The tree must not change between the expected list and the
 * walk. The lookahead and the access time probe outlive a single walk, so tests that change them
 * put them back.
 */
#include "files/FileInventory.h"
#include "files/PackageFolders.h"
#include "files/FileUse.h"
#include "base/PathText.h"
#include "files/FilesTestSupport.h"
#include "support/PinnedCores.h"
#include "support/TestEnvironment.h"

#include "FilesBenchTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace vantry {
namespace fileInventoryTest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// For walks that must run to their end. Tests about stopping pass a predicate of their own.
const StopPredicate never = [] { return false; };

// The order a depth-first walk in listing order meets files, skipping links,
// empty files and package contents: the oracle for item order.
void referenceOrder(const std::string& folder, std::vector<std::string>& out) {
    // The iterator gives entries unsorted, as the system lists them. The comparison relies on an
    // unchanged folder being listed in the same order twice, so sorting here would break it.
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string path = entry.path().string();
        // This check has to come first: is_directory() and is_regular_file() follow links, so a
        // link to a folder would otherwise be walked as a folder.
        if (entry.is_symlink()) continue;
        if (entry.is_directory()) {
            if (PackageFolders::isPackageName(entry.path().filename().string())) {
                // A package goes in as a single entry at the point where it is met, and nothing
                // below it is listed. The name is only asked about for folders, so a plain file
                // called notes.app falls through to the file branch.
                out.push_back(path);
            } else {
                referenceOrder(path, out);
            }
        } else if (entry.is_regular_file() && test::allocated(path) > 0) {
            // The test is on allocated space and not on length, so a file that occupies no blocks
            // is left out whatever length it reports.
            out.push_back(path);
        }
    }
}

// Keeps the items in result order, so comparing the list also checks the order of the walk.
std::vector<std::string> pathsOf(const InventoryResult& result) {
    std::vector<std::string> paths;
    for (const auto& item : result.items) paths.push_back(item.candidate.path);
    return paths;
}

// Starts from an empty list. The two-argument form appends to the list it is given, which lets its
// recursion share one vector.
std::vector<std::string> referenceOrder(const std::string& folder) {
    std::vector<std::string> order;
    referenceOrder(folder, order);
    return order;
}

class FileInventoryTest : public ::testing::Test {
protected:
    // Google Test runs this after a failed ASSERT too, so a probe set by one test cannot change
    // the last-opened values of the next.
    void TearDown() override { FileUse::setAccessTimeProbeForTesting({}); }
    // A small tree of the bench generator's, in a folder named after its shape.
    std::string generatedTree(const bench::TreeShape& shape) {
        // The shape's name becomes the folder's name, so shapes used within one test need
        // different names to get separate roots.
        const std::string root = temp.mkdir(shape.name);
        bench::writeTree(root, shape);
        return root;
    }
    test::TempFolder temp;
};

// Each entry of the tree stands for one rule: a hidden file and a plain file named like a package
// are items, an empty file and links are not, and a package folder is one item in place of its
// contents.
TEST_F(FileInventoryTest, FilesWalkFindsFilesAndPackagesInWalkOrder) {
    temp.write("root/a.txt", "alpha");
    temp.write("root/.hidden", "hidden");
    temp.write("root/empty.txt", "");
    test::writeBytes(temp / "root/sub/deep/big.bin", 70'000, 1);
    temp.write("root/sub/b.txt", "b");
    temp.write("root/Tool.app/Contents/Info.plist", "<plist/>");
    test::writeBytes(temp / "root/Tool.app/Contents/MacOS/Tool", 20'000, 2);
    temp.write("root/notes.app", "a file with a package name");
    // This file lies outside the root and can be reached from it only through the two links below.
    test::writeBytes(temp / "elsewhere/large.bin", 100'000, 3);
    temp.symlink("root/link-to-folder", temp / "elsewhere");
    temp.symlink("root/link-to-file", temp / "elsewhere/large.bin");
    for (int index = 0; index < 40; ++index) temp.write("root/many/f" + std::to_string(index), "x");

    auto result = FileInventory::files(temp / "root", DiskCategoryID::documents, 256, never);

    std::vector<std::string> expected;
    referenceOrder(temp / "root", expected);
    EXPECT_EQ(pathsOf(result), expected);
    EXPECT_EQ(result.unreadableLocations, 0);
    EXPECT_FALSE(result.rootUnreadable);
    EXPECT_EQ(result.blockedEntries, 0);

    std::map<std::string, InventoryItem> byPath;
    std::int64_t sum = 0;
    for (const auto& item : result.items) {
        byPath[item.candidate.path] = item;
        sum += item.candidate.bytes;
    }
    // The running total equals the plain sum only because no file here has a second hard link.
    // Data with several names enters the total once, as the hard link test shows.
    EXPECT_EQ(result.bytesSeen, sum);
    EXPECT_FALSE(byPath.contains(temp / "root/empty.txt"));
    EXPECT_TRUE(byPath.contains(temp / "root/.hidden"));
    EXPECT_TRUE(byPath.contains(temp / "root/notes.app"));
    EXPECT_FALSE(byPath.contains(temp / "root/Tool.app/Contents/Info.plist"));
    // Catches a followed link that comes out under its resolved path. One that comes out under the
    // link's own path would already fail the comparison with the expected order.
    for (const auto& [path, item] : byPath) EXPECT_FALSE(path.starts_with(temp / "elsewhere")) << path;

    const auto& bundle = byPath.at(temp / "root/Tool.app");
    // A package is a folder on disk but is presented as a file, with the allocated sizes of
    // everything inside it added together.
    EXPECT_FALSE(bundle.candidate.isDirectory);
    EXPECT_EQ(bundle.candidate.name, "Tool.app");
    EXPECT_EQ(bundle.candidate.bytes, test::allocated(temp / "root/Tool.app/Contents/Info.plist") +
                                          test::allocated(temp / "root/Tool.app/Contents/MacOS/Tool"));
    const auto& big = byPath.at(temp / "root/sub/deep/big.bin");
    EXPECT_EQ(big.candidate.bytes, test::allocated(temp / "root/sub/deep/big.bin"));
    EXPECT_EQ(big.candidate.category, DiskCategoryID::documents);
    // The walk leaves the use count empty and the facts at their defaults.
    EXPECT_EQ(big.candidate.useCount, std::nullopt);
    EXPECT_EQ(big.facts, FileFacts{});
}

TEST_F(FileInventoryTest, FilesWalkReportsEveryNItemsAndOnceAtTheEnd) {
    for (int index = 0; index < 600; ++index) {
        // Seven folders get 85 or 86 files each, so a count of 256 can only be reached by counting
        // across folders and not within one.
        temp.write("root/d" + std::to_string(index % 7) + "/f" + std::to_string(index), "x");
    }
    std::vector<std::pair<std::string, int>> reports;
    std::vector<std::int64_t> bytes;
    auto result = FileInventory::files(temp / "root", DiskCategoryID::other, 256, never,
                                       [&](const std::string& path, std::int64_t seen, int count) {
                                           reports.emplace_back(path, count);
                                           bytes.push_back(seen);
                                       });
    ASSERT_EQ(result.items.size(), 600u);
    // With 600 items and an interval of 256, reports come at 256 and 512. The next multiple, 768,
    // is never reached, so the third report is the closing one.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].second, 256);
    // A periodic report names the item that completed the count, hence index 255 for count 256.
    // The closing report names the root instead.
    EXPECT_EQ(reports[0].first, result.items[255].candidate.path);
    EXPECT_EQ(reports[1].second, 512);
    EXPECT_EQ(reports[1].first, result.items[511].candidate.path);
    EXPECT_EQ(reports[2], std::make_pair(temp / "root", 600));
    EXPECT_EQ(bytes[2], result.bytesSeen);
}

TEST_F(FileInventoryTest, StoppedFilesWalkKeepsWhatItHadSendsTheLastReportAndSkipsLastUse) {
    for (int index = 0; index < 400; ++index) {
        temp.write("root/d" + std::to_string(index % 20) + "/f" + std::to_string(index), "x");
    }
    std::atomic<int> asked{0};
    // The first 150 questions are answered with false and each later one with true, so the stop
    // never takes itself back. The counter is atomic because the predicate may be asked from
    // several threads.
    StopPredicate stop = [&] { return ++asked > 150; };
    std::vector<int> counts;
    // The interval of 1000 is larger than the 400 files, so no periodic report can occur and the
    // only one expected is the closing report, which a stopped walk still sends.
    auto result = FileInventory::files(temp / "root", DiskCategoryID::other, 1000, stop,
                                       [&](const std::string& path, std::int64_t, int count) {
                                           EXPECT_EQ(path, temp / "root");
                                           counts.push_back(count);
                                       });
    // Holds as long as a walk over these 20 folders asks the predicate more than 150 times before
    // it has every file. A walk that asks less often would finish and fail here.
    EXPECT_LT(result.items.size(), 400u);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0], static_cast<int>(result.items.size()));
    // Last use stays unmeasured on each item that a stopped walk kept, including those found
    // before the stop.
    for (const auto& item : result.items) EXPECT_EQ(item.candidate.lastOpened, LastOpened::unmeasured());
    // What was kept is a prefix of the full walk.
    auto full = FileInventory::files(temp / "root", DiskCategoryID::other, 256, never);
    auto kept = pathsOf(result);
    auto all = pathsOf(full);
    // The three-iterator std::equal below reads as many elements from the second list as the first
    // one holds, so the second must be at least as long.
    ASSERT_LE(kept.size(), all.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), all.begin()));
}

TEST_F(FileInventoryTest, LastOpenedFollowsAccessAndModificationTimes) {
    Date written = sys_days{2023y / January / 10};
    std::string opened = temp.write("root/opened.txt", "read later");
    std::string unread = temp.write("root/unread.txt", "never read");
    // Access 30 days after writing, 9 February 2023, counts as an opening at that time. Access
    // equal to the modification time, as for the second file, counts as never opened.
    test::setTimes(opened, written + days(30), written);
    test::setTimes(unread, written, written);

    auto result = FileInventory::files(temp / "root", DiskCategoryID::other, 256, never);
    std::map<std::string, LastOpened> seen;
    for (const auto& item : result.items) seen.emplace(item.candidate.name, item.candidate.lastOpened);
    EXPECT_EQ(seen.at("opened.txt"), LastOpened::at(written + days(30)));
    EXPECT_EQ(seen.at("unread.txt"), LastOpened::never());

    // The probe now answers that access times cannot be relied on. The times on disk are still the
    // same, yet each item must turn unmeasured, not keep a value or become never opened.
    FileUse::setAccessTimeProbeForTesting([](const std::string&) { return std::optional<bool>(false); });
    result = FileInventory::files(temp / "root", DiskCategoryID::other, 256, never);
    for (const auto& item : result.items) EXPECT_EQ(item.candidate.lastOpened, LastOpened::unmeasured());
}

TEST_F(FileInventoryTest, MeasuringDoesNotMoveAccessTimes) {
    Date written = sys_days{2023y / January / 10};
    std::string file = test::writeBytes(temp / "root/Pack.app/Contents/data", 5000, 9);
    std::string folder = temp / "root/Pack.app";
    // Times are set only once the file is in place, because creating an entry changes its folder's
    // modification time. Access equal to modification is the telling case: a relatime mount
    // updates the access time on a read exactly when it is not later than the modification time.
    test::setTimes(file, written, written);
    test::setTimes(folder + "/Contents", written, written);
    test::setTimes(folder, written, written);
    // Both ways of measuring list the inside of the package, one for a single item and one for a
    // top-level entry, so both have to leave the times alone. No reference listing is made here,
    // since that would itself read the folders.
    FileInventory::files(temp / "root", DiskCategoryID::other, 256, never);
    FileInventory::topLevelItems(temp / "root", DiskCategoryID::other, never);
    EXPECT_EQ(test::accessTime(folder), written);
    EXPECT_EQ(test::accessTime(folder + "/Contents"), written);
}

TEST_F(FileInventoryTest, RootsThatAreMissingFilesOrUnreadable) {
    // A root that does not exist gives an empty result without any error, unlike a root that
    // exists but cannot be listed.
    auto missing = FileInventory::files(temp / "missing", DiskCategoryID::other, 256, never);
    EXPECT_TRUE(missing.items.empty());
    EXPECT_FALSE(missing.rootUnreadable);
    EXPECT_EQ(missing.unreadableLocations, 0);

    std::string file = temp.write("plain.txt", "x");
    // A plain file as root cannot be listed, so it is flagged as unreadable and is not returned as
    // a single item.
    EXPECT_TRUE(FileInventory::files(file, DiskCategoryID::other, 256, never).rootUnreadable);
    EXPECT_TRUE(FileInventory::topLevelItems(file, DiskCategoryID::other, never).rootUnreadable);
    EXPECT_FALSE(FileInventory::topLevelItems(temp / "missing", DiskCategoryID::other, never).rootUnreadable);

    // The superuser is not held back by permission bits, so this guard must stay alive for as long
    // as the locked folder is being walked.
    test::ScopedFilePermissionsEnforced enforced;
    std::string locked = temp.mkdir("locked");
    temp.write("locked/inside.txt", "x");
    ::chmod(locked.c_str(), 0);
    EXPECT_TRUE(FileInventory::isUnlistable(locked));
    auto result = FileInventory::files(locked, DiskCategoryID::other, 256, never);
    EXPECT_TRUE(result.rootUnreadable);
    // A locked root is flagged and is also counted as one unreadable location. The mode is put
    // back afterwards so that the folder can be cleared away.
    EXPECT_EQ(result.unreadableLocations, 1);
    EXPECT_TRUE(FileInventory::topLevelItems(locked, DiskCategoryID::other, never).rootUnreadable);
    ::chmod(locked.c_str(), 0755);
    // Unlistable means present but closed. A missing folder does not qualify.
    EXPECT_FALSE(FileInventory::isUnlistable(temp / "missing"));
}

// Sub-folders are handed out from their parent's listing and opened below the
// walk's root without a status read first; what they hold, and what cannot be
// read, comes out as a status read beforehand would have had it.
TEST_F(FileInventoryTest, SubFoldersOpenedWithoutAStatusFirstGiveWhatTheyHold) {
    // Making and locking are separate steps because nothing can be written into a folder once it
    // is locked.
    struct Case {
        const char* name;
        std::function<void(test::TempFolder&)> make;  // under "root/a"
        std::function<void(test::TempFolder&)> lock;  // just before the walk
        std::vector<std::string> items;               // below the root, sorted
        int unreadable;
    };
    const Case cases[] = {
        {"nested folders",
         [](test::TempFolder& t) {
             t.write("root/a/b/c/deep.txt", "d");
             t.write("root/a/b/mid.txt", "m");
         },
         {}, {"a/b/c/deep.txt", "a/b/mid.txt"}, 0},
        {"a package among folders",
         [](test::TempFolder& t) {
             t.write("root/a/Tool.app/Contents/Info.plist", "p");
             t.write("root/a/b/one.txt", "1");
         },
         {}, {"a/Tool.app", "a/b/one.txt"}, 0},
        {"a locked folder",
         [](test::TempFolder& t) {
             t.write("root/a/locked/secret.txt", "s");
             t.write("root/a/open.txt", "o");
         },
         [](test::TempFolder& t) { ::chmod((t / "root/a/locked").c_str(), 0); }, {"a/open.txt"}, 1},
        // Listed but not searchable: each entry, folder or file, counts once.
        {"a folder that lists but cannot be entered",
         [](test::TempFolder& t) {
             // The expected 2 are one.txt and sub, whose names can be read but not their status.
             // The file two.txt lies below a folder that is never entered, so it adds nothing.
             t.write("root/a/one.txt", "1");
             t.write("root/a/sub/two.txt", "2");
         },
         [](test::TempFolder& t) { ::chmod((t / "root/a").c_str(), 0444); }, {}, 2},
        {"a link to a folder outside",
         [](test::TempFolder& t) {
             t.write("outside/x.txt", "x");
             // The link is neither an item nor an unreadable place, so the case expects only
             // kept.txt and a count of 0.
             t.symlink("root/a/link", t / "outside");
             t.write("root/a/kept.txt", "k");
         },
         {}, {"a/kept.txt"}, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        test::ScopedFilePermissionsEnforced enforced;
        // Each case gets a tree of its own. It is declared after the guard, so it is destroyed
        // first, while the guard still holds.
        test::TempFolder tree;
        each.make(tree);
        // Most cases lock nothing and leave this function empty. Calling an empty std::function
        // would throw.
        if (each.lock) each.lock(tree);
        const std::string root = tree / "root";
        auto walk = FileInventory::files(root, DiskCategoryID::other, 256, never);
        std::vector<std::string> found;
        // The extra 1 drops the slash after the root, turning "<root>/a/open.txt" into
        // "a/open.txt". Sorting afterwards makes the result independent of listing order.
        for (const auto& path : pathsOf(walk)) found.push_back(path.substr(root.size() + 1));
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, each.items);
        EXPECT_EQ(walk.unreadableLocations, each.unreadable);
        ::chmod((tree / "root/a").c_str(), 0755);
        // The parent's mode has to be restored before this line, because with 0444 nothing inside
        // it can be looked up.
        if (fs::exists(tree / "root/a/locked")) ::chmod((tree / "root/a/locked").c_str(), 0755);
    }
}

TEST_F(FileInventoryTest, UnreadableFoldersAreCountedAndTopLevelOnesBlocked) {
    test::ScopedFilePermissionsEnforced enforced;
    // The tree holds one locked folder at the top and one a level down, to tell blocked entries
    // from other unreadable places. The secrets are written before the modes are taken away.
    temp.write("root/open/a.txt", "a");
    std::string locked = temp.mkdir("root/open/locked");
    temp.write("root/open/locked/secret.txt", "s");
    std::string lockedTop = temp.mkdir("root/LockedTop");
    temp.write("root/LockedTop/secret.txt", "s");
    temp.mkdir("root/EmptyFolder");
    ::chmod(locked.c_str(), 0);
    ::chmod(lockedTop.c_str(), 0);

    auto walk = FileInventory::files(temp / "root", DiskCategoryID::other, 256, never);
    // The file walk counts both locked folders as unreadable and reports no blocked entries. Its
    // one item is a.txt.
    EXPECT_EQ(walk.unreadableLocations, 2);
    EXPECT_EQ(walk.items.size(), 1u);
    EXPECT_EQ(walk.blockedEntries, 0);

    auto top = FileInventory::topLevelItems(temp / "root", DiskCategoryID::other, never);
    // Only a direct entry of the root can be blocked, so LockedTop counts and the folder locked
    // inside open does not. Both still count as unreadable, which gives 2.
    EXPECT_EQ(top.blockedEntries, 1);
    EXPECT_EQ(top.unreadableLocations, 2);
    // What could be read of open is enough to keep it as an item. EmptyFolder is left out without
    // being counted as blocked.
    ASSERT_EQ(top.items.size(), 1u);
    EXPECT_EQ(top.items[0].candidate.name, "open");

    auto groups = FileInventory::cacheGroups(temp / "root", DiskCategoryID::systemData, never);
    EXPECT_EQ(groups.blockedEntries, 1);
    ASSERT_EQ(groups.items.size(), 1u);
    ::chmod(locked.c_str(), 0755);
    ::chmod(lockedTop.c_str(), 0755);
}

TEST_F(FileInventoryTest, TopLevelItemsMeasureEachEntryWhole) {
    test::writeBytes(temp / "root/Folder/one.bin", 9000, 1);
    test::writeBytes(temp / "root/Folder/sub/two.bin", 9000, 2);
    temp.write("root/Folder/.dotfile", "hidden inside counts");
    test::writeBytes(temp / "root/Bundle.app/Contents/exe", 5000, 3);
    test::writeBytes(temp / "root/file.bin", 3000, 4);
    // A hidden entry directly in the root is skipped, while the dotfile inside Folder adds to that
    // folder's size.
    temp.write("root/.hidden-top", "skipped");
    temp.mkdir("root/Empty");
    temp.symlink("root/LinkToFolder", temp / "root/Folder");

    // The lock lets the callback run on several threads at once. Taking the maximum makes the
    // result independent of the order in which the counts arrive.
    std::mutex mutex;
    int lastFiles = 0;
    auto result = FileInventory::topLevelItems(temp / "root", DiskCategoryID::downloads, never,
                                               [&](const std::string&, std::int64_t, int files) {
                                                   std::lock_guard lock(mutex);
                                                   lastFiles = std::max(lastFiles, files);
                                               });
    std::map<std::string, FileCandidate> byName;
    for (const auto& item : result.items) byName[item.candidate.name] = item.candidate;
    // Folder, Bundle.app and file.bin remain. The hidden file, the empty folder and the link give
    // no item.
    EXPECT_EQ(byName.size(), 3u);
    EXPECT_TRUE(byName.at("Folder").isDirectory);
    EXPECT_EQ(byName.at("Folder").bytes, test::allocated(temp / "root/Folder/one.bin") +
                                             test::allocated(temp / "root/Folder/sub/two.bin") +
                                             test::allocated(temp / "root/Folder/.dotfile"));
    EXPECT_FALSE(byName.at("Bundle.app").isDirectory);
    EXPECT_FALSE(byName.at("file.bin").isDirectory);
    EXPECT_EQ(byName.at("file.bin").bytes, test::allocated(temp / "root/file.bin"));
    EXPECT_NE(byName.at("file.bin").lastOpened, LastOpened::unmeasured());
    EXPECT_EQ(result.blockedEntries, 0);
    // Files counted over all entries: three in Folder, one in the bundle, the file itself, the link.
    EXPECT_EQ(lastFiles, 6);

    // Cache groups are folders only, so file.bin drops out. Here the package is flagged as a
    // folder, unlike in the top-level items above, and neither creation time nor last use is
    // filled in.
    auto groups = FileInventory::cacheGroups(temp / "root", DiskCategoryID::systemData, never);
    std::set<std::string> names;
    for (const auto& item : groups.items) {
        names.insert(item.candidate.name);
        EXPECT_TRUE(item.candidate.isDirectory);
        EXPECT_EQ(item.candidate.created, std::nullopt);
        EXPECT_EQ(item.candidate.lastOpened, LastOpened::unmeasured());
    }
    EXPECT_EQ(names, (std::set<std::string>{"Folder", "Bundle.app"}));
}

TEST_F(FileInventoryTest, AllocatedSizeWalk) {
    std::string file = test::writeBytes(temp / "tree/a.bin", 10'000, 1);
    test::writeBytes(temp / "tree/sub/b.bin", 10'000, 2);
    temp.symlink("tree/link", temp / "tree/sub");
    auto totals = FileInventory::allocatedSize(temp / "tree", never);
    ASSERT_TRUE(totals);
    // The link inside the tree adds no file, and the folder it points to is counted once, through
    // its real path.
    EXPECT_EQ(totals->files, 2);
    EXPECT_EQ(totals->bytes, test::allocated(file) + test::allocated(temp / "tree/sub/b.bin"));
    EXPECT_EQ(totals->unreadable, 0);

    auto link = FileInventory::allocatedSize(temp / "tree/link", never);
    ASSERT_TRUE(link);
    // A link given as the starting point is not followed either: it measures 0 bytes although its
    // target holds b.bin.
    EXPECT_EQ(link->bytes, 0);
    auto single = FileInventory::allocatedSize(file, never);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->files, 1);
    auto missing = FileInventory::allocatedSize(temp / "nothing", never);
    ASSERT_TRUE(missing);
    // A missing path still yields totals, with itself counted as unreadable. An empty path yields
    // no totals at all, so callers have to tell the two apart.
    EXPECT_EQ(missing->unreadable, 1);
    EXPECT_FALSE(FileInventory::allocatedSize("", never));

    for (int index = 0; index < 1100; ++index) temp.write("many/f" + std::to_string(index), "x");
    std::vector<int> steps;
    FileInventory::allocatedSize(temp / "many", never,
                                 [&](const FileInventory::WalkTotals& sofar) { steps.push_back(sofar.files); });
    // Progress comes at each multiple of 512 files. With 1100 files that is 512 and 1024, and
    // unlike the file walk there is no closing call for the rest.
    EXPECT_EQ(steps, (std::vector<int>{512, 1024}));
}

TEST_F(FileInventoryTest, MountedFileSystemsInsideTheTreeAreNotEntered) {
    temp.write("root/mine.txt", "mine");
    std::string mountPoint = temp.mkdir("root/mnt");
    std::string root = temp / "root";
    // The checks inside are folded into one bool, which comes back wrapped in an optional. No
    // value means that the mount could not be made, and the test is then skipped, not failed.
    auto outcome = test::withMountedTmpfs(mountPoint, [&] {
        // Written after mounting, so the file lives on the other file system. If a walk entered
        // the mount, its counts would be 2 where 1 is expected.
        test::writeBytes(mountPoint + "/remote.bin", 50'000, 5);
        auto walk = FileInventory::files(root, DiskCategoryID::other, 256, never);
        auto sized = FileInventory::allocatedSize(root, never);
        auto top = FileInventory::topLevelItems(root, DiskCategoryID::other, never);
        // Left out as another file system, not as a place that could not be read.
        bool walkOk = walk.items.size() == 1 && walk.items[0].candidate.name == "mine.txt" &&
                      walk.unreadableLocations == 0;
        bool sizeOk = sized && sized->files == 1;
        bool topOk = top.items.size() == 1;
        return walkOk && sizeOk && topOk;
    });
    if (!outcome) GTEST_SKIP() << "private mounts are not allowed here";
    EXPECT_TRUE(*outcome);
}

TEST_F(FileInventoryTest, FilesWalkOverManySmallFoldersFindsEveryFileEveryTime) {
    // Folders listed quickly make the caller list some itself while the
    // workers are woken; those must never be touched again once committed.
    std::function<void(const std::string&, int)> grow = [&](const std::string& folder, int depth) {
        // The depth in the loop condition ends the recursion. Each call makes six folders with one
        // file in each, so depth 4 gives 6 + 36 + 216 + 1296 = 1554 files.
        for (int index = 0; depth > 0 && index < 6; ++index) {
            std::string child = folder + "/f" + std::to_string(index);
            // The write helper takes a path below the temporary folder, so that prefix and its
            // slash are cut off first.
            temp.write(child.substr(temp.path().size() + 1) + "/x", "x");
            grow(child, depth - 1);
        }
    };
    std::string root = temp.mkdir("wide");
    grow(root, 4);
    // The hand-over between threads differs from run to run, so one good round proves little.
    for (int round = 0; round < 20; ++round) {
        auto result = FileInventory::files(root, DiskCategoryID::other, 256, never);
        ASSERT_EQ(result.items.size(), 6u + 36u + 216u + 1296u) << "round " << round;
    }
}

TEST_F(FileInventoryTest, WorkersHeldBackByTheLookaheadStillGiveTheWholeWalkInOrder) {
    std::string root = temp.mkdir("wide");
    for (int folder = 0; folder < 60; ++folder) {
        // Folders hold 1 to 7 files in turn, 234 in all, so that they take unequal time to list.
        // Each keeps its files one level down, in a single sub-folder.
        for (int file = 0; file < 1 + folder % 7; ++file) {
            temp.write("wide/f" + std::to_string(folder) + "/s" + std::to_string(folder % 3) + "/x" + std::to_string(file),
                       "x");
        }
    }
    std::vector<std::string> expected;
    referenceOrder(root, expected);
    // A lookahead of 8 is far below the 60 top folders. It has to be set before the walk starts
    // and stays in force for all ten rounds.
    FileInventory::setLookaheadForTesting(8);
    for (int round = 0; round < 10; ++round) {
        auto result = FileInventory::files(root, DiskCategoryID::other, 256, never);
        ASSERT_EQ(pathsOf(result), expected) << "round " << round;
    }
    FileInventory::setLookaheadForTesting(0);
}

// The bench generator's shapes, small: a flat folder (1,200 entries, read in
// stretches by several workers), a chain far longer than the lookahead below,
// a top folder holding a fifth, one folder holding all, small folders 20 deep.
TEST_F(FileInventoryTest, FilesWalkGivesTheDepthFirstItemsOnEveryShapeOfTree) {
    const bench::TreeShape shapes[] = {
        {"even", 3'200, 4, 9, 64, 0, bench::TreeLayout::even},
        {"uneven", 3'200, 4, 0, 64, 0, bench::TreeLayout::uneven},
        {"flat", 3'200, 4, 9, 64, 0, bench::TreeLayout::flat},
        {"chain", 3'200, 4, 9, 64, 0, bench::TreeLayout::chain},
        {"single", 3'200, 0, 0, 64, 0, bench::TreeLayout::single},
        {"deep", 3'200, 4, 0, 64, 0, bench::TreeLayout::deep},
    };
    for (const auto& shape : shapes) {
        const std::string root = generatedTree(shape);
        const auto expected = referenceOrder(root);
        // A shape the generator got wrong would make a tree both sides agree on.
        const auto planned = bench::treePlan(shape);
        // The plan also lists empty files, which the reference order skips, so only those with a
        // size above 0 are counted.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(std::count_if(
                                       planned.begin(), planned.end(), [](const auto& file) { return file.size > 0; })))
            << shape.name;
        std::int64_t expectedBytes = 0;
        for (const auto& path : expected) expectedBytes += test::allocated(path);
        // Every core, then two: the caller lists beside one worker whenever
        // the folder it commits next is still being listed.
        for (std::size_t cores : {std::size_t{0}, std::size_t{2}}) {
            // An empty optional leaves the cores as they are. A filled one lives until the end of
            // this pass, so both lookaheads run under the same restriction and the next pass
            // starts without it.
            std::optional<test::PinnedCores> pin;
            if (cores > 0) pin.emplace(cores);
            for (std::size_t lookahead : {std::size_t{0}, std::size_t{64}}) {
                FileInventory::setLookaheadForTesting(lookahead);
                // Two core settings, two lookaheads and three rounds make 12 walks over each
                // shape, all compared with the one list made beforehand.
                for (int round = 0; round < 3; ++round) {
                    auto result = FileInventory::files(root, DiskCategoryID::other, 256, never);
                    ASSERT_EQ(pathsOf(result), expected)
                        << shape.name << ", lookahead " << lookahead << ", cores " << cores;
                    EXPECT_EQ(result.bytesSeen, expectedBytes) << shape.name;
                    EXPECT_EQ(result.unreadableLocations, 0) << shape.name;
                }
            }
        }
        FileInventory::setLookaheadForTesting(0);
    }
}

TEST_F(FileInventoryTest, AStopWhileTheWorkersWaitForTheCommitEndsTheWalkThere) {
    const std::string root = generatedTree({"flat", 3'200, 4, 9, 64, 0, bench::TreeLayout::flat});
    const auto expected = referenceOrder(root);
    // The workers fill the lookahead long before the first report.
    FileInventory::setLookaheadForTesting(8);
    for (int round = 0; round < 5; ++round) {
        // The flag is set in the report and read by the predicate, which may run on other threads,
        // so it is atomic. Each round needs a fresh one, or the next walk would stop at once.
        std::atomic<bool> stop{false};
        std::vector<int> counts;
        auto result = FileInventory::files(
            root, DiskCategoryID::other, 16, [&] { return stop.load(); },
            [&](const std::string&, std::int64_t, int count) {
                counts.push_back(count);
                stop = true;
            });
        // The first report comes at item 16 and raises the flag. Exactly 16 items means that
        // nothing the workers had already listed ahead was added after that.
        ASSERT_EQ(result.items.size(), 16u) << "round " << round;
        EXPECT_EQ(pathsOf(result), std::vector<std::string>(expected.begin(), expected.begin() + 16));
        // The report at the stop, and the last one with the root.
        EXPECT_EQ(counts, (std::vector<int>{16, 16}));
    }
    FileInventory::setLookaheadForTesting(0);
}

// Confined to a few cores (taskset, a cpuset), the walk and the size walk
// start one worker for each core beside the caller, not one per core of the
// machine, and find the same items.
TEST_F(FileInventoryTest, WalksStartNoMoreWorkersThanTheCoresTheyMayUse) {
    const std::string root = generatedTree({"even", 1'600, 4, 9, 64, 0, bench::TreeLayout::even});
    const auto expected = referenceOrder(root);
    int regularFiles = 0;
    // Counts empty files as well, because the size walk counts them. The reference order leaves
    // them out, so its length could not serve for that check.
    for (const auto& entry : fs::recursive_directory_iterator(root)) regularFiles += entry.is_regular_file() ? 1 : 0;
    for (std::size_t cores : {std::size_t{1}, std::size_t{2}}) {
        test::PinnedCores pin(cores);
        // Where the process cannot be confined to this number of cores, the thread counts below
        // would mean nothing.
        if (!pin.pinned()) continue;
        // Taken after pinning and before any walk, so that threads already running cancel out of
        // the comparison.
        const std::size_t before = test::runningThreads();
        // Held back this close behind the commit, the workers are all still
        // there at every report: none has run out of folders.
        FileInventory::setLookaheadForTesting(8);
        std::size_t walkThreads = 0;
        // An interval of 1 samples the thread count at each item, which gives the maximum many
        // chances to catch all workers.
        auto result = FileInventory::files(root, DiskCategoryID::other, 1, never,
                                           [&](const std::string&, std::int64_t, int) {
                                               walkThreads = std::max(walkThreads, test::runningThreads());
                                           });
        FileInventory::setLookaheadForTesting(0);
        EXPECT_EQ(pathsOf(result), expected) << cores << " cores";
        // The caller works too, so one core means no extra thread and two cores mean one.
        EXPECT_EQ(walkThreads, before + cores - 1) << cores << " cores";

        std::atomic<std::size_t> sizeThreads{0};
        auto totals = FileInventory::allocatedSize(root, never, [&](const FileInventory::WalkTotals&) {
            std::size_t now = test::runningThreads();
            // Raises the shared maximum without a lock. A failed exchange reloads the current
            // value, and the loop ends once that is no smaller: if another thread has stored 6, a
            // thread that saw 5 stops without writing.
            for (std::size_t seen = sizeThreads; now > seen && !sizeThreads.compare_exchange_weak(seen, now);) {
            }
        });
        ASSERT_TRUE(totals.has_value());
        EXPECT_EQ(totals->files, regularFiles);
        EXPECT_EQ(sizeThreads.load(), before + cores - 1) << cores << " cores";
    }
}

// Each name is an item of its file's own size that knows its other names;
// only the running total holds the data once. A folder measured whole names
// the data inside it that has names elsewhere.
TEST_F(FileInventoryTest, HardLinkedNamesAreSeparateItems) {
    std::string original = test::writeBytes(temp / "root/original.bin", 8000, 1);
    ASSERT_EQ(::link(original.c_str(), (temp / "root/second-name.bin").c_str()), 0);
    ASSERT_EQ(::link(original.c_str(), (temp.mkdir("root/Folder") + "/third-name.bin").c_str()), 0);
    struct stat info {};
    ASSERT_EQ(::lstat(original.c_str(), &info), 0);
    // st_blocks counts units of 512 bytes whatever the file system's block size. With 4096-byte
    // blocks, 8000 bytes take two of them, reported as 16, which gives 8192.
    const std::int64_t data = static_cast<std::int64_t>(info.st_blocks) * 512;
    // Device and inode together identify the data, whichever of its names it is reached by.
    const SharedObject object{info.st_dev, info.st_ino, data};

    auto result = FileInventory::files(temp / "root", DiskCategoryID::other, 256, never);
    ASSERT_EQ(result.items.size(), 3u);
    for (std::size_t index = 0; index < result.items.size(); ++index) {
        EXPECT_EQ(result.items.bytes(index), data) << result.items.path(index);
        // The count leaves out the name itself, so three names give 2 for each.
        EXPECT_EQ(result.items.candidate(index).otherNames, 2) << result.items.path(index);
        ASSERT_NE(result.items.sharedObjects(index), nullptr);
        EXPECT_EQ(*result.items.sharedObjects(index), SharedObjects{object});
    }
    // The items add up to three times the data, but the disk holds it once and so does the total.
    EXPECT_EQ(result.bytesSeen, data);

    auto top = FileInventory::topLevelItems(temp / "root", DiskCategoryID::other, never);
    std::map<std::string, std::size_t> byName;
    // Maps names to positions and not to items, because sizes and shared objects are asked for by
    // index.
    for (std::size_t index = 0; index < top.items.size(); ++index) byName[std::string(top.items.name(index))] = index;
    ASSERT_EQ(byName.size(), 3u);
    const std::size_t folder = byName.at("Folder");
    EXPECT_EQ(top.items.bytes(folder), data);
    // A folder has no other names of its own. Its shared objects still name the data inside, so
    // the sharing is not lost when the folder is measured whole.
    EXPECT_EQ(top.items.candidate(folder).otherNames, 0);
    ASSERT_NE(top.items.sharedObjects(folder), nullptr);
    EXPECT_EQ(*top.items.sharedObjects(folder), SharedObjects{object});
    const std::size_t file = byName.at("second-name.bin");
    EXPECT_EQ(std::pair(top.items.bytes(file), top.items.candidate(file).otherNames), std::pair(data, 2));
    ASSERT_NE(top.items.sharedObjects(file), nullptr);
    EXPECT_EQ(*top.items.sharedObjects(file), SharedObjects{object});
}

TEST(FileInventoryRulesTest, PackagesAndCloudPaths) {
    EXPECT_TRUE(PackageFolders::isPackageName("Foo.app"));
    EXPECT_TRUE(PackageFolders::isPackageName("Photos Library.photoslibrary"));
    // The ending is matched without regard to case, and something must stand before the dot:
    // neither "app" nor ".app" is a package name.
    EXPECT_TRUE(PackageFolders::isPackageName("Old.APP"));
    EXPECT_FALSE(PackageFolders::isPackageName("app"));
    EXPECT_FALSE(PackageFolders::isPackageName(".app"));
    EXPECT_FALSE(PackageFolders::isPackageName("notes.txt"));

    test::TempFolder temp;
    std::string home = temp.mkdir("home");
    temp.mkdir("home/Library/Mobile Documents/com~apple~CloudDocs");
    EXPECT_TRUE(FileInventory::isInCloud(home + "/Library/Mobile Documents", home));
    EXPECT_TRUE(FileInventory::isInCloud(home + "/Library/Mobile Documents/com~apple~CloudDocs", home));
    // This name begins with the text of the cloud folder's name, so the match has to end at a path
    // separator and not at any shared prefix.
    EXPECT_FALSE(FileInventory::isInCloud(home + "/Library/Mobile Documents Extra", home));
    temp.symlink("home/Cloud", home + "/Library/Mobile Documents/com~apple~CloudDocs");
    // The link lies outside the cloud folder by its path alone, so the answer depends on where it
    // leads.
    EXPECT_TRUE(FileInventory::isInCloud(home + "/Cloud", home));
    EXPECT_FALSE(FileInventory::isInCloud(home + "/Documents", home));
}

}  // namespace
}  // namespace fileInventoryTest
}  // namespace vantry
