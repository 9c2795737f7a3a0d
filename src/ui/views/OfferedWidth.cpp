/*
 * Fixes a widget's height and either fixes its width or lets a layout stretch it.
 */
#include "ui/views/OfferedWidth.h"

#include <QWidget>

#include <cmath>

namespace vantry {

void fixWidthOrTakeOffered(QWidget* widget, std::optional<double> width, double height) {
    // Rounds up so that a fraction is not cut off: 4.2 becomes 5.
    const int tall = static_cast<int>(std::ceil(height));
    if (width) {
        widget->setFixedSize(static_cast<int>(std::ceil(*width)), tall);
        return;
    }
    widget->setFixedHeight(tall);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace vantry
