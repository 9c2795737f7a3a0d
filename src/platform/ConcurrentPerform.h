#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace vantry {

// Runs body(0) ... body(count - 1) on up to one thread per core, the calling
// thread among them, and returns when every iteration is done. Iterations
// are taken in order from a shared counter; the body must not throw.
void concurrentPerform(std::size_t count, const std::function<void(std::size_t index)>& body);

// True on a thread while it runs an iteration of concurrentPerform, so work
// that would fan out again runs serially instead of nesting pools.
bool isInsideConcurrentPerform();

// The cores this process may run on (its affinity mask, which taskset or a
// cgroup's cpuset narrows), at least 1: what a pool of workers is sized by,
// as more workers than cores only take turns.
std::size_t usableCores();

// Sorts [first, last) by `less` on the cores, in place and without a buffer
// the size of the range: each round cuts every part at its middle element
// (nth_element), so all left of a cut are no greater than all right of it,
// until there is a part a core; the parts are then sorted side by side, and
// so is the whole. Not stable.
template <class Iterator, class Less>
void concurrentSort(Iterator first, Iterator last, const Less& less) {
    constexpr std::size_t kLeastPart = 8192;  // below this a thread's start costs more than it saves
    const auto count = static_cast<std::size_t>(last - first);
    std::size_t parts = 1;
    while (parts * 2 <= usableCores() && count / (parts * 2) >= kLeastPart) parts *= 2;
    std::vector<std::size_t> cuts{0, count};
    while (cuts.size() - 1 < parts) {
        std::vector<std::size_t> finer(cuts.size() * 2 - 1);
        concurrentPerform(cuts.size() - 1, [&](std::size_t part) {
            const std::size_t low = cuts[part];
            const std::size_t high = cuts[part + 1];
            const std::size_t middle = low + (high - low) / 2;
            std::nth_element(first + low, first + middle, first + high, less);
            finer[part * 2] = low;
            finer[part * 2 + 1] = middle;
        });
        finer.back() = count;
        cuts = std::move(finer);
    }
    concurrentPerform(parts, [&](std::size_t part) { std::sort(first + cuts[part], first + cuts[part + 1], less); });
}

}  // namespace vantry
