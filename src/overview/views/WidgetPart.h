#pragma once

#include "overview/WidgetCardLook.h"
#include "ui/ViewEnvironment.h"

#include <QColor>
#include <QMarginsF>
#include <QWidget>

class QPainter;

namespace vantry {

// The base of the card kit's parts and instruments: a small painted widget
// that reads its card's look (ground, tone, state, span) and the kit's
// environment when it paints, fades to one third while the board is
// arranged when it is one that dims, and says how tall it is at a width so
// the body around it can lay it out by exact geometry. Decoration unless a
// subclass speaks for itself: hidden from assistive technology by default.
class WidgetPart : public QWidget {
    Q_OBJECT
public:
    // `spoken` parts are read by assistive technology; the others are not.
    explicit WidgetPart(bool dimsWhileArranging, QWidget* parent = nullptr, bool spoken = false);

    WidgetCardLook look() const;
    ViewEnvironment environment() const;
    QColor color(const WidgetInk& ink) const;

    // The part's size when offered `width` (its own width when fixed): what
    // it takes in its body's layout.
    virtual QSizeF sizeFor(qreal width) const = 0;
    // How far its drawing reaches past that box at that width (a knob past
    // the end of a rail, a dot above a level).
    virtual QMarginsF overhang(qreal width) const {
        (void)width;
        return {};
    }
    // Lays the part out in a box of its size at the offered width, at
    // `origin`: the widget covers the box and its overhang.
    void place(QPointF origin, qreal width);
    // The layout box in the widget's own coordinates (the whole widget when
    // it was not placed).
    QRectF box() const;

    bool dimsWhileArranging() const { return dims_; }
    // A body that fades as a whole while arranging makes every piece fade.
    void setDimsWhileArranging(bool dims) { dims_ = dims; }
    // The opacity the part is drawn at now.
    double drawnOpacity() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // A painter set up for the part: antialiased, at the drawn opacity.
    void begin(QPainter& painter) const;

private:
    bool dims_;
    QRectF placedBox_;
    QSize placedGeometry_;
};

}  // namespace vantry
