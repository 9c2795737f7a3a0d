/*
 * Spreads a line of text marks across a card and paints a strip of equal colour bands. Both
 * classes compute their rectangles from box() when asked, and paint by matching rectangle and
 * content by index, so the rectangles must keep the order and count of the marks or colours.
 */
#include "overview/views/WidgetScale.h"

#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

WidgetScale::WidgetScale(const std::vector<QString>& marks, QWidget* parent) : WidgetPart(true, parent) {
    for (const QString& mark : marks) marks_.emplace_back(mark, WidgetFont::mono(), WidgetTextLayout::Lines::natural);
}

std::vector<QRectF> WidgetScale::markRects() const {
    std::vector<QRectF> rects;
    // Leaving early also protects the unsigned size() - 1 below, which would wrap round for an
    // empty list.
    if (marks_.empty()) return rects;
    const QRectF frame = box();
    qreal texts = 0;
    // Marks are measured with a width of 0 here and painted with the same 0, so both see the same
    // natural line.
    for (const auto& mark : marks_) texts += mark.size(0).width();
    const auto gaps = static_cast<qreal>(marks_.size() - 1);
    // Each spacer sits between two marks with the stack's spacing on either side.
    const qreal spacer = gaps > 0 ? std::max<qreal>(frame.width() - texts - gaps * 2 * kSpacing, 0) / gaps : 0;
    qreal x = frame.left();
    for (const auto& mark : marks_) {
        const QSizeF size = mark.size(0);
        rects.emplace_back(x, frame.top(), size.width(), size.height());
        // Three marks totalling 60 in a box of 200 leave 140, so each of the two gaps comes to 70,
        // spacings included. If the marks do not fit, the spacer is 0 and they run past the right
        // edge; a single mark stays at the left.
        x += size.width() + 2 * kSpacing + spacer;
    }
    return rects;
}

QSizeF WidgetScale::sizeFor(qreal width) const {
    // The bottom margin is kept even without marks.
    const qreal line = marks_.empty() ? 0 : QFontMetricsF(WidgetFont::mono()).height();
    return {width, line + kBottom};
}

void WidgetScale::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    painter.setPen(color(WidgetInk::quiet()));
    const auto rects = markRects();
    for (std::size_t i = 0; i < marks_.size(); ++i) marks_[i].paint(painter, rects[i].topLeft(), 0);
}

WidgetEdgeStrip::WidgetEdgeStrip(std::vector<WidgetInk> colours, QWidget* parent)
    : WidgetPart(true, parent), colours_(std::move(colours)) {}

std::vector<QRectF> WidgetEdgeStrip::bandRects() const {
    std::vector<QRectF> bands;
    // This also keeps the width from being divided by zero.
    if (colours_.empty()) return bands;
    const QRectF frame = box();
    const qreal band = frame.width() / static_cast<qreal>(colours_.size());
    // Edges on whole pixels, so neighbours meet without a seam.
    auto edge = [&](std::size_t i) { return std::round(frame.left() + static_cast<qreal>(i) * band); };
    // Each band ends on the very edge where the next begins, so rounding never opens a gap. Three
    // bands across 100 have edges at 0, 33, 67 and 100 and are 33, 34 and 33 wide.
    for (std::size_t i = 0; i < colours_.size(); ++i)
        bands.emplace_back(edge(i), frame.top(), edge(i + 1) - edge(i), frame.height());
    return bands;
}

void WidgetEdgeStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const auto bands = bandRects();
    std::vector<QColor> fills;
    for (const WidgetInk& ink : colours_) fills.push_back(color(ink));
    // The bands are filled through paintCut, as the proposal's band is, and not straight onto the
    // painter.
    WidgetCard::paintCut(this, painter, [&](QPainter& into) {
        for (std::size_t i = 0; i < bands.size(); ++i) into.fillRect(bands[i], fills[i]);
    });
}

}  // namespace vantry
