#include "ui/views/ActionRowLayout.h"

#include <QWidget>

#include <algorithm>

namespace vantry {

ActionRowLayout::ActionRowLayout(int spacing, QWidget* parent) : QLayout(parent), spacing_(spacing) {}

ActionRowLayout::~ActionRowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void ActionRowLayout::addLeading(QWidget* widget) {
    addWidget(widget);
    trailing_.back() = false;
}

void ActionRowLayout::addTrailing(QWidget* widget) {
    addWidget(widget);
    trailing_.back() = true;
}

void ActionRowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    trailing_.push_back(false);
}

QLayoutItem* ActionRowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* ActionRowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    trailing_.erase(trailing_.begin() + index);
    return items_.takeAt(index);
}

std::vector<int> ActionRowLayout::shown() const {
    std::vector<int> indices;
    for (int index = 0; index < items_.size(); ++index)
        if (!items_[index]->isEmpty()) indices.push_back(index);
    return indices;
}

int ActionRowLayout::lineWidth(const std::vector<int>& shown) const {
    int width = 0;
    for (const int index : shown) width += items_[index]->sizeHint().width();
    return width + spacing_ * std::max(0, static_cast<int>(shown.size()) - 1);
}

int ActionRowLayout::itemHeight(int index, int width) const {
    const QLayoutItem* item = items_[index];
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

bool ActionRowLayout::stacks(int width) const {
    const QMargins margins = contentsMargins();
    return lineWidth(shown()) > width - margins.left() - margins.right();
}

int ActionRowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const std::vector<int> indices = shown();
    int height = 0;
    if (!stacks(width)) {
        for (const int index : indices) height = std::max(height, itemHeight(index, items_[index]->sizeHint().width()));
    } else {
        for (const int index : indices) height += itemHeight(index, inner);
        height += spacing_ * std::max(0, static_cast<int>(indices.size()) - 1);
    }
    return height + margins.top() + margins.bottom();
}

QSize ActionRowLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    const std::vector<int> indices = shown();
    int height = 0;
    for (const int index : indices) height = std::max(height, items_[index]->sizeHint().height());
    return QSize(lineWidth(indices) + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize ActionRowLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    for (const int index : shown()) {
        width = std::max(width, items_[index]->minimumSize().width());
        height = std::max(height, items_[index]->minimumSize().height());
    }
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void ActionRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const std::vector<int> indices = shown();
    if (stacks(rect.width())) {
        int y = inner.top();
        for (const int index : indices) {
            const int height = itemHeight(index, inner.width());
            items_[index]->setGeometry(QRect(inner.left(), y, inner.width(), height));
            y += height + spacing_;
        }
        return;
    }
    const auto place = [&](int index, int x) {
        const QSize size = items_[index]->sizeHint();
        items_[index]->setGeometry(QRect(x, inner.top() + (inner.height() - size.height()) / 2, size.width(), size.height()));
    };
    int leading = inner.left();
    for (const int index : indices) {
        if (trailing_[static_cast<std::size_t>(index)]) continue;
        place(index, leading);
        leading += items_[index]->sizeHint().width() + spacing_;
    }
    int trailing = inner.right() + 1;
    for (auto at = indices.rbegin(); at != indices.rend(); ++at) {
        if (!trailing_[static_cast<std::size_t>(*at)]) continue;
        trailing -= items_[*at]->sizeHint().width();
        place(*at, trailing);
        trailing -= spacing_;
    }
}

}  // namespace vantry
