/*
 * Paints a decorative icon tile in one pass: a gradient square in the tint, then the white symbol
 * over it, both sized from the stored size and not from the widget's bounds.
 */
#include "ui/views/SettingsGlyph.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace vantry {

SettingsGlyph::SettingsGlyph(std::string icon, const Color& tint, double size, double corner, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), tint_(tint), size_(size), corner_(corner) {
    // Widgets take whole pixels, so a size of 28.5 reserves 29 while the square is still painted
    // at 28.5 from the top left.
    setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
    hideFromAccessibility(this);
}

void SettingsGlyph::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, size_, size_);
    const QColor base = qcolor(tint_, environment);
    QLinearGradient gradient(square.topLeft(), square.bottomLeft());
    gradient.setColorAt(0, base.lighter(118));
    gradient.setColorAt(1, base);
    painter.fillPath(ContinuousShape::roundedRect(square, corner_), gradient);
    // A size of 30 gives a glyph of 15.6, placed 7.2 in from each edge.
    const double glyph = symbolSize(size_);
    SymbolImage::paint(painter,
                       QRectF(square.center().x() - glyph / 2, square.center().y() - glyph / 2, glyph, glyph), icon_,
                       toQColor(environment.color(tokens::white)));
}

}  // namespace vantry
