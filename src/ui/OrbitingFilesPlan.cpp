#include "ui/OrbitingFilesPlan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace vantry {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kReferenceDate = 978307200;  // 2001-01-01 in Unix seconds

double unitSmoothstep(double x) {
    return x * x * (3 - 2 * x);
}

double finiteOrZero(double value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

const std::vector<OrbitingFilesPlan::Slot>& OrbitingFilesPlan::iconSlots() {
    static const std::vector<Slot> list = [] {
        static constexpr const char* kinds[] = {
            "inode/directory", "image/jpeg",           "image/png",        "image/heic",
            "image/gif",       "image/tiff",           "application/pdf",  "text/rtf",
            "text/plain",      "text/csv",             "application/epub+zip", "video/mp4",
            "video/quicktime", "audio/mpeg",           "audio/mp4",        "audio/x-wav",
            "application/zip", "application/gzip",     "application/x-apple-diskimage", "font/ttf"};
        std::vector<Slot> dealt;
        int next = 0;
        for (const Ring& ring : rings) {
            const int taken = std::min(ring.count, static_cast<int>(std::size(kinds)) - next);
            for (int index = 0; index < taken; ++index, ++next) dealt.push_back({next, ring, index, kinds[next]});
        }
        return dealt;
    }();
    return list;
}

double OrbitingFilesPlan::radiusWobble(const Ring& ring, int index) {
    if (ring.count < 1) return 1.0;
    const int m = ((ring.count + 7 * index) % 5 + 5) % 5;
    return 1 + kWobble * (m / 2.0 - 1);
}

double OrbitingFilesPlan::arrivalScale(double x) {
    x = std::isfinite(x) && x > 0 ? std::min(x, 1.0) : 0.0;
    return 1 - 0.65 * std::exp(-kDecay * x) * std::cos(kFrequency * x);
}

OrbitingFilesPlan::Place OrbitingFilesPlan::place(const Ring& ring, int index, double t) {
    const int n = ring.count;
    const double base = n < 1 ? 0 : kTwoPi * index / n;
    double spin = std::isfinite(t) && ring.period > 0 ? kTwoPi * t / ring.period : 0;
    if (!ring.clockwise) spin = -spin;

    double arriving = 0;
    double leaving = 0;
    if (std::isfinite(t) && ring.lifetime > 0 && n >= 1) {
        const double u = t / ring.lifetime + static_cast<double>(index) / n;
        const double f = u - std::floor(u);
        arriving = finiteOrZero(std::min(f / kArrival, 1.0));
        leaving = finiteOrZero(std::min(std::max(f - kLeaving, 0.0) / (1 - kLeaving), 1.0));
    }
    const double keep = 1 - unitSmoothstep(leaving);
    return {base + spin, unitSmoothstep(arriving) * keep, radiusWobble(ring, index),
            unitSmoothstep(leaving) * kLeavingScale + arrivalScale(arriving) * keep,
            unitSmoothstep(std::min(2 * arriving, 1.0)) * keep};
}

OrbitingFilesPlan::Place OrbitingFilesPlan::restingPlace(const Ring& ring, int index) {
    const double angle = ring.count < 1 ? 0 : kTwoPi * index / ring.count;
    return {angle, 1, radiusWobble(ring, index), 1, 1};
}

double OrbitingFilesPlan::extentFactor() {
    double reach = 0;
    for (const Ring& ring : rings) reach = std::max(reach, ring.radius * (1 + kWobble) + ring.iconScale * 0.5);
    return 2 * reach;
}

OrbitingFilesPlan::Pose OrbitingFilesPlan::pose(const Slot& slot, double edge, const Place& place, bool active) {
    const double orbit = edge * place.radiusWobble * slot.ring.radius;
    const double p = std::clamp(place.distance, 0.0, 1.0);
    const double drop = kStartDrop * edge;
    return {p * orbit * std::cos(place.angle), drop + p * (orbit * std::sin(place.angle) - drop),
            edge * slot.ring.iconScale, place.scale, active ? place.opacity : 0};
}

double OrbitingFilesPlan::referenceSeconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() - kReferenceDate;
}

}  // namespace vantry
