#include "ui/views/FrameTimeline.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vantry {

FrameTimeline::FrameTimeline(int maxFramesPerSecond, QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(static_cast<int>(std::ceil(1000.0 / std::max(maxFramesPerSecond, 1))));
    connect(timer_, &QTimer::timeout, this, &FrameTimeline::frame);
}

bool FrameTimeline::setRunning(bool running) {
    if (running == timer_->isActive()) return false;
    if (running) {
        timer_->start();
    } else {
        timer_->stop();
    }
    return true;
}

bool FrameTimeline::isRunning() const {
    return timer_->isActive();
}

int FrameTimeline::intervalMilliseconds() const {
    return timer_->interval();
}

}  // namespace vantry
