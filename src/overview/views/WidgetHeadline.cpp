/*
 * Draws a wrapped headline in one of two sizes. Both layouts are built from the same text in
 * advance, and the card's look picks one each time the headline is measured or painted, so a
 * change of span needs no new layout.
 */
#include "overview/views/WidgetHeadline.h"

#include "overview/views/WidgetFont.h"

#include <QPainter>

namespace vantry {

namespace {

const QFont& narrowFont() {
    return WidgetFont::custom({20, FontWeight::semibold}, -0.24);
}

const QFont& wideFont() {
    return WidgetFont::custom({24, FontWeight::semibold}, -0.384);
}

}  // namespace

WidgetHeadline::WidgetHeadline(const QString& text, QWidget* parent)
    : WidgetPart(false, parent),
      text_(text),
      narrow_(text, narrowFont(), WidgetTextLayout::Lines::wrapped),
      wide_(text, wideFont(), WidgetTextLayout::Lines::wrapped) {}

// Both layouts are replaced together; if one were missed, the old text would come back when the
// card changed between narrow and wide.
void WidgetHeadline::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    narrow_ = WidgetTextLayout(text, narrowFont(), WidgetTextLayout::Lines::wrapped);
    wide_ = WidgetTextLayout(text, wideFont(), WidgetTextLayout::Lines::wrapped);
    update();
}

// Has to choose by the same test as layout, so that the font reported is the one drawn.
const QFont& WidgetHeadline::headlineFont() const {
    return look().wide() ? wideFont() : narrowFont();
}

const WidgetTextLayout& WidgetHeadline::layout() const {
    return look().wide() ? wide_ : narrow_;
}

QString WidgetHeadline::shownText() const {
    return layout().shown(width());
}

QSizeF WidgetHeadline::sizeFor(qreal width) const {
    // It takes the width offered, however short its text.
    return {width, layout().size(width).height()};
}

void WidgetHeadline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    painter.setPen(color(WidgetInk::ink()));
    layout().paint(painter, {0, 0}, width());
}

}  // namespace vantry
