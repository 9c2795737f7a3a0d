#pragma once

#include <QObject>

class QWidget;

namespace vantry {

// A scroll view whose content fades out toward both ends of its scrolling
// direction instead of ending in a hard cut: a mask that is transparent at
// the ends and opaque `length` pixels in, never over more than a third of
// the extent at each end. Installs itself as the widget's graphics effect
// and follows its size.
class FadedEdges : public QObject {
    Q_OBJECT
public:
    FadedEdges(QWidget* target, double length, Qt::Orientation axis);

    // Where the mask becomes opaque, as a fraction of the extent:
    // min(length ÷ max(extent, 1), 0.33).
    static double fraction(double length, double extent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QWidget* target_;
    double length_;
    Qt::Orientation axis_;
};

}  // namespace vantry
