/*
 * Paints the mark in one pass: a veil-coloured disc over the whole fixed square, then the
 * quiet-ink arrow on top, its colours looked up anew at each paint.
 */
#include "overview/views/WidgetCornerMark.h"

#include "ui/views/SymbolImage.h"

#include "overview/views/WidgetShapes.h"

#include <QPainter>

namespace vantry {

WidgetCornerMark::WidgetCornerMark(QWidget* parent) : WidgetPart(true, parent) {
    setFixedSize(static_cast<int>(kEdge), static_cast<int>(kEdge));
}

void WidgetCornerMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    WidgetShapes::fillShape(painter, "disc", {0, 0}, {kEdge, kEdge}, color(WidgetInk::veil()), [] {
        QPainterPath disc;
        disc.addEllipse(QRectF(0, 0, kEdge, kEdge));
        return disc;
    });
    // Centres the symbol: (40 - 15) / 2 = 12.5 free on each side.
    const double inset = (kEdge - kSymbol) / 2;
    SymbolImage::paint(painter, QRectF(inset, inset, kSymbol, kSymbol), kArrow, color(WidgetInk::quiet()));
}

}  // namespace vantry
