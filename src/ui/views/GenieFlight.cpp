#include "ui/views/GenieFlight.h"

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

qreal smoothstep(qreal x) {
    x = std::clamp<qreal>(x, 0, 1);
    return x * x * (3 - 2 * x);
}

qreal lerp(qreal from, qreal to, qreal t) {
    return from + (to - from) * t;
}

}  // namespace

QRectF GenieFlight::bounds() const {
    const qreal height = std::max(stage.height() + 1, target.y() + neck - stage.top());
    return QRectF(stage.left(), stage.top(), stage.width(), height);
}

QPointF GenieFlight::localTarget() const {
    const QRectF box = bounds();
    return QPointF(target.x() - box.left(), target.y() - box.top());
}

std::optional<GenieRow> genieRow(qreal y, QSizeF thumbnail, QPointF localTarget, qreal neck, qreal progress) {
    const qreal w = thumbnail.width();
    const qreal h = thumbnail.height();
    if (!(w > 0) || !(h > 0) || !std::isfinite(progress)) return std::nullopt;
    const qreal p = std::clamp<qreal>(progress, 0, 1);
    const qreal bend = smoothstep(p / 0.45);
    const qreal slide = smoothstep((p - 0.25) / 0.75);
    // The bottom reaches the target before the top does.
    const qreal top = lerp(0, localTarget.y(), slide);
    const qreal bottom = lerp(h, localTarget.y() + std::max<qreal>(neck, 0) * (1 - slide), smoothstep(slide * 1.6));
    if (bottom - top < 0.5 || y < top || y > bottom) return std::nullopt;

    // The funnel from the full width at the top of the layer to the neck at the target.
    const qreal neckHalf = std::max<qreal>(w * 0.04, 0.5);
    const qreal reach = std::max<qreal>(localTarget.y(), 1);
    const qreal pinch = bend * smoothstep(y / reach);
    const qreal left = lerp(0, localTarget.x() - neckHalf, pinch);
    const qreal right = lerp(w, localTarget.x() + neckHalf, pinch);
    return GenieRow{(y - top) / (bottom - top) * h, left, right};
}

}  // namespace vantry
