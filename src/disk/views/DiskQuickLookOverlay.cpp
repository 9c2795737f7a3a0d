#include "disk/views/DiskQuickLookOverlay.h"

#include "disk/services/DiskScanState.h"
#include "disk/views/DiskQuickLookModal.h"

#include <QPainter>

namespace vantry {

DiskQuickLookOverlay::DiskQuickLookOverlay(DiskScanState& scan, QWidget* parent) : QWidget(parent), scan_(scan) {
    connect(&scan_, &DiskScanState::reviewChanged, this, &DiskQuickLookOverlay::follow);
    follow();
}

void DiskQuickLookOverlay::place(const QRect& area) {
    setGeometry(area);
    raise();
}

void DiskQuickLookOverlay::follow() {
    const bool walking = scan_.quickLook().has_value();
    if (walking && !modal_) {
        modal_ = new DiskQuickLookModal(scan_, this);
        modal_->setGeometry(rect());
        modal_->show();
        modal_->setFocus(Qt::OtherFocusReason);
    } else if (!walking && modal_) {
        modal_->hide();
        modal_->deleteLater();
        modal_ = nullptr;
    }
    setVisible(walking);
    if (walking) raise();
}

void DiskQuickLookOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, static_cast<int>(kDim * 255)));
}

void DiskQuickLookOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (modal_) modal_->setGeometry(rect());
}

}  // namespace vantry
