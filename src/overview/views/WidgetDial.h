#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

#include <QPainterPath>

namespace vantry {

class MotionScope;

// A large open dial, 132 square: a 0.78-turn track from 130° clockwise (its
// opening at the bottom) and a fill in the card's accent to the fraction,
// with the figure and its caption in the middle. A new fraction moves the
// fill with a 0.35 s ease-out (at once under Reduce Motion). Decoration (the
// body speaks for it); faded while the board is arranged.
class WidgetDial : public WidgetPart {
    Q_OBJECT
public:
    WidgetDial(double fraction, const QString& value, const QString& caption, QWidget* parent = nullptr);

    void setFraction(double fraction);
    // The fill as a share of a full turn: its target and what is drawn now.
    double fillTarget() const;
    double drawnFill() const;
    MotionScope& fill() const { return *fill_; }

    QSizeF sizeFor(qreal) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MotionScope* fill_;
    // The fill's outline for the turn drawn last.
    mutable double fillTurn_ = -1;
    mutable QPainterPath fillPath_;
    WidgetTextLayout value_;
    WidgetTextLayout caption_;
};

}  // namespace vantry
