#include "ui/AnimationSpec.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantry {

namespace {

constexpr double kSettleTolerance = 0.001;

// A cubic Bézier from (0,0) to (1,1) through (x1,y1) and (x2,y2), solved for
// x by bisection (monotone in x for every control point used here).
double cubicBezier(double x1, double y1, double x2, double y2, double x) {
    auto at = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    double low = 0, high = 1, t = x;
    for (int i = 0; i < 60; ++i) {
        t = (low + high) / 2;
        if (at(x1, x2, t) < x) {
            low = t;
        } else {
            high = t;
        }
    }
    return at(y1, y2, t);
}

struct Spring {
    double omega;  // undamped angular frequency
    double zeta;

    // Position of a unit step from 0 toward 1.
    double position(double t) const {
        if (t <= 0) return 0;
        if (zeta < 1) {
            const double damped = omega * std::sqrt(1 - zeta * zeta);
            const double decay = std::exp(-zeta * omega * t);
            return 1 - decay * (std::cos(damped * t) + zeta * omega / damped * std::sin(damped * t));
        }
        if (zeta == 1) return 1 - std::exp(-omega * t) * (1 + omega * t);
        const double root = omega * std::sqrt(zeta * zeta - 1);
        const double r1 = -zeta * omega + root;
        const double r2 = -zeta * omega - root;
        return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
    }

    // An upper bound of |position − 1| from t on.
    double envelope(double t) const {
        if (zeta < 1) {
            const double damped = omega * std::sqrt(1 - zeta * zeta);
            return std::exp(-zeta * omega * t) * std::hypot(1.0, zeta * omega / damped);
        }
        if (zeta == 1) return std::exp(-omega * t) * (1 + omega * t);
        return std::abs(1 - position(t));  // overdamped: monotone
    }
};

Spring springOf(const AnimationSpec& timing) {
    const double response = std::max(timing.response, 1e-3);
    return {2 * std::numbers::pi / response, std::max(timing.dampingFraction, 0.01)};
}

}  // namespace

double AnimationSpec::passDuration() const {
    if (curve != Curve::spring) return std::max(duration, 0.0);
    const Spring spring = springOf(*this);
    double t = 0;
    const double step = 0.001;
    while (spring.envelope(t) > kSettleTolerance && t < 60) t += step;
    return t;
}

double AnimationSpec::value(double seconds) const {
    const double length = passDuration();
    if (length <= 0 || seconds >= length) return 1;
    if (seconds <= 0) return 0;
    const double x = seconds / length;
    switch (curve) {
        case Curve::linear: return x;
        case Curve::easeIn: return cubicBezier(0.42, 0, 1, 1, x);
        case Curve::easeOut: return cubicBezier(0, 0, 0.58, 1, x);
        case Curve::easeInOut: return cubicBezier(0.42, 0, 0.58, 1, x);
        case Curve::spring: return springOf(*this).position(seconds);
    }
    return x;
}

}  // namespace vantry
