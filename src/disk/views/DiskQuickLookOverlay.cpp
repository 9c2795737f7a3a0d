/*
 * Shows and removes the quick look modal as the scan's walk comes and goes. Each reviewChanged
 * signal leads to follow(), which compares the walk with modal_ and acts only where the two
 * disagree or where there is neither. The dim runs on its own MotionScope, whose value drives the
 * painting, and the overlay hides once that has faded to nothing.
 */
#include "disk/views/DiskQuickLookOverlay.h"

#include "disk/services/DiskScanState.h"
#include "disk/views/DiskQuickLookModal.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"

#include <QPainter>

namespace vantry {

DiskQuickLookOverlay::DiskQuickLookOverlay(DiskScanState& scan, QWidget* parent,
                                           DiskQuickLookModal::Scheduler modalScheduler)
    : QWidget(parent),
      scan_(scan),
      modalScheduler_(std::move(modalScheduler)),
      dim_(new MotionScope(std::nullopt, 0, this)) {
    connect(dim_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&dim_->animation(), &QAbstractAnimation::finished, this, [this] {
        // The dim also finishes when it fades in, and a new walk may begin during a fade out; both
        // conditions are needed to hide only an overlay that is truly done.
        if (!modal_ && dim_->value() <= 0) hide();
    });
    connect(&scan_, &DiskScanState::reviewChanged, this, &DiskQuickLookOverlay::follow);
    // Picks up a walk that was already under way when the overlay was made, and otherwise hides
    // it.
    follow();
}

double DiskQuickLookOverlay::dimAmount() const {
    return dim_->value();
}

void DiskQuickLookOverlay::place(const QRect& area) {
    setGeometry(area);
    raise();
}

// When a walk is on and a modal exists, no branch applies and the modal stays as it is.
void DiskQuickLookOverlay::follow() {
    const bool walking = scan_.quickLook().has_value();
    const bool reduce = KitEnvironment::systemReduceMotion();
    const auto dimSpring = reduce ? std::nullopt : std::optional(AnimationSpec::spring(0.28, 1.0));
    const auto modalSpring = reduce ? std::nullopt : std::optional(AnimationSpec::spring(0.55, 0.825));
    const Transition modalLook = Transition::scaled(0.96).combined(Transition::fade());
    if (walking && !modal_) {
        // Undoes the click-through state that the end of an earlier walk left behind.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        modal_ = new DiskQuickLookModal(scan_, this, modalScheduler_);
        modal_->setGeometry(rect());
        raise();
        show();
        dim_->changeWith(1, dimSpring);
        MotionTransition::insert(modal_, modalLook, modalSpring);
        modal_->setFocus(Qt::OtherFocusReason);
    } else if (!walking && modal_) {
        // Gone at once for clicks; the picture fades out.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        DiskQuickLookModal* leaving = modal_;
        // Cleared before the transition starts, so a walk that begins during the fade gets its own
        // modal and resizing no longer touches the leaving one.
        modal_ = nullptr;
        MotionTransition::remove(leaving, modalLook, modalSpring, [leaving] { leaving->deleteLater(); });
        dim_->changeWith(0, dimSpring);
        // Without a spring there is no fade to wait for, so the overlay hides here.
        if (!dimSpring) hide();
    } else if (!walking) {
        hide();
    }
}

void DiskQuickLookOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The alpha is 0.34 times the dim's value: 0.17 halfway, 0.34 when fully in.
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(kDim * dim_->value())));
}

void DiskQuickLookOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the modal, so it has to be given the overlay's size by hand.
    if (modal_) modal_->setGeometry(rect());
}

}  // namespace vantry
