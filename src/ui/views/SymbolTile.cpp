/*
 * Makes tiles as icons that paint themselves on demand, so one cached icon serves any size. A
 * request tries the shared cache, then the symbol table, and only then wraps a new engine; the
 * gradient and symbol are fetched each time the engine paints.
 */
#include "ui/views/SymbolTile.h"

#include "ui/SymbolTable.h"
#include "ui/services/IconCaches.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/RasterIcon.h"
#include "ui/views/SymbolImage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace vantry {

namespace {

// The system orange, and the same blended 22 % toward black.
const QColor kOrange(0xFF, 0x95, 0x00);
// The casts truncate: 255 × 0.78 = 198.9 becomes 198, and 149 × 0.78 = 116.22 becomes 116.
const QColor kOrangeDeep(static_cast<int>(0xFF * 0.78), static_cast<int>(0x95 * 0.78), 0);
const QColor kGreyTop = QColor::fromRgbF(0.55f, 0.55f, 0.55f);
const QColor kGreyBottom = QColor::fromRgbF(0.42f, 0.42f, 0.42f);

class TileEngine final : public PaintedIconEngine {
public:
    TileEngine(std::string symbol, TileTint tint)
        : PaintedIconEngine(kSymbolTileEdge), symbol_(std::move(symbol)), tint_(tint) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // Measures are given for the 72-point tile and scaled to the shorter side. A 36-pixel
        // square has scale 0.5: inset 1, tile 34, corner radius 8.1, symbol 19.44.
        const qreal scale = std::min(rect.width(), rect.height()) / kSymbolTileEdge;
        const QRectF tile(rect.x() + 2 * scale, rect.y() + 2 * scale, (kSymbolTileEdge - 4) * scale,
                          (kSymbolTileEdge - 4) * scale);
        QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
        const auto [top, bottom] = tileGradient(tint_);
        gradient.setColorAt(0, top);
        gradient.setColorAt(1, bottom);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(ContinuousShape::roundedRect(tile, 0.225 * kSymbolTileEdge * scale), gradient);
        const qreal side = 0.54 * kSymbolTileEdge * scale;
        const QPointF centre = QRectF(rect).center();
        SymbolImage::paint(*painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), symbol_,
                           Qt::white);
        painter->restore();
    }

    // The caller owns the copy; the symbol and tint are its whole state.
    QIconEngine* clone() const override { return new TileEngine(symbol_, tint_); }

private:
    std::string symbol_;
    TileTint tint_;
};

}  // namespace

std::pair<QColor, QColor> tileGradient(TileTint tint) {
    return tint == TileTint::orange ? std::pair{kOrange, kOrangeDeep} : std::pair{kGreyTop, kGreyBottom};
}

std::optional<QIcon> symbolTile(const std::string& symbol, TileTint tint) {
    const std::string key = "tile:" + symbol + ":" + std::string(rawValue(tint));
    if (auto held = sharedIconCache().value(key)) return *held;
    // Returns before the insert, so an unknown symbol is never cached and never becomes a tile
    // showing the fallback glyph.
    if (!findSymbol(symbol)) return std::nullopt;
    QIcon tile(new TileEngine(symbol, tint));
    sharedIconCache().insert(tile, key);
    return tile;
}

}  // namespace vantry
