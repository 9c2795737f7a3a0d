#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace vantry {

// What an amount is set beside.
struct CleanComparisonContext {
    std::int64_t diskCapacityBytes = 0;              // 0 or less: unknown
    std::optional<std::int64_t> pendingUpdateBytes;  // a waiting system update, when known

    friend bool operator==(const CleanComparisonContext&, const CleanComparisonContext&) = default;
};

// One comparison the clean pages put beside an amount.
struct CleanComparison {
    struct PercentOfThisMac {
        int percent = 0;  // 1 to 100
        friend bool operator==(const PercentOfThisMac&, const PercentOfThisMac&) = default;
    };
    struct Photos {
        std::int64_t count = 0;  // at least 100
        friend bool operator==(const Photos&, const Photos&) = default;
    };
    struct FitsPendingUpdate {
        friend bool operator==(const FitsPendingUpdate&, const FitsPendingUpdate&) = default;
    };

    std::variant<PercentOfThisMac, Photos, FitsPendingUpdate> value;

    friend bool operator==(const CleanComparison&, const CleanComparison&) = default;
};

// Which comparisons to show for an amount of bytes.
namespace CleanComparisonPicker {

inline constexpr std::int64_t bytesPerPhoto = 3'500'000;
inline constexpr std::int64_t minimumBytes = 50'000'000;
inline constexpr int maximumPercent = 100;

// Nothing below the minimum; otherwise, in this order, that the amount fits
// the pending update, its share of the disk (from one per cent, rounded,
// never over 100) and the photos it would hold (from 100).
std::vector<CleanComparison> comparisons(std::int64_t freedBytes, const CleanComparisonContext& context);

}  // namespace CleanComparisonPicker

}  // namespace vantry
