#pragma once

#include <optional>

namespace vantry {

// apt lists the updates by building its whole package cache: about 0.2 s of
// a core where apt keeps its cache files, 0.65 s where they are turned off
// (as container images do). A listing for every package run would spend
// that on each run. A listing that a change asks for keeps to a share of one
// core instead: after one that began at b and took t, the next starts no
// sooner than b + t / share, and never later than b + `longestWait`, so runs
// that come faster are read together and a change after a quiet spell is
// read at once. Seconds on one clock that only moves forward.
class ListingPace {
public:
    ListingPace(double share, double longestWaitSeconds);

    // A listing that began at `beganAt` and took `tookSeconds`.
    void listed(double beganAt, double tookSeconds);
    // How long a listing asked for at `now` waits: 0 when it may start now.
    double waitAt(double now) const;

private:
    double share_;
    double longestWait_;
    std::optional<double> nextAt_;
};

}  // namespace vantry
