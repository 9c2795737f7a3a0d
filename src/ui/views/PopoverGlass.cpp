#include "ui/views/PopoverGlass.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

namespace vantry {

PopoverGlass::PopoverGlass(QWidget* parent) : SurfaceContainer(parent) {}

bool PopoverGlass::isClear() const {
    return !KitEnvironment::of(this).reduceTransparency;
}

void PopoverGlass::paintEvent(QPaintEvent*) {
    if (isClear()) return;
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(KitEnvironment::of(this).color(tokens::surfaceFloor)));
}

}  // namespace vantry
