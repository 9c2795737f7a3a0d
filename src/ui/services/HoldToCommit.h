#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

namespace vantry {

// The press-and-hold that confirms a destructive action: a press starts a
// 1.4 s countdown on the monotonic clock while `progress` fills from 0 to 1;
// letting go before the end cancels; reaching the end ends the hold and
// runs the action once. `pressed` latches a press until its release, so one
// press never starts a second hold or a second action. A hold also ends,
// without its action, when the session locks or the machine goes to sleep
// (`HoldInterruptions`). Controls read `progress` and `holding` to draw and
// call `press` and `release` from their own pointer handling. Main thread.
//
// `progress` changes are sent inside a motion transaction (the 1.4 s linear
// fill, the 0.2 s ease-out unfill), so a view that follows it animates; when
// the desktop reduces motion (asked at the moment of the change) they are
// sent outside any and the fill jumps.
class HoldToCommit : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHoldDuration{1400};

    // `systemReduceMotion` answers the desktop's Reduce Motion at call time;
    // none counts as off.
    explicit HoldToCommit(std::function<bool()> systemReduceMotion = {}, QObject* parent = nullptr);
    ~HoldToCommit() override;

    double progress() const { return progress_; }
    bool holding() const { return holding_; }
    bool pressed() const { return pressed_; }
    bool hasCountdown() const { return countdown_ != 0; }

    // True when this call started a hold; false when the press was already
    // taken, or `requiresHold` is false and the action has run at once.
    bool press(bool requiresHold, bool animatesFill, std::function<void()> action);

    // True when a running hold was cut short (an early release).
    bool release();

    // Ends a hold and empties the fill (the countdown is forgotten, not
    // cancelled: the countdown calls it itself).
    void reset();

signals:
    void progressChanged(double progress);
    void holdingChanged(bool holding);
    void pressedChanged(bool pressed);

private:
    void setProgress(double progress, bool animated, bool filling);
    void setHolding(bool holding);
    void setPressed(bool pressed);
    void countdownEnded(const std::function<void()>& action);

    std::function<bool()> systemReduceMotion_;
    double progress_ = 0;
    bool holding_ = false;
    bool pressed_ = false;
    std::uint64_t countdown_ = 0;
};

}  // namespace vantry
