#include "platform/ConcurrentPerform.h"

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
    std::size_t width = std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> helpers;
    helpers.reserve(width - 1);
    for (std::size_t helper = 1; helper < width; ++helper) helpers.emplace_back(work);
    work();
}

bool isInsideConcurrentPerform() { return performDepth > 0; }

}  // namespace vantry
