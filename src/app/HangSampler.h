#pragma once

#include "app/HangThresholds.h"

#include <cstdint>
#include <optional>

namespace vantry {

// The hang watchdog's decision at each tick, free of clocks and threads: one
// ping in flight at a time, measured from when it was posted to when the main
// thread ran it.
struct HangSampler {
    struct Outstanding {
        std::uint64_t token = 0;
        std::uint64_t postedAt = 0;
        bool recorded = false;  // this ping's stall is in the marker
        friend bool operator==(const Outstanding&, const Outstanding&) = default;
    };

    // The last ping the main thread ran: its token and when.
    struct Acknowledgement {
        std::uint64_t token = 0;
        std::uint64_t at = 0;
    };

    struct Action {
        std::optional<std::uint64_t> postToken;
        std::optional<std::uint64_t> recordStallNanos;
        bool clearMarker = false;
        std::optional<std::uint64_t> reportStallNanos;
        friend bool operator==(const Action&, const Action&) = default;
    };

    HangThresholds thresholds;
    std::optional<Outstanding> outstanding;
    std::uint64_t nextToken = 1;  // 0 means "nothing acknowledged"

    Action tick(std::uint64_t now, std::optional<Acknowledgement> acknowledgement) {
        Action action;
        if (outstanding) {
            if (acknowledgement && acknowledgement->token == outstanding->token) {
                const std::uint64_t latency =
                    acknowledgement->at > outstanding->postedAt ? acknowledgement->at - outstanding->postedAt : 0;
                action.clearMarker = outstanding->recorded;
                if (latency >= thresholds.reportableNanos) action.reportStallNanos = latency;
            } else {
                const std::uint64_t elapsed = now > outstanding->postedAt ? now - outstanding->postedAt : 0;
                if (elapsed < thresholds.recordNanos) return action;
                outstanding->recorded = true;
                action.recordStallNanos = elapsed;
                return action;
            }
        }
        action.postToken = nextToken;
        outstanding = Outstanding{nextToken, now, false};
        ++nextToken;
        return action;
    }
};

}  // namespace vantry
