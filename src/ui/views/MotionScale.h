#pragma once

#include <QPointF>

class QWidget;

namespace vantry {

// Scales a whole widget while a state holds (a pressed card, a lifted tile):
// by `scale` about `anchor` (fractions of its size) while `active`, by
// exactly 1 otherwise and always under Reduce Motion. The change moves with
// the transaction that changed `active`.
class MotionScale {
public:
    static double effectiveFactor(double scale, bool active, bool reduceMotion);

    static void apply(QWidget* widget, double scale, bool active, QPointF anchor = {0.5, 0.5});
};

}  // namespace vantry
