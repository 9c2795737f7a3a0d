#include "overview/views/WidgetStateLine.h"

#include "overview/views/WidgetFont.h"
#include "ui/VantryExpression.h"
#include "ui/views/MarkParts.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

WidgetStateLine::WidgetStateLine(std::string symbol, const QString& text, bool mark, QWidget* parent)
    : WidgetPart(false, parent),
      symbol_(std::move(symbol)),
      text_(text, WidgetFont::lead(), WidgetTextLayout::Lines::wrapped),
      mark_(mark) {}

double WidgetStateLine::textOpacity() const {
    return look().state == WidgetState::hover ? 1.0 : 0.7;
}

QSizeF WidgetStateLine::sizeFor(qreal width) const {
    const QSizeF text = text_.size(std::max<qreal>(width - kSymbol - kSpacing, 1));
    return {kSymbol + kSpacing + text.width(), std::max(kSymbol, text.height())};
}

void WidgetStateLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const QSizeF text = text_.size(std::max<qreal>(width() - kSymbol - kSpacing, 1));
    const qreal middle = height() / 2.0;
    const QRectF glyph(0, middle - kSymbol / 2, kSymbol, kSymbol);
    const QColor accent = color(WidgetInk::accent());
    if (mark_) {
        painter.save();
        painter.translate(glyph.topLeft());
        painter.setTransform(markTransform(glyph.size()), true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        for (const MarkPart& part : markParts(VantryExpression::calm)) {
            QPainterPath path = part.path;
            path.setFillRule(part.eoFill ? Qt::OddEvenFill : Qt::WindingFill);
            painter.drawPath(path);
        }
        painter.restore();
    } else {
        SymbolImage::paint(painter, glyph, symbol_, accent);
    }
    painter.setPen(color(WidgetInk::ink(textOpacity())));
    text_.paint(painter, {kSymbol + kSpacing, middle - text.height() / 2}, width() - kSymbol - kSpacing);
}

}  // namespace vantry
