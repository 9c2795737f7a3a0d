#include "platform/ProcessMemory.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vantry {
namespace processMemoryTest {
namespace {

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Memory freed in the middle of the heap stays with the allocator until it
// is handed back: then it leaves the process's resident set.
TEST(ProcessMemory, FreedMemoryGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    // Its allocator stands in for glibc's and holds freed blocks in quarantine.
    GTEST_SKIP() << "under AddressSanitizer, malloc_trim does not reach the allocator in use";
#endif
    constexpr std::size_t kBlocks = 4096;
    constexpr std::size_t kBlock = 16 * 1024;  // below the allocator's own mapping threshold
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        std::memset(blocks.back(), 1, kBlock);
    }
    char* guard = static_cast<char*>(std::malloc(64));  // keeps the freed run off the heap's top
    for (char* block : blocks) std::free(block);
    const std::size_t held = residentBytes();
    returnFreedMemory();
    const std::size_t after = residentBytes();
    EXPECT_LT(after + kBlocks * kBlock / 2, held) << held << " resident before, " << after << " after";
    std::free(guard);
}

// The resident set counted page by page (statm's figure is approximate).
std::size_t residentBytesExactly() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    std::size_t kilobytes = 0;
    while (rollup >> key) {
        if (key == "Rss:" && rollup >> kilobytes) return kilobytes * 1024;
    }
    return 0;
}

// Fills a block the compiler may not leave out.
void touch(char* block, std::size_t size) {
    std::memset(block, 1, size);
    asm volatile("" : : "r"(block) : "memory");
}

// On the heap the app keeps, a large block freed after an even larger one
// still leaves the resident set at once, though small blocks live on around
// it; left to itself the allocator would have raised its threshold at the
// first free and kept the second block in the heap. As an exit code: 0 when
// it held.
int largeBlocksGoBack() {
    keepHeapSmall();
    constexpr std::size_t kFirst = 30 << 20;  // under the most the allocator would raise its threshold to
    constexpr std::size_t kSecond = 24 << 20;
    char* first = static_cast<char*>(std::malloc(kFirst));
    touch(first, kFirst);
    std::free(first);
    char* before = static_cast<char*>(std::malloc(64));
    char* second = static_cast<char*>(std::malloc(kSecond));
    touch(second, kSecond);
    char* after = static_cast<char*>(std::malloc(64));  // keeps it off the heap's top
    const std::size_t held = residentBytesExactly();
    std::free(second);
    const std::size_t freed = residentBytesExactly();
    std::free(before);
    std::free(after);
    if (held > freed + kSecond / 2) return 0;
    std::fprintf(stderr, "%zu resident before the free, %zu after\n", held, freed);
    std::fflush(stderr);
    return 1;
}

TEST(ProcessMemory, LargeBlocksGoBackAsSoonAsTheyAreFreed) {
#if defined(__SANITIZE_ADDRESS__)
    // Its allocator stands in for glibc's: the threshold does not reach it and
    // a freed block waits in quarantine, resident.
    GTEST_SKIP() << "under AddressSanitizer, the allocator's threshold does not reach the allocator in use";
#endif
    // Earlier tests' frees can leave a free run in the heap that takes the
    // blocks without the threshold being asked: the heap is a fresh
    // program's, as the app's is when it starts.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::TestEnvironment::exitChild(largeBlocksGoBack()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace processMemoryTest
}  // namespace vantry
