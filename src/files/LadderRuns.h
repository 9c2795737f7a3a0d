#pragma once

#include "platform/ConcurrentPerform.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// The duplicate ladder's passes over a sorted list whose runs of equal keys
// are settled each on its own: the list is cut into stretches that never
// split a run, the stretches are packed side by side, and what each kept is
// then closed up in order. A serial pass over a large tree's list was most
// of the time between two rungs' reads, with the other cores idle.
namespace vantry::ladderRuns {

// Where the stretches of [0, size) begin, and size last: about four a core,
// none cut between i - 1 and i where `continuesRun(i)`.
template <class ContinuesRun>
std::vector<std::size_t> cut(std::size_t size, const ContinuesRun& continuesRun) {
    const std::size_t stretches = std::min(usableCores() * 4, (size + 4095) / 4096);
    std::vector<std::size_t> bounds(stretches + 1, size);
    bounds[0] = 0;
    for (std::size_t stretch = 1; stretch < stretches; ++stretch) {
        std::size_t at = std::max(bounds[stretch - 1], size * stretch / stretches);
        while (at > 0 && at < size && continuesRun(at)) ++at;
        bounds[stretch] = at;
    }
    return bounds;
}

// `pack(begin, end, stretch)` keeps what it keeps of items[begin, end) at
// items[begin, kept) and returns kept. Returns where each stretch's kept
// items begin once closed up, and the number kept last.
template <class T, class Pack>
std::vector<std::size_t> pack(std::vector<T>& items, const std::vector<std::size_t>& bounds, const Pack& packStretch) {
    const std::size_t stretches = bounds.size() - 1;
    std::vector<std::size_t> ends(stretches);
    concurrentPerform(stretches, [&](std::size_t stretch) {
        ends[stretch] = packStretch(bounds[stretch], bounds[stretch + 1], stretch);
    });
    std::vector<std::size_t> starts(stretches + 1, 0);
    for (std::size_t stretch = 0; stretch < stretches; ++stretch) {
        if (starts[stretch] != bounds[stretch]) {
            std::move(items.begin() + static_cast<std::ptrdiff_t>(bounds[stretch]),
                      items.begin() + static_cast<std::ptrdiff_t>(ends[stretch]),
                      items.begin() + static_cast<std::ptrdiff_t>(starts[stretch]));
        }
        starts[stretch + 1] = starts[stretch] + (ends[stretch] - bounds[stretch]);
    }
    return starts;
}

}  // namespace vantry::ladderRuns
