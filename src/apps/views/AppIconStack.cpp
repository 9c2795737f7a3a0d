#include "apps/views/AppIconStack.h"

#include "ui/views/AccessibilityHidden.h"
#include "ui/views/AlphaOutline.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>

#include <cmath>

namespace vantry {

namespace {

// Room for the outline around the icons.
constexpr int kMargin = 2;

}  // namespace

AppIconStack::AppIconStack(std::vector<QIcon> icons, double size, double overlap, const Color& separator,
                           QWidget* parent)
    : QWidget(parent), icons_(std::move(icons)), size_(size), overlap_(overlap), separator_(separator) {
    hideFromAccessibility(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppIconStack::setIcons(std::vector<QIcon> icons) {
    icons_ = std::move(icons);
    updateGeometry();
    update();
}

QRectF AppIconStack::iconRect(int index) const {
    const double step = size_ * (1 - overlap_);
    return {kMargin + index * step, kMargin, size_, size_};
}

QSize AppIconStack::sizeHint() const {
    if (icons_.empty()) return {0, 0};
    const QRectF last = iconRect(static_cast<int>(icons_.size()) - 1);
    return {static_cast<int>(std::ceil(last.right())) + kMargin, static_cast<int>(std::ceil(size_)) + 2 * kMargin};
}

void AppIconStack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal ratio = devicePixelRatioF();
    const QColor outline = qcolor(separator_, KitEnvironment::of(this));
    // The last icon first, so the first lies over all the others.
    for (int index = static_cast<int>(icons_.size()) - 1; index >= 0; --index) {
        const QRectF box = iconRect(index);
        const int edge = static_cast<int>(std::lround(size_ * ratio));
        QImage image = icons_[static_cast<std::size_t>(index)].pixmap(QSize(edge, edge)).toImage();
        if (image.isNull()) continue;
        image = image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const double grow = std::ceil(kOutlineWidth * ratio);
        const QImage outlined = AlphaOutline::outlined(image, outline, kOutlineWidth * ratio);
        painter.drawImage(QRectF(box.x() - grow / ratio, box.y() - grow / ratio, outlined.width() / ratio,
                                 outlined.height() / ratio),
                          outlined);
    }
}

}  // namespace vantry
