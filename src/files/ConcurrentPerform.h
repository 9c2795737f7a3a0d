#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace vantry {

// The number of workers a fan-out uses: the machine's logical cores.
inline std::size_t concurrencyWidth() {
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

// Runs body(0) ... body(count - 1) on up to `width` threads (the caller's
// among them) and returns when every iteration has returned. Iterations are
// handed out in index order; the body must not throw.
inline void concurrentPerform(std::size_t count, const std::function<void(std::size_t)>& body,
                              std::size_t width = 0) {
    if (count == 0) return;
    if (width == 0) width = concurrencyWidth();
    width = std::min(width, count);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t index = next++; index < count; index = next++) body(index);
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(width - 1);
    for (std::size_t helper = 1; helper < width; ++helper) helpers.emplace_back(work);
    work();
}

}  // namespace vantry
