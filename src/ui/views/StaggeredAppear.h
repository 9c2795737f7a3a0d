#pragma once

class QWidget;

namespace vantry {

// Items of a list arriving one after another: on its first showing the item
// at `index` rises 6 pixels into place while fading in, on the 0.3 s
// critically damped spring delayed by index × 0.055 s (no upper bound).
// It arrives once; later showings do not animate. Under Reduce Motion it
// is simply shown.
class StaggeredAppear {
public:
    static void attach(QWidget* widget, int index);

    static double delay(int index) { return index * 0.055; }
    static bool hasArrived(const QWidget* widget);
};

}  // namespace vantry
