#include "ui/services/KitTimers.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

namespace vantry {

namespace {

// Qt's timers run on the monotonic clock; a precise timer keeps the hold's
// 1.4 s from being rounded to the coarse timer grain.
class QtKitTimers final : public KitTimers {
public:
    Handle after(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override {
        const Handle handle = ++last_;
        auto* timer = new QTimer(context);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, handle, timer, action = std::move(action)] {
            // The action may take the context, and this timer, with it.
            const std::function<void()> run = action;
            timers_.remove(handle);
            timer->deleteLater();
            run();
        });
        // A context that goes away takes its timer with it.
        QObject::connect(timer, &QObject::destroyed, [this, handle] { timers_.remove(handle); });
        timers_.insert(handle, timer);
        timer->start(std::max(delay, std::chrono::milliseconds(0)));
        return handle;
    }

    void cancel(Handle handle) override {
        const QPointer<QTimer> timer = timers_.take(handle);
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    Handle last_ = 0;
    QHash<Handle, QPointer<QTimer>> timers_;
};

KitTimers* installed = nullptr;

}  // namespace

KitTimers& KitTimers::shared() {
    static QtKitTimers qtTimers;
    return installed ? *installed : qtTimers;
}

void KitTimers::install(KitTimers* timers) {
    installed = timers;
}

}  // namespace vantry
