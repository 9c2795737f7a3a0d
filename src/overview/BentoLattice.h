#pragma once

namespace vantry {

// The columns of a row of overview cards in an available width: 2 to 5
// columns of `unit` each, 20 apart, across a lane of the whole width. The
// digest's rail stands its cards on the same columns as the board below.
struct BentoLattice {
    static constexpr double kGutter = 20;
    static constexpr double kColumnPitch = 260;

    double lane = 0;
    int columns = 2;
    double unit = 0;

    // lane = max(W, 0); columns = (lane + 20) / 260 to the nearest whole
    // number (halves away from zero; 0 when not finite), kept within 2...5;
    // unit = max((lane − 20 × (columns − 1)) / columns, 0).
    static BentoLattice of(double width);

    friend bool operator==(const BentoLattice&, const BentoLattice&) = default;
};

}  // namespace vantry
