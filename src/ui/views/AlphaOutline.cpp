/*
 * Draws a widget's content on top of eight shifted copies of its own silhouette, which show around
 * it as an outline. When Qt asks for a repaint, draw fetches the content as a pixmap, has outlined
 * build the enlarged picture and places that so the padding falls outside the content.
 * boundingRectFor tells Qt about the extra area, so the padding in all three has to change
 * together.
 */
#include "ui/views/AlphaOutline.h"
#include "ui/views/GraphicsEffects.h"

#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace vantry {

AlphaOutline::AlphaOutline(QWidget* host, const Color& colour, double width)
    : QGraphicsEffect(host), host_(host), colour_(colour), width_(width) {
    GraphicsEffects::attach(host, this);
}

QImage AlphaOutline::outlined(const QImage& source, const QColor& colour, double width) {
    // Written as a negation so that a NaN width is turned away too, before ceil is cast to int.
    if (!(width > 0)) return source;
    const int pad = static_cast<int>(std::ceil(width));
    const QImage content = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage silhouette = content;
    {
        QPainter tint(&silhouette);
        // SourceIn replaces the colour but keeps the content's alpha, so the copy has its exact
        // shape. The block ends this painter before silhouette is drawn from.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(silhouette.rect(), colour);
    }
    QImage result(content.width() + 2 * pad, content.height() + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A width of 1.5 gives a pad of 2, so the copies start at 0.5, 2 and 3.5 on each axis. The
    // content is drawn last so that it covers their middle.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            painter.drawImage(QPointF(pad + dx * width, pad + dy * width), silhouette);
        }
    }
    painter.drawImage(QPoint(pad, pad), content);
    return result;
}

QRectF AlphaOutline::boundingRectFor(const QRectF& rect) const {
    const double pad = std::ceil(std::max(0.0, width_));
    return rect.adjusted(-pad, -pad, pad, pad);
}

void AlphaOutline::draw(QPainter* painter) {
    if (!(width_ > 0)) {
        drawSource(painter);
        return;
    }
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    const qreal ratio = source.devicePixelRatio();
    const QColor colour = qcolor(colour_, KitEnvironment::of(host_));
    QImage picture = outlined(source.toImage(), colour, width_ * ratio);
    picture.setDevicePixelRatio(ratio);
    const qreal pad = std::ceil(width_ * ratio) / ratio;
    painter->drawImage(QPointF(offset) - QPointF(pad, pad), picture);
}

}  // namespace vantry
