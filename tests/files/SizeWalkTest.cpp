#include "files/SizeWalk.h"
#include "files/FileInventory.h"
#include "files/FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace vantry {
namespace sizeWalkTest {
namespace {

// Files spread over nested folders, so several workers share one root.
std::int64_t spreadFiles(test::TempFolder& temp, const std::string& root, int files) {
    std::int64_t bytes = 0;
    for (int index = 0; index < files; ++index) {
        std::string path = temp.write(root + "/d" + std::to_string(index % 9) + "/e" + std::to_string(index % 4) +
                                          "/f" + std::to_string(index),
                                      std::string(1 + index % 5000, 'x'));
        bytes += test::allocated(path);
    }
    return bytes;
}

TEST(SizeWalkTest, SeveralRootsOfEveryKindAtOnce) {
    test::TempFolder temp;
    const std::int64_t treeBytes = spreadFiles(temp, "tree", 300);
    std::string file = temp.write("file.bin", std::string(9000, 'f'));
    std::string link = temp.symlink("link", temp / "tree");
    temp.mkdir("empty");

    std::mutex mutex;
    std::multiset<std::size_t> finished;
    SizeWalk::Options options;
    options.finished = [&](std::size_t root, const SizeWalk::Outcome& outcome) {
        EXPECT_TRUE(outcome.complete);
        std::lock_guard lock(mutex);
        finished.insert(root);
    };
    auto outcomes = SizeWalk::run({temp / "tree", file, link, temp / "missing", temp / "empty", ""}, options);
    ASSERT_EQ(outcomes.size(), 6u);

    struct Expected {
        std::int64_t bytes;
        int files;
        int unreadable;
        int error;
    };
    const Expected expected[] = {
        {treeBytes, 300, 0, 0}, {test::allocated(file), 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0},
        {0, 0, 0, ENOENT},
    };
    for (std::size_t root = 0; root < outcomes.size(); ++root) {
        EXPECT_EQ(outcomes[root].totals.bytes, expected[root].bytes) << root;
        EXPECT_EQ(outcomes[root].totals.files, expected[root].files) << root;
        EXPECT_EQ(outcomes[root].totals.unreadable, expected[root].unreadable) << root;
        EXPECT_EQ(outcomes[root].error, expected[root].error) << root;
        EXPECT_TRUE(outcomes[root].begun && outcomes[root].complete) << root;
    }
    EXPECT_EQ(finished, (std::multiset<std::size_t>{0, 1, 2, 3, 4, 5}));
}

// A folder is swapped for a link to a look-alike outside the root while the
// walk lists it: its sub-folder, reopened by path, would then be the
// outsider's. The stop check is the hook; the swap is tried at each of the
// first checks in turn, so it lands before, during and after the listing.
TEST(SizeWalkTest, AFolderSwappedForALinkMidWalkNeverLeadsOutside) {
    using Walk = std::function<int(const std::string& root, const std::function<bool()>& hook)>;
    const std::pair<const char*, Walk> walks[] = {
        {"allocated-size walk",
         [](const std::string& root, const std::function<bool()>& hook) {
             SizeWalk::Options options;
             options.width = 1;
             options.stop = hook;
             return SizeWalk::run({root}, options).front().totals.files;
         }},
        {"files walk",
         [](const std::string& root, const std::function<bool()>& hook) {
             return static_cast<int>(FileInventory::files(root, DiskCategoryID::documents, 256, hook).items.size());
         }},
    };
    for (const auto& [name, walk] : walks) {
        for (int swapAt = 1; swapAt <= 6; ++swapAt) {
            SCOPED_TRACE(std::string(name) + ", swap at check " + std::to_string(swapAt));
            test::TempFolder temp;
            temp.write("root/a/one", "1");
            temp.write("root/a/two", "2");
            temp.write("root/a/b/three", "3");
            for (int index = 0; index < 5; ++index) temp.write("outside/b/x" + std::to_string(index), "x");
            std::atomic<int> checks{0};
            auto hook = [&] {
                if (++checks == swapAt) {
                    EXPECT_EQ(::rename((temp / "root/a").c_str(), (temp / "root/moved").c_str()), 0);
                    temp.symlink("root/a", temp / "outside");
                }
                return false;
            };
            EXPECT_LE(walk(temp / "root", hook), 3);
        }
    }
}

TEST(SizeWalkTest, UnreadableFoldersCountOnceEach) {
    test::TempFolder temp;
    test::ScopedFilePermissionsEnforced enforced;
    std::string kept = temp.write("tree/kept.txt", "k");
    std::string locked = temp.mkdir("tree/a/locked");
    temp.write("tree/a/locked/secret", "s");
    ::chmod(locked.c_str(), 0);
    auto outcomes = SizeWalk::run({temp / "tree", locked}, {});
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(outcomes[0].totals.files, 1);
    EXPECT_EQ(outcomes[0].totals.bytes, test::allocated(kept));
    EXPECT_EQ(outcomes[0].totals.unreadable, 1);
    EXPECT_EQ(outcomes[1].totals.unreadable, 1);
    EXPECT_EQ(outcomes[1].totals.bytes, 0);
}

TEST(SizeWalkTest, ProgressComesEvery512FilesOfARootNeverOverlapping) {
    test::TempFolder temp;
    const std::int64_t bytes = spreadFiles(temp, "tree", 1300);
    spreadFiles(temp, "second", 600);
    std::mutex mutex;
    std::vector<std::pair<std::size_t, int>> reports;
    std::vector<std::int64_t> firstRootBytes;
    std::atomic<bool> inside{false};
    std::atomic<bool> overlapped{false};
    SizeWalk::Options options;
    options.every512Files = [&](std::size_t root, const SizeWalk::Totals& sofar) {
        if (root == 0 && inside.exchange(true)) overlapped = true;
        {
            std::lock_guard lock(mutex);
            reports.emplace_back(root, sofar.files);
            if (root == 0) firstRootBytes.push_back(sofar.bytes);
        }
        std::this_thread::yield();
        if (root == 0) inside = false;
    };
    auto outcomes = SizeWalk::run({temp / "tree", temp / "second"}, options);
    EXPECT_EQ(outcomes[0].totals.bytes, bytes);
    EXPECT_FALSE(overlapped);
    std::multiset<std::pair<std::size_t, int>> seen(reports.begin(), reports.end());
    EXPECT_EQ(seen, (std::multiset<std::pair<std::size_t, int>>{{0, 512}, {0, 1024}, {1, 512}}));
    ASSERT_EQ(firstRootBytes.size(), 2u);
    EXPECT_LE(firstRootBytes[0], firstRootBytes[1]);
    EXPECT_LE(firstRootBytes[1], bytes);
}

TEST(SizeWalkTest, AStopKeepsWhatWasCountedAndFinishesNothing) {
    test::TempFolder temp;
    spreadFiles(temp, "tree", 400);
    spreadFiles(temp, "later", 10);
    std::atomic<int> asked{0};
    std::atomic<int> finished{0};
    SizeWalk::Options options;
    options.stop = [&] { return ++asked > 150; };
    options.finished = [&](std::size_t, const SizeWalk::Outcome&) { ++finished; };
    auto outcomes = SizeWalk::run({temp / "tree", temp / "later"}, options);
    EXPECT_TRUE(outcomes[0].begun);
    EXPECT_FALSE(outcomes[0].complete);
    EXPECT_LT(outcomes[0].totals.files, 400);
    // The small root may have been measured to the end before the stop.
    EXPECT_EQ(finished, outcomes[1].complete ? 1 : 0);

    options.stop = [] { return true; };
    outcomes = SizeWalk::run({temp / "tree"}, options);
    EXPECT_FALSE(outcomes[0].begun);
    EXPECT_EQ(outcomes[0].totals.files, 0);
}

TEST(SizeWalkTest, OneWideRunsOnTheCallersThreadOnly) {
    test::TempFolder temp;
    spreadFiles(temp, "tree", 600);
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    SizeWalk::Options options;
    options.width = 1;
    options.stop = [&] {
        if (std::this_thread::get_id() != caller) elsewhere = true;
        return false;
    };
    auto outcomes = SizeWalk::run({temp / "tree"}, options);
    EXPECT_EQ(outcomes[0].totals.files, 600);
    EXPECT_FALSE(elsewhere);
}

}  // namespace
}  // namespace sizeWalkTest
}  // namespace vantry
