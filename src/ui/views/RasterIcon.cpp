#include "ui/views/RasterIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace vantry {

namespace {

constexpr const char* kKey = "vantry.raster";

class RasterEngine final : public QIconEngine {
public:
    RasterEngine(QIcon picture, qreal edge) : picture_(std::move(picture)), edge_(edge) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The whole destination: the picture is stretched to it, as a raster is.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize pixels(std::max(1, static_cast<int>(std::lround(rect.width() * ratio))),
                           std::max(1, static_cast<int>(std::lround(rect.height() * ratio))));
        QPixmap drawn = picture_.pixmap(pixels, 1.0, mode, state);
        if (drawn.isNull()) return;
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(rect, drawn);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = static_cast<int>(std::lround(edge_));
        return QSize(std::min(side, size.width()), std::min(side, size.height()));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        const int side = static_cast<int>(std::lround(edge_));
        return {QSize(side, side)};
    }

    QString key() const override { return QString::fromLatin1(kKey); }
    QIconEngine* clone() const override { return new RasterEngine(picture_, edge_); }

private:
    QIcon picture_;
    qreal edge_;
};

}  // namespace

QIcon rasterIcon(const QIcon& picture, qreal edge) {
    return QIcon(new RasterEngine(picture, edge));
}

}  // namespace vantry
