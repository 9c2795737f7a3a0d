/*
 * Paints one tinted symbol centred in its widget and sizes the widget to fit. The scaled side is
 * never stored: layout and painting each work it out from the current text scale, so an
 * environment change only has to make the layout ask for the size hint again.
 */
#include "ui/views/SymbolGlyph.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <cmath>

namespace vantry {

SymbolGlyph::SymbolGlyph(std::string symbol, double glyphSize, const Color& color, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)), glyphSize_(glyphSize), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hideFromAccessibility(this);
}

void SymbolGlyph::setSymbol(std::string symbol) {
    symbol_ = std::move(symbol);
    update();
}

void SymbolGlyph::setColor(const Color& color) {
    color_ = color;
    update();
}

// A minimum in unscaled pixels: a glyph that grows wider than this with the text scale widens the
// hint.
void SymbolGlyph::setBoxWidth(int width) {
    boxWidth_ = width;
    updateGeometry();
}

double SymbolGlyph::glyphSide() const {
    return scaledPixelSize(glyphSize_, KitEnvironment::of(this).textScale);
}

QSize SymbolGlyph::sizeHint() const {
    // Rounded up so a fractional side is not cut off: side 16.5 with box width 20 gives 20 × 17.
    const int side = static_cast<int>(std::ceil(glyphSide()));
    return {std::max(side, boxWidth_), side};
}

bool SymbolGlyph::event(QEvent* event) {
    if (event->type() == KitEnvironment::changeEventType()) updateGeometry();
    return QWidget::event(event);
}

void SymbolGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double side = glyphSide();
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(rect()).center());
    SymbolImage::paint(painter, box, symbol_, qcolor(color_, KitEnvironment::of(this)));
}

}  // namespace vantry
