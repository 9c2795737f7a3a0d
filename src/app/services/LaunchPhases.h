#pragma once

#include <QObject>

#include <chrono>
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
};

}  // namespace vantry
