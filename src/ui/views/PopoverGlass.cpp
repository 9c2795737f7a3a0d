#include "ui/views/PopoverGlass.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vantry {

PopoverGlass::PopoverGlass(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

bool PopoverGlass::isClear() const {
    return !KitEnvironment::of(this).reduceTransparency;
}

void PopoverGlass::paintEvent(QPaintEvent*) {
    if (isClear()) return;
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(KitEnvironment::of(this).color(tokens::surfaceFloor)));
}

}  // namespace vantry
