#include "ui/views/ChipFlow.h"

#include <QWidget>

#include <cmath>
#include <limits>

namespace vantry {

namespace {

constexpr double kOpen = std::numeric_limits<double>::infinity();

}  // namespace

ChipFlow::ChipFlow(double spacing, double lineSpacing, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

ChipFlow::~ChipFlow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void ChipFlow::addItem(QLayoutItem* item) {
    items_.append(item);
}

QLayoutItem* ChipFlow::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* ChipFlow::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

std::vector<QLayoutItem*> ChipFlow::shownItems() const {
    // A hidden widget takes no place on a line.
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : items_) {
        if (!item->isEmpty()) shown.push_back(item);
    }
    return shown;
}

std::vector<ChipFlowGeometry::Size> ChipFlow::chipSizes() const {
    std::vector<ChipFlowGeometry::Size> sizes;
    for (QLayoutItem* item : shownItems()) {
        const QSize ideal = item->sizeHint();
        sizes.push_back({double(ideal.width()), double(ideal.height())});
    }
    return sizes;
}

std::vector<ChipFlow::Line> ChipFlow::lines(double width) const {
    return ChipFlowGeometry::lines(chipSizes(), width, spacing_);
}

int ChipFlow::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const auto size =
        ChipFlowGeometry::size(chipSizes(), width - margins.left() - margins.right(), spacing_, lineSpacing_);
    return static_cast<int>(std::ceil(size.height)) + margins.top() + margins.bottom();
}

QSize ChipFlow::sizeHint() const {
    const QMargins margins = contentsMargins();
    const auto size = ChipFlowGeometry::size(chipSizes(), kOpen, spacing_, lineSpacing_);
    return QSize(static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height))) +
           QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize ChipFlow::minimumSize() const {
    QSize widest;
    for (QLayoutItem* item : shownItems()) widest = widest.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return widest + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void ChipFlow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = contentsRect();
    const auto shown = shownItems();
    const auto sizes = chipSizes();
    const auto places =
        ChipFlowGeometry::placements(sizes, {double(area.x()), double(area.y())}, area.width(), spacing_, lineSpacing_);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QPoint corner(static_cast<int>(std::lround(places[i].x)), static_cast<int>(std::lround(places[i].y)));
        shown[i]->setGeometry(
            QRect(corner, QSize(static_cast<int>(sizes[i].width), static_cast<int>(sizes[i].height))));
    }
}

}  // namespace vantry
