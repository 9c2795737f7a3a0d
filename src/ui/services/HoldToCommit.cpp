#include "ui/services/HoldToCommit.h"

#include "ui/DesignTokens.h"
#include "ui/MotionTransaction.h"
#include "ui/services/HoldInterruptions.h"
#include "ui/services/KitTimers.h"

namespace vantry {

HoldToCommit::HoldToCommit(std::function<bool()> systemReduceMotion, QObject* parent)
    : QObject(parent), systemReduceMotion_(std::move(systemReduceMotion)) {
    // A lock or a suspend takes the pointer away; the release may never come.
    connect(&HoldInterruptions::shared(), &HoldInterruptions::interrupted, this, [this] { release(); });
}

HoldToCommit::~HoldToCommit() {
    if (countdown_) KitTimers::cancel(countdown_);
}

bool HoldToCommit::press(bool requiresHold, bool animatesFill, std::function<void()> action) {
    if (pressed_) return false;
    setPressed(true);
    if (!requiresHold) {
        action();  // may end this object; nothing is touched afterwards
        return false;
    }
    setHolding(true);
    if (animatesFill) setProgress(1, !(systemReduceMotion_ && systemReduceMotion_()), true);
    countdown_ = KitTimers::after(kHoldDuration, this, [this, action = std::move(action)] { countdownEnded(action); });
    return true;
}

void HoldToCommit::countdownEnded(const std::function<void()>& action) {
    if (!holding_) return;
    reset();
    const std::function<void()> run = action;  // the action may end this object
    run();
}

bool HoldToCommit::release() {
    setPressed(false);
    if (countdown_) {
        KitTimers::cancel(countdown_);
        countdown_ = 0;
    }
    const bool wasHolding = holding_;
    if (wasHolding) reset();
    return wasHolding;
}

void HoldToCommit::reset() {
    setHolding(false);
    countdown_ = 0;
    setProgress(0, !(systemReduceMotion_ && systemReduceMotion_()), false);
}

void HoldToCommit::setProgress(double progress, bool animated, bool filling) {
    if (progress == progress_) return;
    progress_ = progress;
    std::optional<AnimationSpec> animation;
    if (animated) animation = filling ? tokens::holdLinear : tokens::quickEase;
    const MotionTransaction::Scope scope(animation);
    emit progressChanged(progress_);
}

void HoldToCommit::setHolding(bool holding) {
    if (holding == holding_) return;
    holding_ = holding;
    emit holdingChanged(holding_);
}

void HoldToCommit::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    emit pressedChanged(pressed_);
}

}  // namespace vantry
