#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vantry {

// The launch's steps against the clock: each step marks its end, and once the
// first window is on screen the whole list goes to the log (and to standard
// error when VANTRY_LAUNCH_PHASES is set), each step with the time since the
// first mark and its own share. Main thread only.
class LaunchPhases : public QObject {
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    static LaunchPhases& shared();

    void mark(std::string step);
    // Prints once, when a window is first exposed (watched on the application).
    void printAtFirstFrame();

    // Work a launch step starts that the first frame does not show: run once
    // the first window is on screen, queued behind its first paint, or after
    // kNoFrameWait when no window shows (a launch to the tray). Run at once
    // when no first frame is being watched for, or it has passed.
    void afterFirstFrame(std::function<void()> work);
    bool firstFramePassed() const { return framePassed_; }
    // A first frame is being watched for and has not come yet.
    bool awaitingFirstFrame() const { return watching_ && !framePassed_; }
    // Runs what waits for the first frame now (a launch that ends before one).
    void runDeferredWork();
    static constexpr std::chrono::milliseconds kNoFrameWait{1500};

    struct Phase {
        std::string step;
        Clock::time_point at;
    };
    const std::vector<Phase>& phases() const { return phases_; }
    // One line a step: "<since the first> ms  +<its own> ms  <step>".
    std::string report() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<Phase> phases_;
    bool printed_ = false;
    bool watching_ = false;
    bool framePassed_ = false;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace vantry
