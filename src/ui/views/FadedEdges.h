#pragma once

#include <QObject>

class QWidget;

namespace vantry {

// A scroll view whose content fades out toward both ends of its scrolling
// direction instead of ending in a hard cut: over each end a band that goes
// from the ground the view stands on (at the edge) to that ground at 0,
// `length` pixels in, never over more than a third of the extent at each
// end. The ground is the window's ground at that place, a card's when the
// view stands in one, else the window's palette. The bands lie over the view (made on its
// parent, like the top fade of a list), take no clicks or wheel turns, and
// follow its place and size.
// No graphics effect: a mask on a scroll viewport left stale pixels at its
// edge and drew its see-through ends black.
class FadedEdges : public QObject {
    Q_OBJECT
public:
    FadedEdges(QWidget* target, double length, Qt::Orientation axis);

    // Where the fade ends, as a fraction of the extent:
    // min(length ÷ max(extent, 1), 0.33).
    static double fraction(double length, double extent);

    // The bands over the start (top or left) and the end; hidden while the fade is 0.
    QWidget* startBand() const { return start_; }
    QWidget* endBand() const { return end_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QWidget* target_;
    QWidget* holder_;  // where the bands are made: the target's parent, else the target
    double length_;
    Qt::Orientation axis_;
    QWidget* start_;
    QWidget* end_;
};

}  // namespace vantry
