#include "running/AppAccentHistogram.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vantry::AppAccentHistogram {

namespace {

constexpr double kLeastAlpha = 0.5;
constexpr double kLeastBrightness = 0.15;
constexpr double kLeastSaturation = 0.15;

}  // namespace

std::optional<AppAccent> accent(const std::vector<Pixel>& pixels) {
    std::array<double, kBins> weight{};
    std::array<double, kBins> hueSum{};
    std::array<double, kBins> saturationSum{};
    double total = 0;
    for (const Pixel& pixel : pixels) {
        if (!(pixel.alpha > kLeastAlpha)) continue;
        const double top = std::max({pixel.red, pixel.green, pixel.blue});
        const double bottom = std::min({pixel.red, pixel.green, pixel.blue});
        const double delta = top - bottom;
        if (!(top > 0) || !(delta > 0)) continue;
        double sector = 0;
        if (pixel.red == top) {
            sector = std::fmod((pixel.green - pixel.blue) / delta, 6.0);
        } else if (pixel.green == top) {
            sector = (pixel.blue - pixel.red) / delta + 2;
        } else {
            sector = (pixel.red - pixel.green) / delta + 4;
        }
        const double brightness = top;
        const double saturation = delta / top;
        if (brightness < kLeastBrightness || saturation < kLeastSaturation) continue;
        double hue = sector / 6 + 1;
        hue -= std::floor(hue);
        const int bin = std::min(kBins - 1, static_cast<int>(hue * kBins));
        const double w = pixel.alpha * brightness * saturation;
        weight[bin] += w;
        hueSum[bin] += w * hue;
        saturationSum[bin] += saturation * w;
        total += w;
    }
    if (!(total > 0)) return std::nullopt;
    int heaviest = 0;
    for (int bin = 1; bin < kBins; ++bin) {
        if (weight[bin] > weight[heaviest]) heaviest = bin;
    }
    const double w = weight[heaviest];
    if (!(w > 0)) return std::nullopt;
    return AppAccent::fitted(hueSum[heaviest] / w, saturationSum[heaviest] / w, w / total);
}

}  // namespace vantry::AppAccentHistogram
