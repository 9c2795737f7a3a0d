#include "platform/ConcurrentPerform.h"

#include "support/PinnedCores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace vantry {
namespace {

// A process confined to a few cores (taskset, a cpuset) sizes its pools by
// those, not by the machine's count.
TEST(ConcurrentPerformTest, PoolsFollowTheCoresTheProcessMayUse) {
    const std::size_t everyCore = usableCores();
    ASSERT_GE(everyCore, 1u);
    for (std::size_t cores : {std::size_t{1}, std::size_t{2}}) {
        test::PinnedCores pin(cores);
        if (!pin.pinned()) continue;
        EXPECT_EQ(usableCores(), cores);

        std::mutex mutex;
        std::set<std::thread::id> ran;
        std::atomic<int> done{0};
        concurrentPerform(400, [&](std::size_t) {
            {
                std::lock_guard lock(mutex);
                ran.insert(std::this_thread::get_id());
            }
            // Long enough for any helper started to take some iterations.
            std::this_thread::yield();
            done++;
        });
        EXPECT_EQ(done.load(), 400);
        EXPECT_LE(ran.size(), cores) << cores << " cores";
        if (cores == 1) EXPECT_EQ(ran, std::set<std::thread::id>{std::this_thread::get_id()});
    }
    EXPECT_EQ(usableCores(), everyCore);
}

}  // namespace
}  // namespace vantry
