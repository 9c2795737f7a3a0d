#pragma once

#include "ui/ProgressPlateClock.h"
#include "ui/ProgressPlateParameters.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace vantry {

class FrameTimeline;
class WindowVisibilityWatcher;

// The animated plate of the working screen's readouts: a rounded plate
// shaded pixel by pixel (`progressBarShader`) from the fraction of progress
// and the clock's activity and warp. While work runs it comes alive and
// redraws up to 30 times a second; when work stops it holds its last
// frame. Under Reduce Motion, in Low Power Mode or in an inactive window
// it is drawn once as a still picture (activity and warp of the last mark,
// both 0 under Reduce Motion). No frames while it cannot be seen. Hidden
// from assistive technology. Main thread only.
class ProgressPlate : public QWidget {
    Q_OBJECT
public:
    using Clock = ProgressPlateClock::Clock;

    static constexpr int kMaxFramesPerSecond = 30;
    // The shader runs on a grid this many times coarser than the plate's
    // pixels; the picture is soft, so the smooth upscale does not show.
    static constexpr int kShadingStep = 2;

    explicit ProgressPlate(double cornerRadius = 8, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    // Marks the clock when it changes.
    void setWorking(bool working);
    bool isWorking() const { return working_; }
    double cornerRadius() const { return cornerRadius_; }

    const ProgressPlateClock& clock() const { return clock_; }
    bool isSavingPower() const { return savingPower_; }
    // Not under Reduce Motion, not in Low Power Mode, and the window active.
    bool animates() const;
    bool isTicking() const;
    // The inputs of the picture shown now.
    ProgressPlateParameters shownParameters() const;

    // Where the plate reads the time (the monotonic clock; tests set theirs).
    void setNow(std::function<Clock::time_point()> now);
    // A frame of the timeline, as the timer gives it.
    void frame();

    // The shaded picture of a plate of `size` (kShadingStep coarser).
    static QImage shade(const QSizeF& size, const ProgressPlateParameters& parameters);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshTimeline();

    double cornerRadius_;
    double fraction_ = 0;
    bool working_ = false;
    bool savingPower_;
    ProgressPlateClock clock_;
    Clock::time_point frameTime_;
    std::function<Clock::time_point()> now_;
    FrameTimeline* timeline_;
    WindowVisibilityWatcher* watcher_;
    QImage picture_;
    ProgressPlateParameters pictureParameters_;
    QSize pictureSize_;
};

}  // namespace vantry
