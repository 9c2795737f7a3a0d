/*
 * Places two items in one row or in two, depending on the width. framesIn makes that decision
 * through besideAt and computes both rectangles; heightForWidth measures its result and
 * setGeometry applies it, so the height promised to Qt matches what is laid out. An item that is
 * missing or empty, such as a hidden widget, takes no room, and the other is then placed alone.
 */
#include "ui/views/BesideOrBelow.h"

#include <QWidget>

#include <algorithm>

namespace vantry {

BesideOrBelow::BesideOrBelow(QWidget* leading, QWidget* trailing, int spacing, int lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
    // addWidget ends in addItem, which gives out the roles by order, so the leading widget has to
    // come first.
    addWidget(leading);
    addWidget(trailing);
}

BesideOrBelow::~BesideOrBelow() {
    // A layout owns its items but not the widgets in them; those belong to their parent widget.
    delete leading_;
    delete trailing_;
}

void BesideOrBelow::addItem(QLayoutItem* item) {
    // The first item added leads, the second trails; there are no others.
    if (!leading_) leading_ = item;
    else if (!trailing_) trailing_ = item;
    else delete item;
}

int BesideOrBelow::count() const { return (leading_ ? 1 : 0) + (trailing_ ? 1 : 0); }

QLayoutItem* BesideOrBelow::itemAt(int index) const {
    // Indices stay without gaps: once the leading item is taken, the trailing one answers to 0. Qt
    // walks a layout until it gets null, so a gap would hide the trailing item.
    if (index == 0) return leading_ ? leading_ : trailing_;
    if (index == 1 && leading_) return trailing_;
    return nullptr;
}

QLayoutItem* BesideOrBelow::takeAt(int index) {
    QLayoutItem* taken = itemAt(index);
    if (taken == leading_) leading_ = nullptr;
    else if (taken == trailing_) trailing_ = nullptr;
    // The item now belongs to the caller, and its slot is free for the next addItem. An index out
    // of range gives null and removes nothing.
    return taken;
}

int BesideOrBelow::heightAt(const QLayoutItem* item, int width) {
    if (!item || item->isEmpty()) return 0;
    // The minimum height also covers an item whose height for this width comes out smaller.
    const int wanted = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    return std::max(wanted, item->minimumSize().height());
}

bool BesideOrBelow::besideAt(int width) const {
    if (!leading_ || !trailing_ || leading_->isEmpty() || trailing_->isEmpty()) return true;
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    // With a leading minimum of 100, a spacing of 12 and a trailing hint of 80, an inner width of
    // 192 still fits both and 191 stacks them.
    return leading_->minimumSize().width() + spacing_ + trailing_->sizeHint().width() <= inner;
}

BesideOrBelow::Frames BesideOrBelow::framesIn(const QRect& rect) const {
    const QRect inner = rect.marginsRemoved(contentsMargins());
    Frames frames;
    const bool leads = leading_ && !leading_->isEmpty();
    const bool trails = trailing_ && !trailing_->isEmpty();
    // Capped so that a trailing part wider than the row shrinks to it instead of sticking out at
    // the left.
    const int trailingWidth = trails ? std::min(trailing_->sizeHint().width(), inner.width()) : 0;
    if (!leads || !trails) {
        if (leads) frames.leading = QRect(inner.topLeft(), QSize(inner.width(), heightAt(leading_, inner.width())));
        if (trails)
            frames.trailing = QRect(inner.right() + 1 - trailingWidth, inner.top(), trailingWidth,
                                    heightAt(trailing_, trailingWidth));
        return frames;
    }
    // Takes the outer width, because besideAt removes the margins itself.
    if (besideAt(rect.width())) {
        // In an inner width of 300 with a trailing 80 and a spacing of 12, the leading part gets
        // 208 and the trailing one starts at 220. Heights of 20 and 32 make a line of 32, with the
        // leading part 6 down.
        const int leadingWidth = inner.width() - spacing_ - trailingWidth;
        const int leadingHeight = heightAt(leading_, leadingWidth);
        const int trailingHeight = heightAt(trailing_, trailingWidth);
        const int line = std::max(leadingHeight, trailingHeight);
        frames.leading = QRect(inner.left(), inner.top() + (line - leadingHeight) / 2, leadingWidth, leadingHeight);
        frames.trailing = QRect(inner.right() + 1 - trailingWidth, inner.top() + (line - trailingHeight) / 2,
                                trailingWidth, trailingHeight);
        return frames;
    }
    frames.leading = QRect(inner.topLeft(), QSize(inner.width(), heightAt(leading_, inner.width())));
    // QRect's right() and bottom() name the last pixel inside, hence the + 1. A leading height of
    // 40 from 0 has its bottom at 39, so with a line spacing of 8 the trailing part starts at 48.
    frames.trailing = QRect(inner.right() + 1 - trailingWidth, frames.leading.bottom() + 1 + lineSpacing_, trailingWidth,
                            heightAt(trailing_, trailingWidth));
    return frames;
}

int BesideOrBelow::heightForWidth(int width) const {
    // The height of 0 does no harm, since framesIn reads only the position and width. The top
    // margin is already in the frames, so only the bottom one is added.
    const Frames frames = framesIn(QRect(0, 0, width, 0));
    const QMargins margins = contentsMargins();
    return std::max(frames.leading.bottom(), frames.trailing.bottom()) + 1 + margins.bottom();
}

QSize BesideOrBelow::sizeHint() const {
    const QMargins margins = contentsMargins();
    int width = margins.left() + margins.right();
    if (leading_ && !leading_->isEmpty()) width += leading_->sizeHint().width();
    if (trailing_ && !trailing_->isEmpty()) width += trailing_->sizeHint().width() + (count() == 2 ? spacing_ : 0);
    return {width, heightForWidth(width)};
}

QSize BesideOrBelow::minimumSize() const {
    // Stacked, as narrow as the wider part's least.
    const QMargins margins = contentsMargins();
    int width = 0;
    for (const QLayoutItem* item : {leading_, trailing_})
        if (item && !item->isEmpty()) width = std::max(width, item->minimumSize().width());
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

void BesideOrBelow::setGeometry(const QRect& rect) {
    // The base class records the rectangle that geometry() returns.
    QLayout::setGeometry(rect);
    const Frames frames = framesIn(rect);
    if (leading_ && !leading_->isEmpty()) leading_->setGeometry(frames.leading);
    if (trailing_ && !trailing_->isEmpty()) trailing_->setGeometry(frames.trailing);
}

}  // namespace vantry
