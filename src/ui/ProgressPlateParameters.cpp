#include "ui/ProgressPlateParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vantry {

ProgressPlateParameters ProgressPlateParameters::make(double fraction, double activity, double warp) {
    ProgressPlateParameters p;
    p.time = warp;
    p.warp = warp;
    p.progress = std::isfinite(fraction) && fraction > 0 ? std::min(fraction, 1.0) * 100 : 0;
    p.alive = std::isfinite(activity) ? std::clamp(activity, 0.0, 1.0) : 0;
    return p;
}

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
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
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

}  // namespace

Rgba progressBarShader(double x, double y, double width, double height, const ProgressPlateParameters& p) {
    if (!(width > 0) || !(height > 0)) return p.background;
    const double u = std::clamp(finite(x) / width, 0.0, 1.0);
    const double v = std::clamp(finite(y) / height, 0.0, 1.0);
    const double aspect = height / width;
    const double progress = std::clamp(finite(p.progress) / 100, 0.0, 1.0);
    const double alive = std::clamp(finite(p.alive), 0.0, 1.0);
    const double warp = finite(p.warp);
    const double time = finite(p.time);

    // The flow: noise in plate heights, drifting with the warp, its domain
    // bent by a second noise.
    const double cell = p.cellSize > 0 ? p.cellSize : 1;
    const double nx = u / aspect * p.scale * 0.25 / cell;
    const double ny = v * p.scale * 0.25 / cell;
    const double bend = (fbm(nx * 0.5 + 31.7, ny * 0.5 - warp * 0.2, p.density) - 0.5) * p.turbulence * p.amount * 6;
    const double flow =
        fbm(nx + bend - warp * p.churn * 0.6, ny + bend * 0.5 + warp * p.churn * 0.15, p.density);

    // The front: where the fill ends, rippling with the flow while alive.
    const double edge = 0.12 * p.feather * aspect;
    const double front = -edge + progress * (1 + 2 * edge) +
                         (flow - 0.5) * p.amount * p.ripple * aspect * (0.35 + 0.65 * alive) * (progress > 0 ? 1 : 0);
    const double filled = 1 - smoothstep(front + p.frontIn * p.feather * aspect * 0.5,
                                         front + p.frontOut * p.feather * aspect * 0.5, u);

    Rgba colour = p.background;
    // The haze past the front.
    if (progress > 0 && u > front) {
        colour = add(colour, p.color2, p.haze * 0.25 * std::exp(-4 * p.falloff * (u - front) / aspect * 0.25));
    }
    // The fill: deep at the start, brighter toward the front, clouded by the flow.
    Rgba fillColour = mix(p.color1, p.color6, smoothstep(0, std::max(front, 1e-3), u));
    fillColour = mix(fillColour, p.color3, std::clamp(flow * p.fill * (0.25 + 0.35 * alive), 0.0, 1.0));
    colour = mix(colour, fillColour, filled);

    if (progress > 0) {
        // The front's glow, beating while alive.
        const double distance = (u - front) / aspect;
        const double beat = 1 + p.pulse * std::sin(2 * std::numbers::pi * p.pulseRate * time) * alive;
        const double glow = p.bloom * std::exp(-std::pow(distance / 0.45, 2)) * (0.45 + 0.55 * alive) * beat;
        colour = add(colour, mix(p.color4, p.color5, 1 - std::abs(2 * v - 1)), glow * 0.35);

        // Echoes of the front trailing behind it, each weaker and staggered.
        const int trails = static_cast<int>(std::clamp(finite(p.trails), 0.0, 8.0));
        for (int k = 1; k <= trails; ++k) {
            const double lagging = front - k * p.echo * p.lag * (0.6 + 0.4 * alive);
            const double sway = std::sin(time * 1.7 + k * 2.1) * p.stagger * p.jitter * aspect;
            const double band = std::exp(-std::pow((u - lagging - sway * (v - 0.5)) / (0.35 * aspect), 2));
            colour = add(colour, p.color7, p.trailGlow * std::pow(0.5, k) * alive * band * 0.3 * filled);
        }

        // Sparks rising in the fill.
        const double bucket = std::floor(time * 6);
        const double spark = hash(std::floor(u / aspect * 14), std::floor(v * 14) + bucket * 7);
        if (spark > 1 - p.sparkle * p.grain * 3) colour = add(colour, p.color5, 0.35 * alive * filled);
    }

    // The vignette and a touch of grain against banding.
    const double vignette = 1 - 0.35 * p.vignette * std::pow(2 * v - 1, 2);
    const double grain = (hash(x * 1.0, y * 1.0 + 101) - 0.5) * p.grain;
    auto finish = [&](double c) { return std::clamp(c * vignette + grain, 0.0, 1.0); };
    return {finish(colour.red), finish(colour.green), finish(colour.blue), 1};
}

}  // namespace vantry
