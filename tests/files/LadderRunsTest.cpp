// The ladder's passes over runs of equal keys, cut into stretches and packed
// side by side: the answer is the one a single pass from the front gives,
// which the rule below computes on its own.
#include "files/LadderRuns.h"

#include "support/GenProperty.h"
#include "support/PinnedCores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vantry {
namespace ladderRunsTest {
namespace {

// A sorted list of keys whose runs are as long as drawn: mostly short, now
// and then one long enough to span stretches, sometimes one key for all.
std::vector<std::uint32_t> drawnKeys() {
    const auto size = *test::evenly(rc::gen::inRange<std::size_t>(0, 30'000));
    std::vector<std::uint32_t> keys;
    keys.reserve(size);
    const bool oneKey = *test::evenly(rc::gen::inRange(0, 10)) == 0;
    std::uint32_t key = 0;
    while (keys.size() < size) {
        const bool longRun = *test::evenly(rc::gen::inRange(0, 50)) == 0;
        const auto run = longRun ? *test::evenly(rc::gen::inRange<std::size_t>(1, 9'000))
                                 : *test::evenly(rc::gen::inRange<std::size_t>(1, 6));
        keys.insert(keys.end(), std::min(run, size - keys.size()), key);
        if (!oneKey) key += *test::evenly(rc::gen::inRange<std::uint32_t>(1, 3));
    }
    return keys;
}

// Keeps each run of two or more keys, without its first element when the
// run is longer than three: a packing that drops from the middle of a
// stretch as well as whole runs.
std::vector<std::uint32_t> keptInOnePass(const std::vector<std::uint32_t>& keys) {
    std::vector<std::uint32_t> kept;
    for (std::size_t first = 0; first < keys.size();) {
        std::size_t last = first;
        while (last < keys.size() && keys[last] == keys[first]) ++last;
        if (last - first >= 2) {
            for (std::size_t at = first + (last - first > 3 ? 1 : 0); at < last; ++at) kept.push_back(keys[at]);
        }
        first = last;
    }
    return kept;
}

TEST(LadderRuns, StretchesNeverSplitARunAndPackAsOnePassWould) {
    for (std::size_t cores : {std::size_t{0}, std::size_t{3}}) {
        test::PinnedCores pin(cores == 0 ? usableCores() : cores);
        auto run = test::runProperty("ladder runs packed side by side", [] {
            std::vector<std::uint32_t> keys = drawnKeys();
            const std::vector<std::size_t> bounds =
                ladderRuns::cut(keys.size(), [&](std::size_t at) { return keys[at] == keys[at - 1]; });
            RC_ASSERT(!bounds.empty());
            RC_ASSERT(bounds.front() == 0u);
            RC_ASSERT(bounds.back() == keys.size());
            RC_ASSERT(std::is_sorted(bounds.begin(), bounds.end()));
            for (std::size_t bound : bounds) {
                if (bound > 0 && bound < keys.size()) RC_ASSERT(keys[bound] != keys[bound - 1]);
            }

            const std::vector<std::uint32_t> expected = keptInOnePass(keys);
            std::vector<std::size_t> stretchOf(bounds.size() - 1, 0);
            const std::vector<std::size_t> starts =
                ladderRuns::pack(keys, bounds, [&](std::size_t begin, std::size_t end, std::size_t stretch) {
                    stretchOf[stretch] = begin;
                    const std::vector<std::uint32_t> part(keys.begin() + static_cast<std::ptrdiff_t>(begin),
                                                          keys.begin() + static_cast<std::ptrdiff_t>(end));
                    const std::vector<std::uint32_t> kept = keptInOnePass(part);
                    std::copy(kept.begin(), kept.end(), keys.begin() + static_cast<std::ptrdiff_t>(begin));
                    return begin + kept.size();
                });
            RC_ASSERT(starts.size() == bounds.size());
            RC_ASSERT(starts.back() == expected.size());
            for (std::size_t stretch = 0; stretch < stretchOf.size(); ++stretch) RC_ASSERT(stretchOf[stretch] == bounds[stretch]);
            keys.resize(starts.back());
            RC_ASSERT(keys == expected);
        });
        EXPECT_TRUE(run.passed) << cores << " cores: " << run.report;
    }
}

}  // namespace
}  // namespace ladderRunsTest
}  // namespace vantry
