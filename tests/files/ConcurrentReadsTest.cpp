/*
 * Runs concurrentReads over 2,000 indexes and checks that each index is visited exactly once, that
 * a descriptor opened beforehand and ones opened inside the callback both work there, and that the
 * process ends with as many open descriptors as it had. With a count of zero the callback must not
 * run.
 */
#include "files/ConcurrentReads.h"
#include "files/FilesTestSupport.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
    // Taken after `before` is opened, so that descriptor is part of the baseline and has to stay
    // open until the comparison.
    const std::size_t descriptors = test::openDescriptors();

    std::vector<std::atomic<int>> runs(2000);
    std::atomic<int> failures{0};
    concurrentReads(runs.size(), [&](std::size_t index) {
        runs[index]++;
        struct stat info {};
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
    // failures is still 0 here, so a single call of this callback would show.
    concurrentReads(0, [&](std::size_t) { failures++; });
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace concurrentReadsTest
}  // namespace vantry
