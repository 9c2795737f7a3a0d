#include "ai/views/FleetSplitLine.h"

#include <QResizeEvent>

#include <algorithm>

namespace vantry {

void FleetSplitLine::hold(QWidget* sidebar, QWidget* detail) {
    sidebar_ = sidebar;
    detail_ = detail;
    fit();
}

QSize FleetSplitLine::minimumSizeHint() const {
    QSize least = QWidget::minimumSizeHint();
    if (sidebar_ && detail_) least.setWidth(kLeast + kGap + detail_->minimumSizeHint().width());
    return least;
}

void FleetSplitLine::resizeEvent(QResizeEvent* event) {
    fit();
    QWidget::resizeEvent(event);
}

void FleetSplitLine::fit() {
    if (!sidebar_ || !detail_) return;
    const int room = width() - kGap - detail_->minimumSizeHint().width();
    sidebar_->setFixedWidth(std::clamp(room, kLeast, kWidth));
}

}  // namespace vantry
