#include "ui/CardFill.h"

#include "base/LRUCache.h"
#include "ui/ColorMath.h"

#include <algorithm>
#include <functional>

namespace vantry {

namespace {

constexpr double kLeastRatio = 1.065;
constexpr double kStep = 1.0652;

struct KeyHash {
    std::size_t operator()(const CardFill::Key& key) const {
        std::size_t seed = 0;
        auto mix = [&seed](float value) {
            seed ^= std::hash<float>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        };
        for (float value : key.ground) mix(value);
        for (float value : key.preferred) mix(value);
        return seed;
    }
};

LRUCache<CardFill::Key, Rgba, KeyHash>& memo() {
    static LRUCache<CardFill::Key, Rgba, KeyHash> cache(CardFill::kMemoCapacity);
    return cache;
}

double linearLuminance(double red, double green, double blue) {
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

}  // namespace

CardFill::Key CardFill::key(const Rgba& ground, const Rgba& preferred) {
    return {
        {static_cast<float>(srgbToLinear(ground.red)), static_cast<float>(srgbToLinear(ground.green)),
         static_cast<float>(srgbToLinear(ground.blue))},
        {static_cast<float>(preferred.red), static_cast<float>(preferred.green), static_cast<float>(preferred.blue)}};
}

Rgba CardFill::compute(const Rgba& ground, const Rgba& preferred) {
    const Key parts = key(ground, preferred);
    const double groundLuminance = linearLuminance(parts.ground[0], parts.ground[1], parts.ground[2]);
    const double preferredLuminance =
        linearLuminance(srgbToLinear(preferred.red), srgbToLinear(preferred.green), srgbToLinear(preferred.blue));
    const Rgba opaquePreferred{preferred.red, preferred.green, preferred.blue, 1};

    if (contrastRatio(groundLuminance, preferredLuminance) >= kLeastRatio) return opaquePreferred;

    const double up = (groundLuminance + 0.05) * kStep - 0.05;
    const double down = (groundLuminance + 0.05) / kStep - 0.05;
    double target;
    if (groundLuminance > preferredLuminance) {
        target = down >= 0 ? down : std::min(up, 1.0);
    } else {
        target = up <= 1 ? up : std::max(down, 0.0);
    }
    if (target == preferredLuminance) return opaquePreferred;
    const double grey = linearToSrgb(target);
    return {grey, grey, grey, 1};
}

Rgba CardFill::fill(const Rgba& ground, const Rgba& preferred) {
    const Key memoKey = key(ground, preferred);
    if (auto held = memo().value(memoKey)) return *held;
    const Rgba result = compute(ground, preferred);
    memo().insert(result, memoKey);
    return result;
}

std::optional<Rgba> CardFill::memoised(const Rgba& ground, const Rgba& preferred) {
    return memo().value(key(ground, preferred));
}

}  // namespace vantry
