#include "ui/views/KitAnimation.h"

#include <cmath>

namespace vantry {

KitAnimation::KitAnimation(QObject* parent) : QAbstractAnimation(parent) {}

void KitAnimation::setSpec(const AnimationSpec& spec) {
    stop();
    spec_ = spec;
    passMilliseconds_ = spec.passDuration() * 1000;
    value_ = 0;
}

void KitAnimation::run(const AnimationSpec& spec) {
    setSpec(spec);
    start();
}

bool KitAnimation::setRunning(bool run) {
    const bool running = state() == QAbstractAnimation::Running;
    if (run == running) return false;
    if (run) {
        start();
    } else {
        stop();
    }
    return true;
}

int KitAnimation::duration() const {
    if (spec_.repeats < 0) return -1;
    const double total = spec_.delay * 1000 + passMilliseconds_ * (spec_.repeats + 1);
    return static_cast<int>(std::ceil(total));
}

void KitAnimation::updateCurrentTime(int milliseconds) {
    const double local = milliseconds - spec_.delay * 1000;
    double next;
    if (local <= 0) {
        next = 0;
    } else if (passMilliseconds_ <= 0) {
        next = 1;
    } else {
        const double passes = local / passMilliseconds_;
        const bool ended = spec_.repeats >= 0 && passes >= spec_.repeats + 1;
        if (ended) {
            const bool lastReversed = spec_.autoreverses && spec_.repeats % 2 == 1;
            next = lastReversed ? 0 : 1;
        } else {
            const long pass = static_cast<long>(std::floor(passes));
            const double within = (local - pass * passMilliseconds_) / 1000;
            const bool reversed = spec_.autoreverses && pass % 2 == 1;
            next = spec_.value(reversed ? passMilliseconds_ / 1000 - within : within);
        }
    }
    if (next == value_) return;
    value_ = next;
    emit valueChanged(value_);
}

}  // namespace vantry
