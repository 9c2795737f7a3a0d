/*
 * Paints a shadow by filling the shape into an alpha image, blurring that on the CPU, tinting a
 * copy and drawing it at the shadow's offset. Colour and offset stay out of the cache key, so
 * shadows that differ only in those share one mask.
 */
#include "ui/views/ShadowPainter.h"

#include "base/LRUCache.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace vantry {

namespace {

// What the blurred mask depends on, as integers so that equality and hash are exact: a corner of
// 7.3 is kept as 29 quarters, which is 7.25.
struct MaskKey {
    int width;
    int height;
    int corner;  // quarter pixels
    int blur;    // quarter pixels
    int ratio;   // device pixel ratio × 100
    friend bool operator==(const MaskKey&, const MaskKey&) = default;
};

struct MaskKeyHash {
    std::size_t operator()(const MaskKey& key) const {
        std::size_t seed = 0;
        for (int part : {key.width, key.height, key.corner, key.blur, key.ratio}) {
            // Mixing in the running seed makes the order count; a plain XOR would give 20 × 30 and
            // 30 × 20 the same hash.
            seed ^= std::hash<int>{}(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};

LRUCache<MaskKey, QImage, MaskKeyHash>& masks() {
    static LRUCache<MaskKey, QImage, MaskKeyHash> cache(64);
    return cache;
}

// One pass of a running-sum box blur over rows (or columns) of an alpha image.
void boxBlur(std::vector<float>& data, int width, int height, int radius, bool horizontal) {
    if (radius <= 0) return;
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // Results are written back in place, so the sums read from this copy; otherwise samples
    // already blurred would feed into their neighbours.
    std::vector<float> line(length);
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return horizontal ? data[l * width + i] : data[i * width + l]; };
        for (int i = 0; i < length; ++i) line[i] = at(i);
        float sum = 0;
        // Positions past an end repeat the edge sample, so the window keeps 2 × radius + 1 terms
        // and one scale fits everywhere.
        for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, length - 1)];
        for (int i = 0; i < length; ++i) {
            at(i) = sum * scale;
            // Slides the window by one sample: with radius 2 at i = 5 it adds sample 8 and drops
            // sample 3. The cost per sample doesn't grow with the radius.
            sum += line[std::clamp(i + radius + 1, 0, length - 1)] - line[std::clamp(i - radius, 0, length - 1)];
        }
    }
}

// The shape's alpha, blurred to a Gaussian of sigma radius / 2 by three box
// passes, padded by the shadow's reach on every side.
QImage blurredMask(QSizeF size, qreal corner, qreal blur, qreal ratio) {
    // The same formula as reach(), by which paint() places the image; the two must change together
    // or the shadow shifts against its shape.
    const qreal pad = std::ceil(blur * 1.5);
    const int width = std::max(1, static_cast<int>(std::ceil((size.width() + 2 * pad) * ratio)));
    const int height = std::max(1, static_cast<int>(std::ceil((size.height() + 2 * pad) * ratio)));
    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(0);
    {
        // The block ends this painter before the pixels are read.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(QPointF(pad, pad), size), corner), Qt::black);
    }
    std::vector<float> data(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // QImage pads its rows to four bytes, so each row is fetched by its scan line.
        const uchar* row = shape.constScanLine(y);
        for (int x = 0; x < width; ++x) data[y * width + x] = row[x];
    }
    // Sigma is in device pixels. A blur of 8 at ratio 1 gives sigma 4, the root below gives 3.53
    // and the box radius rounds to 4. A blur of 0 gives radius 0, and the mask stays sharp.
    const qreal sigma = blur / 2 * ratio;
    // Three passes of a box of radius r spread like a Gaussian of variance r(r + 1).
    const int box = std::max(0, static_cast<int>(std::lround(std::sqrt(sigma * sigma + 0.25) - 0.5)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(data, width, height, box, true);
        boxBlur(data, width, height, box, false);
    }
    QImage out(width, height, QImage::Format_Alpha8);
    for (int y = 0; y < height; ++y) {
        uchar* row = out.scanLine(y);
        // Running float sums can drift slightly out of range, and converting such a value to uchar
        // is undefined.
        for (int x = 0; x < width; ++x) row[x] = static_cast<uchar>(std::clamp(data[y * width + x], 0.0f, 255.0f));
    }
    out.setDevicePixelRatio(ratio);
    return out;
}

}  // namespace

Shadow Shadow::of(const ShadowToken& token, const ViewEnvironment& environment) {
    return {toQColor(environment.color(token.color)), token.radius, QPointF(0, token.y)};
}

qreal ShadowPainter::reach(const Shadow& shadow) {
    return std::ceil(shadow.radius * 1.5);
}

void ShadowPainter::paint(QPainter& painter, const QRectF& shape, qreal cornerRadius, const Shadow& shadow) {
    if (shape.isEmpty() || shadow.color.alpha() == 0) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const MaskKey key{static_cast<int>(std::lround(shape.width())), static_cast<int>(std::lround(shape.height())),
                      static_cast<int>(std::lround(cornerRadius * 4)), static_cast<int>(std::lround(shadow.radius * 4)),
                      static_cast<int>(std::lround(ratio * 100))};
    QImage mask;
    if (auto held = masks().value(key)) {
        mask = *held;
    } else {
        // Built from the key's rounded values, not the caller's, so the image doesn't depend on
        // which of several matching requests came first.
        mask = blurredMask(QSizeF(key.width, key.height), key.corner / 4.0, key.blur / 4.0, key.ratio / 100.0);
        masks().insert(mask, key);
    }

    QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(mask.devicePixelRatio());
    tinted.fill(Qt::transparent);
    {
        QPainter tint(&tinted);
        tint.drawImage(0, 0, mask);
        // SourceIn multiplies the colour's alpha by the mask's. The filled rectangle counts device
        // pixels, so at ratio 2 it overshoots the image and is clipped.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), shadow.color);
    }
    const qreal pad = reach(shadow);
    // The shape sits `pad` inside the mask: with left 50, radius 10 and no offset, the image
    // starts at 35.
    painter.drawImage(QPointF(shape.left() - pad + shadow.offset.x(), shape.top() - pad + shadow.offset.y()), tinted);
}

void ShadowPainter::paint(QPainter& painter, const QRectF& shape, qreal cornerRadius,
                          std::initializer_list<Shadow> layers) {
    for (const Shadow& layer : layers) paint(painter, shape, cornerRadius, layer);
}

}  // namespace vantry
