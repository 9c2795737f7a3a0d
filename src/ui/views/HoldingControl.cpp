#include "ui/views/HoldingControl.h"

#include "ui/views/CapturesPress.h"
#include "ui/views/HoldGesture.h"

#include <QWidget>

namespace vantry {

HoldingControl::HoldingControl(QWidget* control, std::function<void()> action)
    : gesture_(new HoldGesture(control, std::move(action))), control_(control) {}

HoldingControl::~HoldingControl() {
    delete gesture_;
}

HoldToCommit& HoldingControl::hold() const {
    return gesture_->hold();
}

double HoldingControl::drawnProgress() const {
    return gesture_->drawnProgress();
}

void HoldingControl::capturePresses() {
    if (!capture_) capture_ = new CapturesPress(control_);
}

}  // namespace vantry
