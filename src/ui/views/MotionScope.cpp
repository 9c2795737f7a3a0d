/*
 * Moves one number towards a target by turning the runner's progress into a value between from_
 * and target_, and signals only real changes.
 */
#include "ui/views/MotionScope.h"

#include "ui/MotionTransaction.h"

namespace vantry {

MotionScope::MotionScope(std::optional<AnimationSpec> animation, double initial, QObject* parent)
    : QObject(parent),
      animation_(animation),
      runner_(new KitAnimation(this)),
      value_(initial),
      from_(initial),
      target_(initial) {
    connect(runner_, &KitAnimation::valueChanged, this,
            [this](double progress) { set(from_ + (target_ - from_) * progress); });
}

bool MotionScope::isAnimating() const {
    return runner_->state() == QAbstractAnimation::Running;
}

void MotionScope::change(double target, bool reduceMotion) {
    if (reduceMotion) {
        changeWith(target, std::nullopt);
        return;
    }
    changeWith(target, animation_ ? animation_ : MotionTransaction::current());
}

void MotionScope::changeWith(double target, std::optional<AnimationSpec> animation) {
    // Repeating a target that is reached or being approached leaves the run alone instead of
    // restarting it.
    if (target == target_ && (isAnimating() || value_ == target)) return;
    runner_->stop();
    target_ = target;
    if (!animation) {
        set(target);
        return;
    }
    // A run from 0 to 1 turned back at 0.4 goes from 0.4 to 0, so progress 0.5 then gives 0.2.
    from_ = value_;
    runner_->run(*animation);
}

void MotionScope::set(double value) {
    if (value == value_) return;
    value_ = value;
    emit valueChanged(value_);
}

}  // namespace vantry
