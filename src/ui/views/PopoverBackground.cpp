#include "ui/views/PopoverBackground.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

namespace vantry {

PopoverBackground::PopoverBackground(Material material, QWidget* parent)
    : SurfaceContainer(parent), material_(material) {}

bool PopoverBackground::usesMaterial() const {
    return !KitEnvironment::of(this).reduceTransparency;
}

void PopoverBackground::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    const QColor floor = toQColor(environment.color(tokens::surfaceFloor));
    if (!usesMaterial()) {
        painter.fillRect(rect(), floor);
        return;
    }
    // The material's stand-in, then the floor wash over it.
    painter.fillRect(rect(), floor);
    painter.fillRect(rect(), toQColor(environment.color(tokens::surfaceFloor.at(0.85))));
}

}  // namespace vantry
