/*
 * Draws a symbol whose form and ink follow a selected flag, with a bounce on becoming selected.
 * setSelected flips the flag and may start the animation; each value the animation reports
 * schedules a repaint, and paintEvent then asks bounceScale and shownSymbol what to draw at that
 * moment.
 */
#include "ui/views/SelectionSymbol.h"

#include "ui/DesignTokens.h"
#include "ui/SelectionInk.h"
#include "ui/SymbolTable.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantry {

namespace {

// How far the glyph grows at the top of a bounce.
constexpr double kBounceGrowth = 0.2;

}  // namespace

SelectionSymbol::SelectionSymbol(std::string symbol, int pixelSize, bool isSelected, QWidget* parent)
    : QWidget(parent),
      symbol_(std::move(symbol)),
      pixelSize_(pixelSize),
      selected_(isSelected),
      bounce_(new KitAnimation(this)) {
    bounce_->setTiming(tokens::quickSpring);
    connect(bounce_, &KitAnimation::valueChanged, this, [this] { update(); });
    // bounceScale gives exactly 1 once the run has stopped, so one more repaint settles the glyph
    // at rest.
    connect(bounce_, &QAbstractAnimation::finished, this, [this] { update(); });
}

std::string SelectionSymbol::filledSymbol(const std::string& symbol) {
    // A name already filled skips the lookup, so the suffix is not doubled.
    if (symbol.ends_with(".fill")) return symbol;
    const std::string filled = symbol + ".fill";
    return findSymbol(filled) ? filled : symbol;
}

std::string SelectionSymbol::shownSymbol() const {
    return selected_ ? filledSymbol(symbol_) : symbol_;
}

void SelectionSymbol::setSelected(bool isSelected) {
    if (isSelected == selected_) return;
    selected_ = isSelected;
    // Deselecting does not stop a run in progress: it plays out on the outline form.
    if (selected_ && !KitEnvironment::of(this).reduceMotion) {
        activations_ += 1;
        bounce_->run(tokens::quickSpring);
    }
    update();
}

// A value of 0.5 gives 1.2 and 1 gives 1 again; an overshoot to 1.1 gives about 0.94, and the
// clamp holds the dip at about 0.88.
double SelectionSymbol::bounceScale() const {
    if (bounce_->state() != QAbstractAnimation::Running) return 1;
    // Up and back over one run of the spring; its small overshoot dips just below 1.
    return 1 + kBounceGrowth * std::sin(std::numbers::pi * std::clamp(bounce_->value(), 0.0, 1.2));
}

void SelectionSymbol::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds(rect());
    const double side = std::min<double>(pixelSize_, std::min(bounds.width(), bounds.height()));
    QRectF box(0, 0, side, side);
    box.moveCenter(bounds.center());
    const double scale = bounceScale();
    // Moving the centre to the origin and back makes the glyph grow about its middle, not its
    // corner.
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.translate(-box.center());
    const Color ink = selected_ ? selectionInk() : Color(tokens::inkLabel);
    SymbolImage::paint(painter, box, shownSymbol(), qcolor(ink, environment));
}

}  // namespace vantry
