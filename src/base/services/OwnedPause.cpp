#include "base/services/OwnedPause.h"

#include <QTimer>

#include <utility>

namespace vantry {

namespace {

// The owner's child: its time-out resumes the coroutine with the delay
// passed; destroyed first (the owner going), it resumes it with the pause cut.
class PauseTimer final : public QTimer {
public:
    PauseTimer(QObject* owner, std::coroutine_handle<> coroutine, bool& elapsed)
        : QTimer(owner), coroutine_(coroutine), elapsed_(elapsed) {
        setSingleShot(true);
        connect(this, &QTimer::timeout, this, [this] {
            elapsed_ = true;
            const auto coroutine = std::exchange(coroutine_, {});
            deleteLater();
            coroutine.resume();
        });
    }
    ~PauseTimer() override {
        if (coroutine_) std::exchange(coroutine_, {}).resume();
    }

private:
    std::coroutine_handle<> coroutine_;
    bool& elapsed_;
};

}  // namespace

void OwnedPause::await_suspend(std::coroutine_handle<> coroutine) {
    auto* timer = new PauseTimer(owner_.data(), coroutine, elapsed_);
    timer->start(delay_);
}

}  // namespace vantry
