/*
 * Paints a terminal prompt tile, looking up its colours and font on each paint instead of keeping
 * them.
 */
#include "ui/views/MonoTile.h"

#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"

#include <QPainter>

#include <cmath>

namespace vantry {

MonoTile::MonoTile(qreal size, QWidget* parent) : QWidget(parent), size_(size) {
    // Widget sizes are whole pixels, so a fractional size is rounded up to leave room: 40.5 gives
    // a 41 pixel widget, and the tile is painted 40.5 wide from the top left corner.
    setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
}

void MonoTile::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, size_, size_);
    painter.fillPath(ContinuousShape::roundedRect(tile, kCornerRadius), toQColor(environment.color("code-preview-bg")));
    painter.setFont(kitFont(FontSpec{promptSize(size_), FontWeight::regular, FontDesign::monospaced}));
    painter.setPen(toQColor(environment.color("code-preview-text")));
    painter.drawText(tile, Qt::AlignCenter, tr(">_"));
}

}  // namespace vantry
