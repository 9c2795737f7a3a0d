/*
 * Paints a thumbnail in flight by cutting a rendered picture of it into thin rows and placing them
 * where genieRow says. The constructor sizes the layer and a hidden FileThumbnail from the flight;
 * setProgress then stores a progress and asks for a repaint. Each visible paint renders the
 * thumbnail afresh through thumbnailTile, so a picture that resolves in mid-flight shows at the
 * next update.
 */
#include "ui/views/GenieFlightLayer.h"

#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/FileThumbnail.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

GenieFlightLayer::GenieFlightLayer(GenieFlight flight, QWidget* parent)
    : QWidget(parent),
      flight_(std::move(flight)),
      thumbnail_(new FileThumbnail(flight_.path, kThumbnailPoints, FileThumbnail::ContentMode::fit,
                                   tokens::surfaceWell, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hideFromAccessibility(this);
    const QRectF bounds = flight_.bounds();
    resize(static_cast<int>(std::ceil(bounds.width())), static_cast<int>(std::ceil(bounds.height())));
    // Drawn into the layer's picture, never shown by itself.
    thumbnail_->hide();
    thumbnail_->resize(std::max(1, static_cast<int>(std::lround(flight_.stage.width()))),
                       std::max(1, static_cast<int>(std::lround(flight_.stage.height()))));
    thumbnail_->setOnResolved([this](bool) { update(); });
}

double GenieFlightLayer::opacity(double progress) {
    // std::clamp would let NaN through, so a progress that is not finite counts as 1, arrived and
    // invisible. At 0.5 the opacity is 1 − 0.125 = 0.875, which keeps the picture strong until
    // late in the flight.
    const double p = std::clamp(std::isfinite(progress) ? progress : 1.0, 0.0, 1.0);
    return 1 - p * p * p;
}

void GenieFlightLayer::setProgress(double progress) {
    progress_ = std::clamp(std::isfinite(progress) ? progress : 1.0, 0.0, 1.0);
    update();
}

// The thumbnail as it stands at rest over the stage, rounded at 18.
QImage GenieFlightLayer::thumbnailTile(qreal ratio) {
    const QSize size = thumbnail_->size();
    QImage tile(size * ratio, QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(ContinuousShape::roundedRect(QRectF(QPointF(0, 0), QSizeF(size)), kCornerRadius));
    // DrawChildren without DrawWindowBackground keeps the widget's background out, so the tile
    // stays transparent where the thumbnail paints nothing.
    thumbnail_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return tile;
}

void GenieFlightLayer::paintEvent(QPaintEvent*) {
    const double alpha = opacity(progress_);
    // At progress 1 this returns before the tile is rendered, the costly part of a paint.
    if (alpha <= 0) return;
    const qreal ratio = devicePixelRatioF();
    const QImage tile = thumbnailTile(ratio);
    // The curve is worked in a third of the size, as the shader would; the
    // rows are drawn at the screen's full resolution, which a painter can
    // afford and which keeps the picture sharp.
    const QSizeF small = QSizeF(thumbnail_->size()) / kScale;
    const QPointF target = flight_.localTarget() / kScale;
    const qreal neck = flight_.neck / kScale;
    const qreal step = 1 / ratio;
    QPainter painter(this);
    painter.setOpacity(alpha);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qreal y = 0; y < height(); y += step) {
        auto row = genieRow((y + step / 2) / kScale, small, target, neck, progress_);
        if (!row || row->right <= row->left) continue;
        // The curve is sampled at the row's middle, then scaled back up to a device row of the
        // tile. At ratio 2, a sourceY of 3.42 gives 3.42 × 3 × 2 = 20.52, so row 20; the clamp
        // keeps the last row within the tile.
        const qreal sourceRow = std::clamp<qreal>(row->sourceY * kScale * ratio, 0, tile.height() - 1);
        painter.drawImage(QRectF(row->left * kScale, y, (row->right - row->left) * kScale, step), tile,
                          QRectF(0, std::floor(sourceRow), tile.width(), 1));
    }
}

}  // namespace vantry
