#pragma once

#include "ui/views/CapacityBar.h"

namespace vantry {

class KitAnimation;
class MotionScope;
class WindowVisibilityWatcher;

// A thin bar in three parts: what is done ("brand-2"), what is in flight
// ("brand-2" breathing between 0.3 and 0.8 every 1.1 s each way) and what is
// still to come (clear), on a 6-pixel track of "surface-panel-2" with the
// default rim; shares of the whole, a negative or undefined share counting
// as 0. Growth of the done part eases on a 0.25 s spring (at once under
// Reduce Motion). The breath starts on first showing, still at 0.8 when
// motion is reduced then; it rests while the bar cannot be seen.
class WorkingProgressBar : public CapacityBar {
    Q_OBJECT
public:
    WorkingProgressBar(double done, double working, QWidget* parent = nullptr);

    void setShares(double done, double working);
    double done() const { return done_; }
    double working() const { return working_; }
    bool isBreathing() const { return breathing_; }
    bool breathMoves() const;
    // The in-flight part's opacity now.
    double workingOpacity() const;
    // The done share drawn now (on its way to `done`).
    double shownDone() const;

    // The three segments for the shares, with the in-flight opacity.
    static std::vector<CapacitySegment> segmentsFor(double done, double working, double workingOpacity);

    static constexpr double kRest = 0.3;
    static constexpr double kPeak = 0.8;
    static constexpr double kBreathSeconds = 1.1;

protected:
    bool event(QEvent* event) override;

private:
    void refreshSegments();
    void refreshBreath();

    double done_;
    double working_;
    bool breathing_ = false;
    bool breathAnimates_ = false;
    MotionScope* shownDone_;
    KitAnimation* breath_;
    WindowVisibilityWatcher* watcher_;
};

}  // namespace vantry
