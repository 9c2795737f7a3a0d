#include "app/services/LaunchPhases.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace vantry {

LaunchPhases& LaunchPhases::shared() {
    static LaunchPhases phases;
    return phases;
}

void LaunchPhases::mark(std::string step) { phases_.push_back({std::move(step), Clock::now()}); }

std::string LaunchPhases::report() const {
    std::string text;
    if (phases_.empty()) return text;
    const auto ms = [](Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); };
    Clock::time_point before = phases_.front().at;
    for (const Phase& phase : phases_) {
        text += fmt::format("{:8.1f} ms  +{:6.1f} ms  {}\n", ms(phase.at - phases_.front().at), ms(phase.at - before),
                            phase.step);
        before = phase.at;
    }
    return text;
}

void LaunchPhases::printAtFirstFrame() {
    if (printed_ || watching_ || !QCoreApplication::instance()) return;
    watching_ = true;
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(kNoFrameWait, this, [this] { runDeferredWork(); });
}

void LaunchPhases::afterFirstFrame(std::function<void()> work) {
    if (!work) return;
    if (!watching_ || framePassed_) {
        work();
        return;
    }
    deferred_.push_back(std::move(work));
}

void LaunchPhases::runDeferredWork() {
    if (framePassed_) return;
    framePassed_ = true;
    // A task may defer more work; it runs at once now.
    auto work = std::move(deferred_);
    deferred_.clear();
    for (auto& task : work) task();
}

bool LaunchPhases::eventFilter(QObject* watched, QEvent* event) {
    // The first expose of a window is its first frame on screen.
    if (event->type() != QEvent::Expose || !watched->isWindowType() || printed_) return false;
    printed_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    mark("first window exposed");
    const std::string text = report();
    Log("launch").notice("Launch steps:\n{}", text);
    if (std::getenv("VANTRY_LAUNCH_PHASES")) {
        std::fputs(("launch phases:\n" + text).c_str(), stderr);
        std::fflush(stderr);
    }
    // Posted: the window paints its first frame before the deferred work runs.
    QTimer::singleShot(0, this, [this] { runDeferredWork(); });
    return false;
}

}  // namespace vantry
