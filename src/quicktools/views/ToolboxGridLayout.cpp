#include "quicktools/views/ToolboxGridLayout.h"

#include <QWidget>

#include <algorithm>

namespace vantry {

ToolboxGridLayout::ToolboxGridLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(kSpacing);
}

ToolboxGridLayout::~ToolboxGridLayout() {
    for (QLayoutItem* item : items_) delete item;
}

int ToolboxGridLayout::columns(int width) { return std::max(1, (width + kSpacing) / (kMinimumColumn + kSpacing)); }

void ToolboxGridLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* ToolboxGridLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* ToolboxGridLayout::takeAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[static_cast<std::size_t>(index)];
    items_.erase(items_.begin() + index);
    return item;
}

int ToolboxGridLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize ToolboxGridLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int width = kMinimumColumn + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize ToolboxGridLayout::minimumSize() const { return sizeHint(); }

void ToolboxGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ToolboxGridLayout::arrange(const QRect& rect, bool apply) const {
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int columnCount = columns(inner.width());
    const int columnWidth = std::max(0, (inner.width() - (columnCount - 1) * kSpacing) / columnCount);
    int y = inner.top();
    std::vector<QLayoutItem*> visible;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) visible.push_back(item);
    for (std::size_t start = 0; start < visible.size(); start += static_cast<std::size_t>(columnCount)) {
        const std::size_t end = std::min(visible.size(), start + static_cast<std::size_t>(columnCount));
        int rowHeight = 0;
        for (std::size_t i = start; i < end; ++i) {
            QLayoutItem* item = visible[i];
            rowHeight = std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(columnWidth)
                                                                      : item->sizeHint().height());
        }
        if (apply) {
            for (std::size_t i = start; i < end; ++i) {
                const int column = static_cast<int>(i - start);
                QLayoutItem* item = visible[i];
                const int height = item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
                item->setGeometry(QRect(inner.left() + column * (columnWidth + kSpacing), y, columnWidth, height));
            }
        }
        y += rowHeight;
    }
    const QMargins margins = contentsMargins();
    return y - inner.top() + margins.top() + margins.bottom();
}

}  // namespace vantry
