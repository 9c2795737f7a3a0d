#include "running/views/AppAccentSampling.h"

#include "apps/views/AppIconArtwork.h"

#include <QPainter>

#include <map>

namespace vantry {

namespace {

struct Cache {
    std::map<std::string, std::optional<AppAccent>> accents;
    AppAccentSampling::IconSource icons;
};

Cache& cache() {
    static Cache shared;
    return shared;
}

}  // namespace

std::vector<AppAccentHistogram::Pixel> AppAccentSampling::samplePixels(const QImage& image) {
    if (image.isNull()) return {};
    QImage square(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    if (square.isNull()) return {};
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, kSide, kSide), image);
    }
    std::vector<AppAccentHistogram::Pixel> pixels;
    pixels.reserve(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        const uchar* row = square.constScanLine(y);
        for (int x = 0; x < kSide; ++x) {
            const uchar* at = row + 4 * x;
            const double alpha = at[3] / 255.0;
            if (!(alpha > 0)) continue;
            pixels.push_back({at[0] / 255.0 / alpha, at[1] / 255.0 / alpha, at[2] / 255.0 / alpha, alpha});
        }
    }
    return pixels;
}

std::vector<AppAccentHistogram::Pixel> AppAccentSampling::samplePixels(const QIcon& icon) {
    if (icon.isNull()) return {};
    return samplePixels(icon.pixmap(kSide, kSide).toImage());
}

std::optional<AppAccent> AppAccentSampling::forBundlePath(const std::string& bundlePath) {
    Cache& shared = cache();
    if (const auto found = shared.accents.find(bundlePath); found != shared.accents.end()) return found->second;
    const QIcon icon = shared.icons ? shared.icons(bundlePath) : AppIconArtwork::icon(bundlePath);
    std::optional<AppAccent> accent = AppAccentHistogram::accent(samplePixels(icon));
    shared.accents.emplace(bundlePath, accent);
    return accent;
}

void AppAccentSampling::setIconSource(IconSource source) { cache().icons = std::move(source); }

void AppAccentSampling::forgetAll() { cache().accents.clear(); }

}  // namespace vantry
