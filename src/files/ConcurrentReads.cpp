#include "files/ConcurrentReads.h"

#include "platform/ConcurrentPerform.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace vantry {

void concurrentReads(std::size_t count, const std::function<void(std::size_t)>& body) {
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t index = next.fetch_add(1); index < count; index = next.fetch_add(1)) body(index);
    };
    const std::size_t width = std::min<std::size_t>(count, usableCores());
    std::vector<std::jthread> helpers;
    helpers.reserve(width - 1);
    for (std::size_t helper = 1; helper < width; ++helper) {
        helpers.emplace_back([&work] {
            // Where this is refused the worker shares the table and is only slower.
            ::unshare(CLONE_FILES);
            work();
        });
    }
    work();
}

}  // namespace vantry
