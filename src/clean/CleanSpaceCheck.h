#pragma once

#include <cstdint>
#include <variant>

namespace vantry {

// Whether the volume's free space bears out what a clean claims to have freed.
struct CleanSpaceCheck {
    // The free space moved by `deltaBytes`, which covers the claim (or nothing was claimed).
    struct Confirmed {
        std::int64_t deltaBytes = 0;
        friend bool operator==(const Confirmed&, const Confirmed&) = default;
    };
    // It moved by less than the claim, beyond the tolerance.
    struct Short {
        std::int64_t deltaBytes = 0;
        std::int64_t claimedBytes = 0;
        friend bool operator==(const Short&, const Short&) = default;
    };
    // The free space before or after is unknown.
    struct NotMeasured {
        friend bool operator==(const NotMeasured&, const NotMeasured&) = default;
    };

    std::variant<Confirmed, Short, NotMeasured> value = NotMeasured{};

    friend bool operator==(const CleanSpaceCheck&, const CleanSpaceCheck&) = default;
};

}  // namespace vantry
