#include "ui/ProgressBarShader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vantry {

namespace {

double hash(double x, double y) {
    // A small integer hash of the lattice point: the same everywhere, every run.
    auto ix = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(x)));
    auto iy = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(y)));
    std::uint32_t h = ix * 0x8da6b343u ^ iy * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / static_cast<double>(0xFFFFFF);
}

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

double smoothstep(double edge0, double edge1, double x) {
    if (edge1 == edge0) return x < edge0 ? 0 : 1;
    return smooth(std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0));
}

double valueNoise(double x, double y) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double tx = smooth(x - fx);
    const double ty = smooth(y - fy);
    const double a = hash(fx, fy);
    const double b = hash(fx + 1, fy);
    const double c = hash(fx, fy + 1);
    const double d = hash(fx + 1, fy + 1);
    const double top = a + (b - a) * tx;
    return top + ((c + (d - c) * tx) - top) * ty;
}

// Three octaves; `density` weighs the finer ones.
double fbm(double x, double y, double density) {
    const double gain = std::clamp(0.5 * density, 0.0, 1.0);
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int octave = 0; octave < 3; ++octave) {
        sum += weight * valueNoise(x, y);
        total += weight;
        weight *= gain;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
    }
    return total > 0 ? sum / total : 0;
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t, 1};
}

Rgba add(const Rgba& a, const Rgba& b, double weight) {
    return {a.red + b.red * weight, a.green + b.green * weight, a.blue + b.blue * weight, 1};
}

double finite(double value) {
    return std::isfinite(value) ? value : 0;
}

// About e^(−t) for t ≥ 0, as (1 + t/8)^−8: close enough for a glow, and
// several times cheaper than the library's exponential.
double decay(double t) {
    double base = 1 + t / 8;
    base *= base;
    base *= base;
    base *= base;
    return 1 / base;
}

// About e^(−z²), taken as 0 once it is below 1e-4 (|z| > 3).
double bell(double z) {
    return std::abs(z) > 3 ? 0 : decay(z * z);
}

}  // namespace

ProgressBarShader::ProgressBarShader(double width, double height, const ProgressPlateParameters& parameters)
    : p_(parameters), width_(width), height_(height), empty_(!(width > 0) || !(height > 0)) {
    if (empty_) return;
    aspect_ = height_ / width_;
    progress_ = std::clamp(finite(p_.progress) / 100, 0.0, 1.0);
    alive_ = std::clamp(finite(p_.alive), 0.0, 1.0);
    warp_ = finite(p_.warp);
    const double time = finite(p_.time);
    cell_ = p_.cellSize > 0 ? p_.cellSize : 1;
    edge_ = 0.12 * p_.feather * aspect_;
    ripple_ = progress_ > 0 ? p_.amount * p_.ripple * aspect_ * (0.35 + 0.65 * alive_) : 0;
    beat_ = 1 + p_.pulse * std::sin(2 * std::numbers::pi * p_.pulseRate * time) * alive_;
    sparkBucket_ = std::floor(time * 6);
    sparkThreshold_ = 1 - p_.sparkle * p_.grain * 3;
    trailCount_ = static_cast<int>(std::clamp(finite(p_.trails), 0.0, static_cast<double>(kMaxTrails)));
    for (int k = 1; k <= trailCount_; ++k) {
        trails_[k - 1] = {k * p_.echo * p_.lag * (0.6 + 0.4 * alive_),
                          std::sin(time * 1.7 + k * 2.1) * p_.stagger * p_.jitter * aspect_,
                          p_.trailGlow * std::ldexp(1.0, -k) * alive_ * 0.3};
    }
}

Rgba ProgressBarShader::at(double x, double y) const {
    if (empty_) return p_.background;
    const double u = std::clamp(finite(x) / width_, 0.0, 1.0);
    const double v = std::clamp(finite(y) / height_, 0.0, 1.0);

    // The flow: noise in plate heights, drifting with the warp, its domain
    // bent by a second noise.
    const double nx = u / aspect_ * p_.scale * 0.25 / cell_;
    const double ny = v * p_.scale * 0.25 / cell_;
    const double bend = (valueNoise(nx * 0.5 + 31.7, ny * 0.5 - warp_ * 0.2) - 0.5) * p_.turbulence * p_.amount * 6;
    const double flow = fbm(nx + bend - warp_ * p_.churn * 0.6, ny + bend * 0.5 + warp_ * p_.churn * 0.15, p_.density);

    // The front: where the fill ends, rippling with the flow while alive.
    const double front = -edge_ + progress_ * (1 + 2 * edge_) + (flow - 0.5) * ripple_;
    const double filled = 1 - smoothstep(front + p_.frontIn * p_.feather * aspect_ * 0.5,
                                         front + p_.frontOut * p_.feather * aspect_ * 0.5, u);

    Rgba colour = p_.background;
    // The haze past the front.
    if (progress_ > 0 && u > front) {
        colour = add(colour, p_.color2, p_.haze * 0.25 * decay(p_.falloff * (u - front) / aspect_));
    }
    // The fill: deep at the start, brighter toward the front, clouded by the flow.
    Rgba fillColour = mix(p_.color1, p_.color6, smoothstep(0, std::max(front, 1e-3), u));
    fillColour = mix(fillColour, p_.color3, std::clamp(flow * p_.fill * (0.25 + 0.35 * alive_), 0.0, 1.0));
    colour = mix(colour, fillColour, filled);

    if (progress_ > 0) {
        // The front's glow, beating while alive.
        const double glow = p_.bloom * bell((u - front) / aspect_ / 0.45) * (0.45 + 0.55 * alive_) * beat_;
        if (glow > 0) colour = add(colour, mix(p_.color4, p_.color5, 1 - std::abs(2 * v - 1)), glow * 0.35);

        // Echoes of the front trailing behind it, each weaker and staggered.
        if (alive_ > 0 && filled > 0) {
            for (int k = 0; k < trailCount_; ++k) {
                const Trail& trail = trails_[k];
                const double band = bell((u - front + trail.behind - trail.sway * (v - 0.5)) / (0.35 * aspect_));
                if (band > 0) colour = add(colour, p_.color7, trail.weight * band * filled);
            }
        }

        // Sparks rising in the fill.
        if (alive_ > 0 && filled > 0 &&
            hash(std::floor(u / aspect_ * 14), std::floor(v * 14) + sparkBucket_ * 7) > sparkThreshold_) {
            colour = add(colour, p_.color5, 0.35 * alive_ * filled);
        }
    }

    // The vignette and a touch of grain against banding.
    const double across = 2 * v - 1;
    const double vignette = 1 - 0.35 * p_.vignette * across * across;
    const double grain = (hash(x, y + 101) - 0.5) * p_.grain;
    auto finish = [&](double c) { return std::clamp(c * vignette + grain, 0.0, 1.0); };
    return {finish(colour.red), finish(colour.green), finish(colour.blue), 1};
}

Rgba progressBarShader(double x, double y, double width, double height, const ProgressPlateParameters& parameters) {
    return ProgressBarShader(width, height, parameters).at(x, y);
}

}  // namespace vantry
