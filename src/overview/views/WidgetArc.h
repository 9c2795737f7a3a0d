#pragma once

#include "overview/views/WidgetPart.h"

namespace vantry {

class MotionScope;

// A plain progress ring, `edge` square: a full track and a fill in `colour`
// from twelve o'clock clockwise to the fraction, both `width` wide and kept
// 1 inside the square. A new fraction moves the fill with a 0.35 s ease-out
// (at once under Reduce Motion). Decoration; faded while arranging.
class WidgetArc : public WidgetPart {
    Q_OBJECT
public:
    WidgetArc(double fraction, const WidgetInk& colour, double edge, double width, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double drawnFraction() const;
    MotionScope& fill() const { return *fill_; }

    // Draws a ring of `edge` at `origin`: its track, then its fill to
    // `fraction` (clamped) from twelve o'clock.
    static void paintRing(QPainter& painter, const QRectF& square, double lineWidth, double inset,
                          const QColor& track, const QColor& fill, double fraction);

    QSizeF sizeFor(qreal) const override { return {edge_, edge_}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MotionScope* fill_;
    WidgetInk colour_;
    double edge_;
    double width_;
};

}  // namespace vantry
