#pragma once

#include <functional>

class QWidget;

namespace vantry {

class CapturesPress;
class HoldGesture;
class HoldToCommit;

// What a control that confirms by a held press carries beside its widget:
// the gesture (`HoldGesture`) that runs its action, and, once it asks, its
// claim on the presses of the clickable surface it sits on. The gesture goes
// before the widget: what the widget hears while it is torn down must not
// reach a control already gone.
class HoldingControl {
public:
    HoldingControl(const HoldingControl&) = delete;
    HoldingControl& operator=(const HoldingControl&) = delete;

    HoldToCommit& hold() const;
    // The fill as drawn now, 0 to 1.
    double drawnProgress() const;

protected:
    HoldingControl(QWidget* control, std::function<void()> action);
    ~HoldingControl();

    // Keeps the control's presses from the surface below while the pointer is over it.
    void capturePresses();

    HoldGesture* const gesture_;

private:
    QWidget* control_;
    CapturesPress* capture_ = nullptr;
};

}  // namespace vantry
