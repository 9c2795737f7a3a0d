/*
 * Paints icons on demand: a pixmap request runs the subclass's paint over a transparent pixmap,
 * and RasterEngine's paint asks the wrapped icon for device pixels and draws them into the given
 * rectangle.
 */
#include "ui/views/RasterIcon.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace vantry {

QPixmap PaintedIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
}

QSize PaintedIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    // An edge of 15.6 rounds to 16; a request for 12 by 40 then yields 12 by 16, so the result
    // need not be square.
    const int side = static_cast<int>(std::lround(edge_));
    return QSize(std::min(side, size.width()), std::min(side, size.height()));
}

QList<QSize> PaintedIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    const int side = static_cast<int>(std::lround(edge_));
    return {QSize(side, side)};
}

namespace {

class RasterEngine final : public PaintedIconEngine {
public:
    RasterEngine(QIcon picture, qreal edge) : PaintedIconEngine(edge), picture_(std::move(picture)) {}

    // The whole destination: the picture is stretched to it, as a raster is.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // A 16-point side at ratio 2 asks for 32 pixels; the floor of 1 keeps a tiny rect from
        // asking for an empty picture.
        const QSize pixels(std::max(1, static_cast<int>(std::lround(rect.width() * ratio))),
                           std::max(1, static_cast<int>(std::lround(rect.height() * ratio))));
        // Ratio 1.0, because the size is already in device pixels.
        const QPixmap drawn = picture_.pixmap(pixels, 1.0, mode, state);
        if (drawn.isNull()) return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(rect, drawn);
        painter->restore();
    }

    QIconEngine* clone() const override { return new RasterEngine(picture_, edge()); }

private:
    QIcon picture_;
};

}  // namespace

QIcon rasterIcon(const QIcon& picture, qreal edge) {
    return QIcon(new RasterEngine(picture, edge));
}

}  // namespace vantry
