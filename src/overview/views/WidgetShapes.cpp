#include "overview/views/WidgetShapes.h"

#include "base/LRUCache.h"
#include "model/Hashing.h"
#include "ui/views/ContinuousShape.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>
#include <string>

namespace vantry::WidgetShapes {

namespace {

// Positions and sizes in quarter pixels.
long quarter(double value) {
    return std::lround(value * 4);
}

struct Key {
    std::string kind;
    long width, height, fractionX, fractionY;
    QRgb color;
    long ratio;
    friend bool operator==(const Key&, const Key&) = default;
};

struct KeyHash {
    std::size_t operator()(const Key& key) const {
        return hashAll(key.kind, key.width, key.height, key.fractionX, key.fractionY, key.color, key.ratio);
    }
};

LRUCache<Key, QPixmap, KeyHash>& pictures() {
    static auto* cache = new LRUCache<Key, QPixmap, KeyHash>(256);
    return *cache;
}

qreal ratioOf(const QPainter& painter) {
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

}  // namespace

void fillShape(QPainter& painter, std::string_view kind, QPointF at, QSizeF size, const QColor& color,
               const std::function<QPainterPath()>& path) {
    if (size.isEmpty() || color.alpha() == 0) return;
    // Opaque, or drawn through a transform the picture would not follow: straight.
    if (color.alpha() == 255 || painter.transform().type() > QTransform::TxTranslate) {
        painter.fillPath(path().translated(at), color);
        return;
    }
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QPointF fraction = at - whole;
    const qreal ratio = ratioOf(painter);
    const Key key{std::string(kind),       quarter(size.width()), quarter(size.height()), quarter(fraction.x()),
                  quarter(fraction.y()),   color.rgba(),          std::lround(ratio * 100)};
    std::optional<QPixmap> picture = pictures().value(key);
    if (!picture) {
        const QSize pixels(static_cast<int>(std::ceil((size.width() + 1) * ratio)),
                           static_cast<int>(std::ceil((size.height() + 1) * ratio)));
        QPixmap made(pixels);
        made.setDevicePixelRatio(ratio);
        made.fill(Qt::transparent);
        QPainter into(&made);
        into.setRenderHint(QPainter::Antialiasing);
        into.fillPath(path().translated(fraction), color);
        into.end();
        pictures().insert(made, key);
        picture = made;
    }
    painter.drawPixmap(whole, *picture);
}

void dropPictures() { pictures().clear(); }

std::size_t picturesKept() { return pictures().size(); }

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
    fillShape(painter, "rounded:" + std::to_string(quarter(radius)), rect.topLeft(), rect.size(), color,
              [&] { return ContinuousShape::roundedRect(QRectF(QPointF(0, 0), rect.size()), radius); });
}

}  // namespace vantry::WidgetShapes
