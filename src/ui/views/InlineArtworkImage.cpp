#include "ui/views/InlineArtworkImage.h"

#include "base/LRUCache.h"
#include "ui/services/IconCaches.h"
#include "ui/views/RasterIcon.h"
#include "ui/views/SystemArtwork.h"

#include <QImage>

#include <cmath>

namespace vantry::InlineArtwork {

namespace {

struct Raster {
    WidgetArtworkRef ref;
    long edge = 0;
    friend bool operator==(const Raster&, const Raster&) = default;
};

struct RasterHash {
    std::size_t operator()(const Raster& raster) const { return hashAll(raster.ref, raster.edge); }
};

LRUCache<Raster, QIcon, RasterHash>& rasters() {
    static auto* cache = new LRUCache<Raster, QIcon, RasterHash>(64);
    return *cache;
}

std::optional<QIcon> rememberedIcon(const std::string& key) {
    if (auto held = rememberedIconImageCache().value(key)) return *held;
    auto data = rememberedIconDataCache().value(key);
    if (!data) return std::nullopt;
    const QImage decoded = QImage::fromData(*data);
    if (decoded.isNull()) return std::nullopt;
    QIcon icon(QPixmap::fromImage(decoded));
    rememberedIconImageCache().insert(icon, key);
    return icon;
}

std::optional<QIcon> picture(const WidgetArtworkRef& ref) {
    switch (ref.kind) {
        case WidgetArtworkRef::Kind::app:
        case WidgetArtworkRef::Kind::file: return SystemArtwork::iconForFile(ref.text);
        case WidgetArtworkRef::Kind::remembered: return rememberedIcon(ref.text);
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<QIcon> image(const WidgetArtworkRef& ref, qreal edge) {
    if (!std::isfinite(edge) || edge <= 0) return std::nullopt;
    const Raster key{ref, std::lround(edge)};
    if (auto held = rasters().value(key)) return *held;
    // Resolved outside the cache's lock; two callers may both make one, the later insert wins.
    auto resolved = picture(ref);
    if (!resolved) return std::nullopt;
    QIcon raster = rasterIcon(*resolved, edge);
    rasters().insert(raster, key);
    return raster;
}

}  // namespace vantry::InlineArtwork
