/*
 * Lays pictures in a row with a count after them and paints each picture with an outline.
 * iconRects and countRect give the places to paint, and sizeFor uses countRect too, so the count
 * fits the size asked for. The outlined pictures are made when first painted and kept in mutable
 * members until the ground colour or the pixel ratio changes.
 */
#include "overview/views/WidgetArtworkStack.h"

#include "overview/views/WidgetFont.h"
#include "ui/views/AlphaOutline.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

// Zero or less gives an empty text, which the other methods take as "no count".
WidgetArtworkStack::WidgetArtworkStack(std::vector<QIcon> icons, int more, double edge, double overlap,
                                       QWidget* parent)
    : WidgetPart(true, parent),
      icons_(std::move(icons)),
      edge_(edge),
      overlap_(overlap),
      count_(more > 0 ? QStringLiteral("+%1").arg(more) : QString(), WidgetFont::count(),
             WidgetTextLayout::Lines::natural) {}

// Each step is edge plus overlap: an edge of 30 and an overlap of -8 put the pictures at 0, 22 and
// 44.
std::vector<QRectF> WidgetArtworkStack::iconRects() const {
    std::vector<QRectF> rects;
    for (std::size_t i = 0; i < icons_.size(); ++i)
        rects.emplace_back(static_cast<qreal>(i) * (edge_ + overlap_), 0, edge_, edge_);
    return rects;
}

QRectF WidgetArtworkStack::countRect() const {
    if (count_.empty()) return {};
    const QSizeF size = count_.size(0);
    qreal x = kCountLead;
    // The overlap counts once for each picture, the last included. Three pictures of 30 at -8 put
    // the count at 12 + 90 - 24 = 78, 4 past the last picture's end at 74.
    if (!icons_.empty()) x += static_cast<qreal>(icons_.size()) * edge_ + static_cast<qreal>(icons_.size()) * overlap_;
    const qreal height = icons_.empty() ? size.height() : edge_;
    return {x, (height - size.height()) / 2, size.width(), size.height()};
}

QSizeF WidgetArtworkStack::sizeFor(qreal) const {
    // The overlap after the last picture is taken back: 3 * 22 + 8 = 74.
    qreal width = icons_.empty() ? 0 : static_cast<qreal>(icons_.size()) * (edge_ + overlap_) - overlap_;
    qreal height = icons_.empty() ? 0 : edge_;
    if (!count_.empty()) {
        const QRectF count = countRect();
        width = std::max(width, count.right());
        height = std::max(height, count.bottom());
    }
    return {width, height};
}

// The index must be below the icon count. The reference returned holds until a call with another
// ground or ratio empties the cache.
const QImage& WidgetArtworkStack::outlined(std::size_t index, const QColor& ground, qreal ratio) const {
    if (ground != outlinedIn_ || ratio != outlinedAt_ || outlined_.size() != icons_.size()) {
        outlined_.assign(icons_.size(), QImage());
        outlinedIn_ = ground;
        outlinedAt_ = ratio;
    }
    QImage& image = outlined_[index];
    if (image.isNull()) {
        const int side = static_cast<int>(std::ceil(edge_ * ratio));
        QImage picture = icons_[index].pixmap(QSize(side, side)).toImage();
        // An icon that yields no picture becomes a transparent square, so the steps below still
        // have an image to work on.
        if (picture.isNull()) {
            picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
        }
        // Fitted into the square, the aspect kept.
        QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        {
            // The inner block ends this painter before the square is read for its outline.
            QPainter fit(&square);
            fit.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSize fitted = picture.size().scaled(square.size(), Qt::KeepAspectRatio);
            fit.drawImage(QRect(QPoint((side - fitted.width()) / 2, (side - fitted.height()) / 2), fitted), picture);
        }
        // The image is in device pixels, so the outline is scaled too: 2 becomes 3 at a ratio of
        // 1.5.
        image = AlphaOutline::outlined(square, ground, kOutline * ratio);
    }
    return image;
}

void WidgetArtworkStack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    begin(painter);
    const qreal ratio = devicePixelRatioF();
    const QColor ground = color(WidgetInk::ground());
    const auto rects = iconRects();
    // The first picture lies on top: drawn last.
    for (std::size_t i = icons_.size(); i-- > 0;) {
        const QImage& image = outlined(i, ground, ratio);
        // The outlined image can be larger than the edge, and the excess is split over both sides:
        // 68 pixels at a ratio of 2 for an edge of 30 give (34 - 30) / 2 = 2.
        const qreal grown = (image.width() / ratio - edge_) / 2;
        painter.drawImage(rects[i].adjusted(-grown, -grown, grown, grown), image);
    }
    if (!count_.empty()) {
        painter.setPen(color(WidgetInk::quiet()));
        // Painted with the same width of 0 that countRect measures with.
        count_.paint(painter, countRect().topLeft(), 0);
    }
}

}  // namespace vantry
