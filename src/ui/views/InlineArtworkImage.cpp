/*
 * Turns an artwork reference into a small raster icon, resolving and drawing it only when the LRU
 * cache has no entry for that reference and edge.
 */
#include "ui/views/InlineArtworkImage.h"

#include "base/LRUCache.h"
#include "ui/views/RasterIcon.h"
#include "ui/views/WidgetArtworkIcon.h"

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
    // Created on first use and never deleted, so no cached QIcon is destroyed after the
    // application object has gone at exit.
    static auto* cache = new LRUCache<Raster, QIcon, RasterHash>(64);
    return *cache;
}

}  // namespace

std::optional<QIcon> image(const WidgetArtworkRef& ref, qreal edge) {
    if (!std::isfinite(edge) || edge <= 0) return std::nullopt;
    // Edges of 15.6 and 16.4 both round to 16 and share one entry.
    const Raster key{ref, std::lround(edge)};
    if (auto held = rasters().value(key)) return *held;
    // Resolved outside the cache's lock; two callers may both make one, the later insert wins.
    auto resolved = widgetArtworkIcon(ref);
    // A failure is not stored, so the next call resolves the reference again.
    if (!resolved) return std::nullopt;
    QIcon raster = rasterIcon(*resolved, edge);
    rasters().insert(raster, key);
    return raster;
}

}  // namespace vantry::InlineArtwork
