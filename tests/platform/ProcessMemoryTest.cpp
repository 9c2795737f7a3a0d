#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace vantry {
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

}  // namespace
}  // namespace vantry
