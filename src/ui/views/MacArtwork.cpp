/*
 * Shows a named picture on a fixed square widget. The public constructor looks the picture up and
 * hands it to the protected one, through which a subclass can pass another icon.
 */
#include "ui/views/MacArtwork.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/SystemArtwork.h"

#include <QPainter>

#include <cmath>

namespace vantry {

QIcon MacArtwork::picture(double edge) {
    return SystemArtwork::rasterImage(SystemArtwork::Source::named(kImageName), edge).value_or(QIcon());
}

MacArtwork::MacArtwork(double edge, QWidget* parent) : MacArtwork(edge, picture(edge), parent) {}

MacArtwork::MacArtwork(double edge, QIcon picture, QWidget* parent)
    : QWidget(parent), edge_(std::isfinite(edge) ? std::max(0.0, edge) : 0.0), picture_(std::move(picture)) {
    // Rounded up to whole pixels: an edge of 40.5 gives a 41-pixel widget, and paintEvent insets
    // the square by 0.25 on each side.
    const int side = static_cast<int>(std::ceil(edge_));
    setFixedSize(side, side);
    hideFromAccessibility(this);
}

void MacArtwork::paintEvent(QPaintEvent*) {
    if (picture_.isNull() || edge_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square((width() - edge_) / 2, (height() - edge_) / 2, edge_, edge_);
    const int side = static_cast<int>(std::ceil(edge_));
    const QPixmap drawn = picture_.pixmap(QSize(side, side), devicePixelRatioF());
    painter.drawPixmap(square, drawn, QRectF(QPointF(0, 0), QSizeF(drawn.size())));
}

}  // namespace vantry
