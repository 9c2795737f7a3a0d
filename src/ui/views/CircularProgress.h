#pragma once

#include "ui/Color.h"

#include <QWidget>

#include <optional>

namespace vantry {

class KitAnimation;
class MotionScope;
class WindowVisibilityWatcher;

// How far a task has got, as a ring in a `size` square: a full circle of
// `track` with an arc of `tint` over it from twelve o'clock clockwise (round
// caps), the stroke `lineWidth` wide and kept inside the square. A fraction
// is shown as at least 0.02 and at most the whole circle, and a new one
// glides there over 0.35 s (ease-out; at once under Reduce Motion). Without
// a fraction it is a spinner: an arc of 0.28 of the circle turning clockwise
// once every 0.9 s, while it can be seen and Reduce Motion is off (else it
// stands from twelve o'clock). Hidden from assistive technology.
class CircularProgress : public QWidget {
    Q_OBJECT
public:
    CircularProgress(std::optional<double> fraction, double size, double lineWidth, const Color& tint,
                     const Color& track, QWidget* parent = nullptr);

    void setFraction(std::optional<double> fraction);
    std::optional<double> fraction() const { return fraction_; }

    // The arc's length now, as a share of the circle.
    double arcLength() const;
    // Where the arc starts now, degrees clockwise from twelve o'clock.
    double arcStart() const;
    // The spinner has been set turning (it never stops turning after that,
    // though it rests while it cannot be seen).
    bool isTurning() const { return turning_; }
    bool isSpinning() const;
    // The circle the stroke follows.
    QRectF circle() const;

    // The shown share of a fraction: 0.02...1.
    static double shownAmount(double fraction);

    static constexpr double kSpinnerArc = 0.28;
    static constexpr double kLeastArc = 0.02;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshSpin();

    std::optional<double> fraction_;
    double size_;
    double lineWidth_;
    Color tint_;
    Color track_;
    bool turning_ = false;
    MotionScope* amount_;
    KitAnimation* turn_;
    WindowVisibilityWatcher* watcher_;
};

}  // namespace vantry
