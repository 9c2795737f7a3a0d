#include "ui/ScanXRay.h"

#include <algorithm>
#include <cmath>

namespace vantry {

std::optional<ScanPlate> ScanPlate::forEffect(ScanEffect effect, ColorScheme scheme) {
    switch (effect) {
        case ScanEffect::automatic: return scheme == ColorScheme::dark ? dark() : light();
        case ScanEffect::light: return light();
        case ScanEffect::dark: return dark();
        case ScanEffect::off: return std::nullopt;
    }
    return std::nullopt;
}

namespace ScanXRay {

double sweepPosition(double seconds, bool reduceMotion) {
    if (reduceMotion) return 0.48;
    return 0.5 + 0.35 * std::sin(0.6 * seconds);
}

double pictureLevel(double position) { return 1.45 * position - 0.225; }

namespace {

constexpr double kContrast = 1.1;

double channel(const Pixels& image, int x, int y, int c) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    return image.rgba[static_cast<std::size_t>((y * image.width + x) * 4 + c)] / 255.0;
}

}  // namespace

Pixels apply(const Pixels& picture, double level, double softness, const Rgba& lo, const Rgba& hi, const Rgba& edge,
             double amount) {
    if (amount <= 0 || picture.width <= 0 || picture.height <= 0) return picture;
    Pixels out = picture;
    const double strength = std::min(amount, 1.0);
    const double lineY = level * picture.height;
    const double band = std::max(softness, 1.0);
    for (int y = 0; y < picture.height; ++y) {
        // 1 well above the line, fading to 0 over the band below it.
        const double weight = std::clamp((lineY - (y + 0.5)) / band + 0.5, 0.0, 1.0) * strength;
        if (weight <= 0) continue;
        for (int x = 0; x < picture.width; ++x) {
            const double alpha = channel(picture, x, y, 3);
            if (alpha <= 0) continue;
            const double r = channel(picture, x, y, 0);
            const double g = channel(picture, x, y, 1);
            const double b = channel(picture, x, y, 2);
            const double brightness = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            const double dense = std::pow(std::clamp(1 - brightness, 0.0, 1.0), 1 / kContrast);
            Rgba shade{lo.red + (hi.red - lo.red) * dense, lo.green + (hi.green - lo.green) * dense,
                       lo.blue + (hi.blue - lo.blue) * dense, 1};
            double outline = 0;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                outline = std::max(outline, std::abs(alpha - channel(picture, x + dx, y + dy, 3)));
            }
            const double e = std::clamp(outline * 2, 0.0, 1.0) * edge.alpha;
            shade = {shade.red + (edge.red - shade.red) * e, shade.green + (edge.green - shade.green) * e,
                     shade.blue + (edge.blue - shade.blue) * e, 1};
            const auto index = static_cast<std::size_t>((y * picture.width + x) * 4);
            const double mixed[3] = {r + (shade.red - r) * weight, g + (shade.green - g) * weight,
                                     b + (shade.blue - b) * weight};
            for (int c = 0; c < 3; ++c) {
                out.rgba[index + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(mixed[c], 0.0, 1.0) * 255));
            }
        }
    }
    return out;
}

}  // namespace ScanXRay

}  // namespace vantry
