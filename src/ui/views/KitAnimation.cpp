#include "ui/views/KitAnimation.h"

#include <cmath>

namespace vantry {

KitAnimation::KitAnimation(QObject* parent) : QAbstractAnimation(parent) {}

void KitAnimation::setTiming(const AnimationSpec& timing) {
    stop();
    timing_ = timing;
    passMilliseconds_ = timing.passDuration() * 1000;
    value_ = 0;
}

void KitAnimation::run(const AnimationSpec& timing) {
    setTiming(timing);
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
    if (timing_.repeats < 0) return -1;
    const double total = timing_.delay * 1000 + passMilliseconds_ * (timing_.repeats + 1);
    return static_cast<int>(std::ceil(total));
}

void KitAnimation::updateCurrentTime(int milliseconds) {
    const double local = milliseconds - timing_.delay * 1000;
    double next;
    if (local <= 0) {
        next = 0;
    } else if (passMilliseconds_ <= 0) {
        next = 1;
    } else {
        const double passes = local / passMilliseconds_;
        const bool ended = timing_.repeats >= 0 && passes >= timing_.repeats + 1;
        if (ended) {
            const bool lastReversed = timing_.autoreverses && timing_.repeats % 2 == 1;
            next = lastReversed ? 0 : 1;
        } else {
            const long pass = static_cast<long>(std::floor(passes));
            const double within = (local - pass * passMilliseconds_) / 1000;
            const bool reversed = timing_.autoreverses && pass % 2 == 1;
            next = timing_.value(reversed ? passMilliseconds_ / 1000 - within : within);
        }
    }
    if (next == value_) return;
    value_ = next;
    emit valueChanged(value_);
}

}  // namespace vantry
