#include "overview/views/MetricSheetPanel.h"

#include <algorithm>

namespace vantry {

MetricSheetPanel::MetricSheetPanel(QString name, std::function<void()> close, QWidget* content, QWidget* parent)
    : DetailSheetPanel(std::move(close), content, parent), name_(std::move(name)) {
    setAccessibleName(name_);
}

QSize MetricSheetPanel::sizeHint() const {
    const QMargins outset = FloatingPanelSurface::outset();
    const int inner = kWidth - 2 * kPadding;
    int height = 2 * kPadding;
    if (QWidget* shown = content()) {
        height += shown->hasHeightForWidth() ? shown->heightForWidth(inner) : shown->sizeHint().height();
        height = std::max(height, 2 * kPadding + shown->sizeHint().height());
    }
    return {kWidth + outset.left() + outset.right(), std::min(height, kMaxHeight) + outset.top() + outset.bottom()};
}

}  // namespace vantry
