/*
 * Renders the mark for a menu state into a transparent square image by filling its outlines in one
 * ink, and bundles several sizes into an icon. The outlines are scaled from a 67-unit grid to the
 * requested side.
 */
#include "ui/views/StatusGlyph.h"

#include "ui/MascotLook.h"
#include "ui/views/MarkParts.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace vantry {

QImage statusGlyphImage(MenuState state, int orphans, double side, GlyphInk ink, qreal devicePixelRatio) {
    // A negative or non-finite side counts as 0 and skips the painting below.
    const double logical = std::isfinite(side) ? std::max(0.0, side) : 0.0;
    // Rounded up to whole device pixels: side 22 at ratio 1.5 gives 33. The painter still works in
    // logical units, because the image carries the ratio, so the scale below uses the logical
    // side.
    const int pixels = static_cast<int>(std::ceil(logical * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (pixels > 0) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink == GlyphInk::dark ? QColor(Qt::black) : QColor(Qt::white));
        // A QImage's origin is its top-left corner, like the design grid's:
        // the outlines map as they are, with no flip.
        const double scale = logical / 67;
        painter.setTransform(QTransform::fromScale(scale, scale));
        for (const MarkPart& part : stateParts(state)) {
            QPainterPath path = part.path;
            // Each part names its own fill rule, which decides whether overlapping outlines leave
            // holes.
            path.setFillRule(part.eoFill ? Qt::OddEvenFill : Qt::WindingFill);
            painter.drawPath(path);
        }
    }
    image.setText(QStringLiteral("Description"), QString::fromStdString(MascotLook::glyphDescription(state, orphans)));
    return image;
}

QIcon statusGlyphIcon(MenuState state, int orphans, GlyphInk ink) {
    QIcon icon;
    for (int side : {16, 22, 24, 32}) icon.addPixmap(QPixmap::fromImage(statusGlyphImage(state, orphans, side, ink)));
    return icon;
}

}  // namespace vantry
