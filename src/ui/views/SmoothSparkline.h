#pragma once

#include "ui/Color.h"
#include "ui/SmoothSparklineTimeline.h"

#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace vantry {

class WindowVisibilityWatcher;

// The kit's live chart: a primary and optionally a secondary series drawn as
// smooth monotone curves (with a gradient fill and a soft halo when asked)
// that scroll left as readings arrive, each new reading easing into place.
// Frames run at most `maxFPS` a second, only while something still moves,
// and stop `settleAfter` seconds after the last reading; a hidden window or
// Reduce Motion gets a still picture at the final values. It fills the size
// its parent gives it and has no accessibility element of its own.
class SmoothSparkline : public QWidget {
    Q_OBJECT
public:
    struct Style {
        Color color = Color(tokens::brand2);
        Color secondaryColor = Color(tokens::teal);
        bool fill = true;
        bool glow = false;
    };

    SmoothSparkline(std::vector<double> values, std::optional<std::vector<double>> secondary, Style style,
                    SmoothSparklineTimeline::Parameters parameters, QWidget* parent = nullptr);

    // A new series (the newest reading last): its last reading is taken in.
    void setSeries(std::vector<double> values, std::optional<std::vector<double>> secondary = std::nullopt);

    // Seconds on a monotonic clock (tests give their own).
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

    const SmoothSparklineTimeline& timeline() const { return timeline_; }
    bool isAnimating() const;

    // The curves of a frame at `now` in this widget's size.
    QPainterPath curve(bool secondary, double now, bool frozen) const;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool animates() const;
    void evaluateFrames();

    std::vector<double> values_;
    std::optional<std::vector<double>> secondary_;
    Style style_;
    SmoothSparklineTimeline timeline_;
    std::function<double()> clock_;
    bool seeded_ = false;
    QTimer* frames_;
    QTimer* settle_;
    WindowVisibilityWatcher* visibility_;
};

}  // namespace vantry
