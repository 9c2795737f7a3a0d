/*
 * Paints a symbol centred on a filled, rounded square, resolving both colours from the environment
 * at each paint so that no drawn result is kept.
 */
#include "ui/views/IconTile.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <cmath>

namespace vantry {

IconTile::IconTile(std::string symbol, const Color& tint, const Color& bg, qreal size, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), tint_(tint), bg_(bg), size_(size) {
    // The widget takes whole pixels: a size of 25.5 gives 26, while the tile is still painted 25.5
    // wide.
    setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
}

void IconTile::setSymbol(std::string symbol) {
    symbol_ = std::move(symbol);
    update();
}

void IconTile::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, size_, size_);
    painter.fillPath(ContinuousShape::roundedRect(tile, kCornerRadius), qcolor(bg_, environment));
    const qreal glyph = symbolSize(size_);
    // At size 40 the glyph is 20, so its square runs from 10 to 30 on both axes.
    SymbolImage::paint(painter, QRectF(tile.center().x() - glyph / 2, tile.center().y() - glyph / 2, glyph, glyph),
                       symbol_, qcolor(tint_, environment));
}

}  // namespace vantry
