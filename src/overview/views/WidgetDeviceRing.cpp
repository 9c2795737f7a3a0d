/*
 * Lays out and paints a ring with a symbol inside it and two centred lines of text below. The
 * drawn fill lives in a MotionScope: setFraction gives it a new target, and each change it signals
 * schedules a repaint that reads the value back through drawnFraction. sizeFor and paintEvent
 * stack the same parts with the same gaps, so a change to one has to be matched in the other.
 */
#include "overview/views/WidgetDeviceRing.h"

#include "overview/WidgetInstrumentGeometry.h"
#include "overview/views/WidgetArc.h"
#include "overview/views/WidgetFont.h"
#include "ui/DesignTokens.h"
#include "ui/views/MotionScope.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

namespace G = WidgetInstrumentGeometry;

namespace {

const QFont& percentFont() {
    return WidgetFont::custom({13, FontWeight::medium, FontDesign::monospaced, true});
}

const QFont& nameFont() {
    return WidgetFont::custom({11, FontWeight::regular});
}

constexpr double kPercentGap = 9;
constexpr double kNameGap = 1;

}  // namespace

WidgetDeviceRing::WidgetDeviceRing(double fraction, std::string symbol, const QString& name, const QString& percent,
                                   const WidgetInk& colour, double edge, QWidget* parent)
    : WidgetPart(true, parent, true),
      fill_(new MotionScope(tokens::standardEase, clampedFraction(fraction), this)),
      symbol_(std::move(symbol)),
      name_(name),
      nameText_(name, nameFont(), WidgetTextLayout::Lines::one),
      percent_(percent, percentFont(), WidgetTextLayout::Lines::natural),
      colour_(colour),
      edge_(edge) {
    AccessibleControl::installFactory();
    connect(fill_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

// Clamps as the constructor does, so both ways in give the scope a value from the same range.
void WidgetDeviceRing::setFraction(double fraction) {
    fill_->change(clampedFraction(fraction), environment().reduceMotion);
}

void WidgetDeviceRing::setColour(const WidgetInk& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

double WidgetDeviceRing::drawnFraction() const {
    return fill_->value();
}

QString WidgetDeviceRing::shownName() const {
    return nameText_.shown(width());
}

// Built from the full name, so it is read whole even where shownName returns a shortened one.
QString WidgetDeviceRing::accessibleLabel() const {
    return name_ + QStringLiteral(", ") + percent_.text();
}

QSizeF WidgetDeviceRing::sizeFor(qreal width) const {
    const qreal textWidth = std::max({edge_, percent_.size(width).width(), nameText_.size(width).width()});
    // The width follows the widest part but stays within the offer, and the ring itself never
    // shrinks. With an edge of 60 and a text 70 wide, an offer of 50 gives min(70, 60) = 60, and
    // an offer of 100 gives 70.
    return {std::min(std::max(textWidth, edge_), std::max(width, edge_)),
            edge_ + kPercentGap + percent_.size(width).height() + kNameGap + nameText_.size(width).height()};
}

void WidgetDeviceRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const qreal w = width();
    // The ring keeps its edge and is centred across whatever width the widget was given; the
    // symbol below is centred on this same square.
    const QRectF square((w - edge_) / 2, 0, edge_, edge_);
    const QColor tint = color(colour_);
    WidgetArc::paintRing(painter, square, G::kDeviceRingLine, G::kDeviceRingInset, color(WidgetInk::veil()), tint,
                         drawnFraction());
    const QRectF glyph(square.center().x() - kSymbol / 2, square.center().y() - kSymbol / 2, kSymbol, kSymbol);
    SymbolImage::paint(painter, glyph, symbol_, color(WidgetInk::ink(0.34)));

    const QSizeF percent = percent_.size(w);
    const qreal percentTop = edge_ + kPercentGap;
    painter.setPen(tint);
    percent_.paint(painter, {(w - percent.width()) / 2, percentTop}, w);
    const QSizeF name = nameText_.size(w);
    painter.setPen(color(WidgetInk::quiet()));
    nameText_.paint(painter, {(w - name.width()) / 2, percentTop + percent.height() + kNameGap}, w);
}

}  // namespace vantry
