#pragma once

#include <QObject>

#include <atomic>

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setParked(bool parked) { parked_.store(parked, std::memory_order_release); }

    std::atomic<bool> parked_{false};
};

}  // namespace vantry
