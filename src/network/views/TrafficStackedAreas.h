#pragma once

#include "network/TrafficStackedSeries.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace vantry {

class NetworkTabState;
class WindowVisibilityWatcher;

// The recent traffic of chosen apps as stacked, filled bands over a sliding
// window (the first app at the bottom, each band in the app's traffic
// colour at 85 %), scaled to the tallest stack. Each new per-app usage list
// of the network state is one sample; when the chart first shows it seeds
// itself from the apps' rate histories. The right edge glides to the newest
// sample and the chart stops redrawing a second after it, and while its
// window is hidden or Reduce Motion is on (a still picture then). At most
// 30 frames a second, each when the edge has moved by a step: the timer
// wakes for those frames alone. While it glides it paints on an underlay of its own
// (what the window, the well and the grid draw under it, taken once per
// size, place, scheme and pixel ratio), so a frame repaints the bands alone
// and none of the widgets under them.
class TrafficStackedAreas : public QWidget {
    Q_OBJECT
public:
    TrafficStackedAreas(NetworkTabState& network, std::vector<std::string> appIDs, double window, QWidget* parent = nullptr);

    // New inputs keep the samples and the animation state.
    void setAppIDs(std::vector<std::string> appIDs);
    void setWindow(double window);
    const std::vector<std::string>& appIDs() const { return appIDs_; }
    double window() const { return window_; }

    // Seconds of a monotonic clock (tests give their own).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    const TrafficStackedSeries& series() const { return series_; }
    // A glide is under way: from a sample until the chart settles.
    bool isAnimating() const;
    // How many times the frame timer woke, all glides together.
    int framesWoken() const { return framesWoken_; }
    // The bands as the next frame draws them.
    std::vector<TrafficStackedSeries::Band> currentBands() const;

    static constexpr double kMaxFPS = 30;
    static constexpr double kTau = 0.3;
    static constexpr int kSettleAfterMs = 1000;
    // A frame that would move the chart by less than this many device
    // pixels draws nothing: over a 5-minute window a 2 s step is a few
    // pixels, and 30 repaints of the chart and the well under it a second
    // mostly drew the same picture.
    static constexpr double kFrameStepPixels = 0.5;

    // Whether frames paint on the kept underlay, and how many times it was taken.
    bool keepsUnderlay() const { return !underlay_.isNull(); }
    int underlaysTaken() const { return underlaysTaken_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ingest();
    void frame();
    void scheduleFrame(double drawn, double now);
    double pixelsPerSecond() const;
    void evaluateFrames();
    bool animates() const;
    bool restsOnNewest() const;
    struct UnderlayKey {
        QSize size;
        QPoint inWindow;
        qreal ratio = 0;
        int scheme = -1;
        friend bool operator==(const UnderlayKey&, const UnderlayKey&) = default;
    };
    UnderlayKey underlayKey() const;
    void keepUnderlay();
    void dropUnderlay();

    NetworkTabState& network_;
    std::vector<std::string> appIDs_;
    double window_;
    TrafficStackedSeries series_{kTau};
    std::function<double()> clock_;
    double paintedHead_ = 0;  // the right edge's time in the last picture
    QImage underlay_;
    UnderlayKey underlayKey_;
    int underlaysTaken_ = 0;
    bool gliding_ = false;
    double drawnAt_ = 0;  // when the last frame was asked for
    int framesWoken_ = 0;
    QTimer* frames_;
    QTimer* settle_;
    WindowVisibilityWatcher* visibility_;
};

}  // namespace vantry
