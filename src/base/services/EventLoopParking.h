#pragma once

#include <QObject>

#include <atomic>
#include <functional>

namespace vantry {

// Tells any thread whether the main thread is parked in its event loop's
// wait, where a ping posted to it would run at once. Parked from the
// dispatcher's aboutToBlock until it wakes or delivers any event to the main
// thread; a handler that runs long therefore reads as busy for all its length.
// Made and destroyed on the main thread, after the application.
class EventLoopParking final : public QObject {
public:
    EventLoopParking();
    ~EventLoopParking() override;

    bool parked() const { return parked_.load(std::memory_order_acquire); }

    // Called on the main thread as it parks (true) and as it leaves the wait
    // (false), once per change, so another thread can be told when the main
    // thread has been busy for a while instead of looking at intervals.
    void onChange(std::function<void(bool parked)> change) { change_ = std::move(change); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only the main thread writes, so a load then a store cannot miss a change.
    void setParked(bool parked) {
        if (parked_.load(std::memory_order_relaxed) == parked) return;
        parked_.store(parked, std::memory_order_release);
        if (change_) change_(parked);
    }

    std::atomic<bool> parked_{false};
    std::function<void(bool)> change_;
};

}  // namespace vantry
