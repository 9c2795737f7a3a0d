/*
 * Works out figures from a finished receipt: the change in free space, the failures by reason, and
 * whether the disk bears out the bytes claimed as freed. spaceCheck() builds on freeSpaceDelta()
 * and freedBytes(), so trashed bytes play no part in its claim.
 */
#include "clean/CleanReceipt.h"

#include <algorithm>
#include <array>

namespace vantry {

std::optional<std::int64_t> CleanReceipt::freeSpaceDelta() const {
    // Without both readings there is no delta, which spaceCheck() turns into NotMeasured.
    if (!freeSpaceBefore || !freeSpaceAfter) return std::nullopt;
    return *freeSpaceAfter - *freeSpaceBefore;
}

std::vector<CleanFailure> CleanReceipt::failuresFor(CleanFailureReason reason) const {
    std::vector<CleanFailure> matching;
    for (const auto& failure : failures) {
        if (failure.reason == reason) matching.push_back(failure);
    }
    return matching;
}

std::vector<std::pair<CleanFailureReason, int>> CleanReceipt::failureCounts() const {
    // A reason's numeric value is its index into counts, so the values must run from 0 without
    // gaps.
    constexpr auto reasons = allCases<CleanFailureReason>();
    std::array<int, reasons.size()> counts{};
    for (const auto& failure : failures) ++counts[static_cast<std::size_t>(failure.reason)];
    std::vector<std::pair<CleanFailureReason, int>> result;
    for (auto reason : reasons) {
        if (int count = counts[static_cast<std::size_t>(reason)]; count > 0) result.emplace_back(reason, count);
    }
    std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return result;
}

CleanSpaceCheck CleanReceipt::spaceCheck() const {
    auto delta = freeSpaceDelta();
    if (!delta) return {CleanSpaceCheck::NotMeasured{}};
    const std::int64_t claimed = freedBytes();
    if (claimed < 1) return {CleanSpaceCheck::Confirmed{*delta}};
    // A claim of 1,000,000,000 allows a shortfall of 100,000,000: a gain of 900,000,000 is
    // Confirmed, one byte less is Short. Below 640,000,000 claimed, the floor is the larger.
    const auto tolerance =
        std::max(static_cast<std::int64_t>(static_cast<double>(claimed) * kSpaceCheckTolerance), kSpaceCheckFloorBytes);
    if (claimed - *delta > tolerance) return {CleanSpaceCheck::Short{*delta, claimed}};
    return {CleanSpaceCheck::Confirmed{*delta}};
}

}  // namespace vantry
