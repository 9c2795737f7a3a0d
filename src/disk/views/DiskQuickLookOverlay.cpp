#include "disk/views/DiskQuickLookOverlay.h"

#include "disk/services/DiskScanState.h"
#include "disk/views/DiskQuickLookModal.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionTransition.h"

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
    const bool reduce = KitEnvironment::systemReduceMotion();
    const auto dimSpring = reduce ? std::nullopt : std::optional(AnimationSpec::spring(0.28, 1.0));
    const auto modalSpring = reduce ? std::nullopt : std::optional(AnimationSpec::spring(0.55, 0.825));
    const Transition modalLook = Transition::scaled(0.96).combined(Transition::fade());
    if (walking && !modal_) {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        modal_ = new DiskQuickLookModal(scan_, this);
        modal_->setGeometry(rect());
        raise();
        MotionTransition::insert(this, Transition::fade(), dimSpring);
        MotionTransition::insert(modal_, modalLook, modalSpring);
        modal_->setFocus(Qt::OtherFocusReason);
    } else if (!walking && modal_) {
        // Gone at once for clicks; the picture fades out.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        DiskQuickLookModal* leaving = modal_;
        modal_ = nullptr;
        MotionTransition::remove(leaving, modalLook, modalSpring, [leaving] { leaving->deleteLater(); });
        MotionTransition::remove(this, Transition::fade(), dimSpring);
    } else if (!walking) {
        hide();
    }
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
