#include "overview/views/MetricSheetPanel.h"

#include <QScrollArea>

#include <algorithm>

namespace vantry {

MetricSheetPanel::MetricSheetPanel(QString name, std::function<void()> close, QWidget* content, QWidget* parent)
    : DetailSheetPanel(std::move(close), content, parent), name_(std::move(name)) {
    setAccessibleName(name_);
}

QSize MetricSheetPanel::sizeHint() const {
    const QMargins outset = FloatingPanelSurface::outset();
    // As tall as the scroll view's page is at the panel's width (the padding
    // is the page's own), measured the way the panel fits it.
    int height = 2 * kPadding;
    if (QWidget* page = scrollArea()->widget())
        height = std::max(page->hasHeightForWidth() ? page->heightForWidth(kWidth) : 0, page->sizeHint().height());
    return {kWidth + outset.left() + outset.right(), std::min(height, kMaxHeight) + outset.top() + outset.bottom()};
}

}  // namespace vantry
