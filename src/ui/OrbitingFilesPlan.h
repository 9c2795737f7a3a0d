#pragma once

#include <array>
#include <string>
#include <vector>

namespace vantry {

// The fixed choreography of files orbiting a subject: twenty file-kind
// icons on two rings turning opposite ways, each springing out of the
// subject, circling, and falling back at the end of its life, the lives of
// a ring staggered evenly. Everything is a pure function of the time.
struct OrbitingFilesPlan {
    struct Ring {
        int count = 0;          // icons on the ring
        double radius = 0;      // orbit radius, a fraction of the edge
        double iconScale = 0;   // icon side, a fraction of the edge
        double lifetime = 0;    // seconds of one life of an icon
        double period = 0;      // seconds of one revolution
        bool clockwise = true;  // on screen (y grows downward)
        friend bool operator==(const Ring&, const Ring&) = default;
    };

    // The pose of one icon.
    struct Place {
        double angle = 0;         // radians from the right, positive turning downward
        double distance = 0;      // 0 at the start point … 1 on the orbit
        double radiusWobble = 1;  // factor on the ring radius, 0.91 … 1.09
        double scale = 1;
        double opacity = 1;
        friend bool operator==(const Place&, const Place&) = default;
    };

    // One icon: its ring, its position on the ring and its file kind (a
    // content type, as MIME names it).
    struct Slot {
        int id = 0;
        Ring ring;
        int index = 0;
        std::string kind;
        friend bool operator==(const Slot&, const Slot&) = default;
    };

    // Where an icon is drawn, relative to the centre of the layer.
    struct Pose {
        double x = 0;
        double y = 0;
        double side = 0;  // the icon's square before `scale`
        double scale = 1;
        double opacity = 0;
    };

    static constexpr std::array<Ring, 2> rings{Ring{9, 0.58, 0.25, 6.0, 16.0, true},
                                               Ring{11, 0.92, 0.19, 8.0, 21.0, false}};
    static constexpr int kIconCount = 20;
    static constexpr double kArrival = 0.17;  // of a life, arriving
    static constexpr double kLeaving = 0.83;  // of a life, from here on leaving
    static constexpr double kLeavingScale = 0.35;
    static constexpr double kWobble = 0.09;
    static constexpr double kDecay = 6.0;
    static constexpr double kFrequency = 9.0;
    // The start point lies this fraction of the edge below the centre.
    static constexpr double kStartDrop = 0.22;

    // The slots: the twenty kinds dealt to the inner ring, then the outer.
    static const std::vector<Slot>& iconSlots();

    // 1 + 0.09 × (m/2 − 1) with m = (n + 7i) mod 5; 1 for an empty ring.
    static double radiusWobble(const Ring& ring, int index);

    // The icon's pose at `t` seconds.
    static Place place(const Ring& ring, int index, double t);

    // The still pose under Reduce Motion: on its orbit at full size.
    static Place restingPlace(const Ring& ring, int index);

    // 1 − 0.65 × e^(−6x) × cos(9x), x clamped to 0…1 (0 when not finite).
    static double arrivalScale(double x);

    // The artwork's side as a multiple of the edge: twice the farthest
    // reach of an icon's centre plus half an icon.
    static double extentFactor();

    // Where a slot's icon is drawn for a layer of side `edge`.
    static Pose pose(const Slot& slot, double edge, const Place& place, bool active);

    // Seconds since the reference date (2001-01-01 UTC) now: an absolute
    // clock, so every artwork shows the same phase.
    static double referenceSeconds();
};

}  // namespace vantry
