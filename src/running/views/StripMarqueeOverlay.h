#pragma once

#include <QWidget>

namespace vantry {

class StripSelectionState;

// The rubber band over a strip of tiles: while a marquee is being dragged and
// its rectangle is more than 4 pixels wide or high, a rounded rectangle
// (radius 3) of "brand-2" at 0.1 edged with "brand-2" at 0.5, in the strip's
// selection space (this widget's coordinates). Takes no pointer input and is
// hidden from assistive technology.
class StripMarqueeOverlay : public QWidget {
    Q_OBJECT
public:
    StripMarqueeOverlay(StripSelectionState& strip, QWidget* parent = nullptr);

    // Whether the band is drawn now, and where.
    bool drawsBand() const;
    QRectF bandRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StripSelectionState& strip_;
};

}  // namespace vantry
