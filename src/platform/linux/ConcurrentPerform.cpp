#include "platform/ConcurrentPerform.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace vantry {

namespace {

thread_local int performDepth = 0;

}  // namespace

void concurrentPerform(std::size_t count, const std::function<void(std::size_t)>& body) {
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        ++performDepth;
        for (std::size_t index = next.fetch_add(1); index < count; index = next.fetch_add(1)) body(index);
        --performDepth;
    };
    std::size_t width = std::min<std::size_t>(count, usableCores());
    std::vector<std::jthread> helpers;
    helpers.reserve(width - 1);
    for (std::size_t helper = 1; helper < width; ++helper) helpers.emplace_back(work);
    work();
}

bool isInsideConcurrentPerform() { return performDepth > 0; }

std::size_t usableCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    // A mask wider than cpu_set_t (over 1,024 cores) is refused: every core is then taken as usable.
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
        const int cores = CPU_COUNT(&mask);
        if (cores > 0) return static_cast<std::size_t>(cores);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace vantry
