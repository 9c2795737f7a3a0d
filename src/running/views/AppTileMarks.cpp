/*
 * Paints two small round marks, one with a chevron and one with a clock. Each fixes its widget
 * size in the constructor by rounding its diameter up to a whole number, then draws at the exact
 * size in paintEvent with colours looked up at that moment. Both let mouse events through to what
 * lies beneath.
 */
#include "running/views/AppTileMarks.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

AppTileTurnMark::AppTileTurnMark(bool compact, QWidget* parent) : QWidget(parent), compact_(compact) {
    hideFromAccessibility(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize AppTileTurnMark::sizeHint() const {
    // The this-> is needed because the local variable hides the method of the same name.
    const int side = static_cast<int>(std::ceil(this->side()));
    return {side, side};
}

void AppTileTurnMark::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0, 0, side(), side());
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(environment.color(tokens::inkLabel.at(0.07))));
    painter.drawEllipse(disc);
    const double glyph = chevronSize();
    SymbolImage::paint(painter, QRectF(disc.center().x() - glyph / 2, disc.center().y() - glyph / 2, glyph, glyph),
                       "chevron.right", toQColor(environment.color(tokens::inkLabel.at(0.5))));
}

RuleBadge::RuleBadge(double size, QWidget* parent) : QWidget(parent), size_(size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

// The floor takes over on small icons: size 32 gives 10.56, raised to 11, while 64 gives 21.12 in
// a widget 22 wide.
double RuleBadge::diameter() const { return std::max(size_ * 0.33, 11.0); }
double RuleBadge::lineWidth() const { return std::max(size_ * 0.043, 1.2); }
// Size 64 gives about (-3.8, 3.8). Painting ignores this, so it takes effect only where the badge
// is positioned.
QPointF RuleBadge::offset() const { return {-0.18 * diameter(), 0.18 * diameter()}; }

QSize RuleBadge::sizeHint() const {
    const int side = static_cast<int>(std::ceil(diameter()));
    return {side, side};
}

void RuleBadge::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double d = diameter();
    const QRectF disc(0, 0, d, d);
    const QColor card = toQColor(environment.color(tokens::surfaceCard));
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(environment.color(tokens::amberText2)));
    painter.drawEllipse(disc);
    const double glyph = d * 0.5;
    SymbolImage::paint(painter, QRectF(d / 2 - glyph / 2, d / 2 - glyph / 2, glyph, glyph), "clock.fill", card);
    const double line = lineWidth();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(card, line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // A pen straddles its path, so the rim is pulled in by half its width to end at the disc's
    // edge.
    painter.drawEllipse(disc.adjusted(line / 2, line / 2, -line / 2, -line / 2));
}

}  // namespace vantry
