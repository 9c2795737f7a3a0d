#include "monitoring/ListingPace.h"

#include <algorithm>

namespace vantry {

ListingPace::ListingPace(double share, double longestWaitSeconds)
    : share_(share), longestWait_(std::max(0.0, longestWaitSeconds)) {}

void ListingPace::listed(double beganAt, double tookSeconds) {
    // A share of nothing or less never waits past the longest wait.
    const double spacing = share_ > 0 ? std::max(0.0, tookSeconds) / share_ : longestWait_;
    nextAt_ = beganAt + std::min(spacing, longestWait_);
}

double ListingPace::waitAt(double now) const { return nextAt_ ? std::max(0.0, *nextAt_ - now) : 0.0; }

}  // namespace vantry
