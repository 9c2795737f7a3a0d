#pragma once

#include "overview/views/WidgetPart.h"

#include <optional>

namespace vantry {

class MotionScope;

// The card instruments that show one fraction as a horizontal fill in the
// card's accent, as wide as offered. A new fraction moves them with a 0.35 s
// ease-out (at once under Reduce Motion). A move of the fill by less than
// half a device pixel from what was painted last paints nothing. Decoration;
// faded while arranging.
class WidgetFractionBar : public WidgetPart {
    Q_OBJECT
public:
    void setFraction(double fraction);
    // The clamped fraction drawn now.
    double drawnFraction() const;
    MotionScope& fill() const { return *fill_; }

protected:
    WidgetFractionBar(double fraction, QWidget* parent);
    bool event(QEvent* event) override;

private:
    // How far the fill's end lies from `from` at `to`, in device pixels.
    double devicePixels(double from, double to) const;
    void followFill(double value);

    MotionScope* fill_;
    std::optional<double> painted_;
};

// A thick pill, 58 high: a faint track with a hairline inside its edge and
// an inset fill that is never narrower than 30.
class WidgetGauge : public WidgetFractionBar {
    Q_OBJECT
public:
    explicit WidgetGauge(double fraction, QWidget* parent = nullptr);
    QRectF fillRect() const;
    QSizeF sizeFor(qreal width) const override;
    QMarginsF overhang(qreal width) const override;
    // Less than its 58 where a short card needs the room for its texts,
    // never under kLeastHeight.
    void setRoom(double height);

    static constexpr double kLeastHeight = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double room_;
};

// A thin rail, 3 high, with a 10 knob in the ground's ink on the end of the
// fill (reaching 3.5 above and below the rail, and past its end when full).
class WidgetRail : public WidgetFractionBar {
    Q_OBJECT
public:
    explicit WidgetRail(double fraction, QWidget* parent = nullptr);
    QRectF knobRect() const;
    QSizeF sizeFor(qreal width) const override;
    QMarginsF overhang(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A level, 56 high: a low bar from the leading edge to the fraction and a
// marker line standing there with a dot centred on the top edge. Cut to the
// card's shape where it reaches the card's edges.
class WidgetLevel : public WidgetFractionBar {
    Q_OBJECT
public:
    explicit WidgetLevel(double fraction, QWidget* parent = nullptr);
    QRectF barRect() const;
    QRectF markerRect() const;
    QSizeF sizeFor(qreal width) const override;
    QMarginsF overhang(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vantry
