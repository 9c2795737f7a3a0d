/*
 * Checks that concurrentReads runs its body once for each index over several threads, and what
 * becomes of the descriptors involved. Worker 0 is the calling thread, and indexes picked by the
 * plan's predicate run there, so the files they open stay usable after the loop. Loop bodies run
 * at the same time, so they record results in atomics, in slots belonging to one index, or under a
 * mutex, and the assertions wait until the loop has returned.
 */
#include "platform/ConcurrentReads.h"
#include "files/FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <filesystem>
#include <vector>

namespace vantry {
namespace concurrentReadsTest {
namespace {

TEST(ConcurrentReadsTest, EveryIndexOnceWithTheProcessDescriptorsAtHand) {
    test::TempFolder temp;
    std::string file = temp.write("data.txt", "x");
    int before = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(before, 0);
    // The baseline includes the descriptor opened just above, so the count is compared again
    // before that one is closed.
    const std::size_t descriptors = test::openDescriptors();

    // Atomics can be neither copied nor moved, so the vector gets its full size at once and cannot
    // grow later.
    std::vector<std::atomic<int>> runs(2000);
    std::atomic<int> failures{0};
    concurrentReads(runs.size(), [&](std::size_t index) {
        runs[index]++;
        struct stat info {};
        // A descriptor opened before the loop has to be valid under the same number in each
        // worker.
        if (::fstat(before, &info) != 0) failures++;
        int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        char byte = 0;
        if (fd < 0 || ::read(fd, &byte, 1) != 1 || byte != 'x') failures++;
        if (fd >= 0) ::close(fd);
    });
    for (const auto& count : runs) EXPECT_EQ(count, 1);
    EXPECT_EQ(failures, 0);
    // Nothing the workers opened is left in the process.
    EXPECT_EQ(test::openDescriptors(), descriptors);
    ::close(before);
    // With a count of zero the body must not run, so failures stays at 0.
    concurrentReads(0, [&](std::size_t) { failures++; });
    EXPECT_EQ(failures, 0);
}

// Descriptors of the indexes that keep them are opened on the process's own
// table: the caller alone runs those, and they outlive the loop.
TEST(ConcurrentReadsTest, WhatKeepsFilesOpenRunsOnTheCallerAndStaysOpenAfterward) {
    test::TempFolder temp;
    std::string file = temp.write("data.txt", "y");
    for (const std::size_t threads : {1u, 2u, 4u, 8u}) {
        SCOPED_TRACE(threads);
        constexpr std::size_t kCount = 600;
        // Picks 3, 10, 17 and so on up to 598, which is 86 of the 600 indexes, spread over the
        // whole range.
        auto keeps = [](std::size_t index) { return index % 7 == 3; };
        std::vector<std::atomic<int>> runs(kCount);
        // Plain integers suffice: each slot is written by the one run of its index and read after
        // the loop. A slot still at -1 means its file was not kept.
        std::vector<int> kept(kCount, -1);
        std::vector<std::thread::id> workerThreads(threads);
        std::mutex workersLock;
        std::atomic<int> failures{0};
        const auto caller = std::this_thread::get_id();
        concurrentReads(kCount, ConcurrentReadsPlan{threads, keeps}, [&](std::size_t index, std::size_t worker) {
            runs[index]++;
            // Checked first, because the number is used below as an index into workerThreads.
            if (worker >= threads) {
                failures++;
                return;
            }
            {
                std::lock_guard lock(workersLock);
                auto& id = workerThreads[worker];
                // A default-constructed id stands for no thread, so it marks a number not yet
                // claimed; the first thread to arrive with that number claims it.
                if (id == std::thread::id{}) id = std::this_thread::get_id();
                if (id != std::this_thread::get_id()) failures++;  // a worker's number is its own
            }
            // Holds in both directions: the caller is always number 0, and no helper may use that
            // number.
            if ((worker == 0) != (std::this_thread::get_id() == caller)) failures++;
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                failures++;
                return;
            }
            // A keeping index that lands on a helper is closed here and counted as a failure on
            // the next line, so the descriptor does not leak.
            if (keeps(index) && worker == 0) kept[index] = fd;
            else ::close(fd);
            if (keeps(index) && worker != 0) failures++;
        });
        EXPECT_EQ(failures, 0);
        for (std::size_t index = 0; index < kCount; ++index) {
            EXPECT_EQ(runs[index], 1) << index;
            if (!keeps(index)) continue;
            ASSERT_GE(kept[index], 0) << index;
            char byte = 0;
            // A stored number proves little by itself; reading through it shows that the file is
            // still open in the caller's table.
            EXPECT_EQ(::pread(kept[index], &byte, 1, 0), 1) << "kept open on the process's table";
            EXPECT_EQ(byte, 'y');
            ::close(kept[index]);
        }
    }
}

// The workers read as the caller does: the same user and group, and the
// keep-capabilities flag as the caller had it, whichever it is; the
// caller's own flag is as it was after the loop.
TEST(ConcurrentReadsTest, WorkersReadWithTheCallersIdentityAndFlags) {
    test::TempFolder temp;
    std::string file = temp.write("private.txt", "z");
    // Only the owner may read the file, so a worker running as another unprivileged user would
    // fail to open it.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    // The keep-capabilities flag belongs to a thread, not to the process, so each worker has to
    // query its own. The value found here is put back at the end.
    const int original = ::prctl(PR_GET_KEEPCAPS);
    ASSERT_GE(original, 0);
    for (const int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        ASSERT_EQ(::prctl(PR_SET_KEEPCAPS, flag), 0);
        std::atomic<int> failures{0};
        std::atomic<int> readByHelpers{0};
        const auto caller = std::this_thread::get_id();
        const uid_t user = ::getuid(), effectiveUser = ::geteuid();
        const gid_t group = ::getgid();
        // The empty predicate ties no index to the caller, leaving all 400 open to the helpers.
        concurrentReads(400, ConcurrentReadsPlan{4, {}}, [&](std::size_t, std::size_t) {
            if (::prctl(PR_GET_KEEPCAPS) != flag) failures++;
            if (::getuid() != user || ::geteuid() != effectiveUser || ::getgid() != group) failures++;
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            char byte = 0;
            if (fd < 0 || ::read(fd, &byte, 1) != 1 || byte != 'z') failures++;
            if (fd >= 0) ::close(fd);
            if (std::this_thread::get_id() != caller) {
                readByHelpers++;
                return;
            }
            // The caller waits in its first iteration for a helper to take one,
            // so the helpers are seen whatever the machine's pace.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // The deadline turns a missing helper into a failed check after the loop instead of a
            // hang. Once one helper has counted itself, the caller's later iterations pass
            // straight through.
            while (readByHelpers == 0 && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        EXPECT_EQ(failures, 0);
        EXPECT_GT(readByHelpers, 0) << "the helpers took part";
        EXPECT_EQ(::prctl(PR_GET_KEEPCAPS), flag);
    }
    ::prctl(PR_SET_KEEPCAPS, original);
}

}  // namespace
}  // namespace concurrentReadsTest
}  // namespace vantry
