/*
 * Paints a filled disc with a white symbol centred on it, reading the disc's colour from the
 * card's current tone at each paint.
 */
#include "overview/views/WidgetGlyphTile.h"

#include "ui/views/SymbolImage.h"

#include <QPainter>

namespace vantry {

WidgetGlyphTile::WidgetGlyphTile(std::string symbol, QWidget* parent)
    : WidgetPart(true, parent), symbol_(std::move(symbol)) {
    setFixedSize(static_cast<int>(kEdge), static_cast<int>(kEdge));
}

void WidgetGlyphTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color(WidgetInk::named(tileColor(look().tone))));
    painter.drawEllipse(QRectF(0, 0, kEdge, kEdge));
    // Leaves (48 - 24) / 2 = 12 around the symbol on each side.
    const double inset = (kEdge - kSymbol) / 2;
    SymbolImage::paint(painter, QRectF(inset, inset, kSymbol, kSymbol), symbol_, color(WidgetInk::named("white")));
}

}  // namespace vantry
